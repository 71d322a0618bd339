#pragma once

#include <windows.h>

// Bounded message loops on the test's thread, the way a host runs its own:
// nothing here waits longer than its time limit.

// Dispatches every message already waiting, painting included.
void RunPending();

// Runs the loop until the window has received `count` redraw ticks (timer 2)
// or the time limit has passed; the number of ticks seen.
int RunTicks(HWND window, int count, DWORD limitMs = 2000);
