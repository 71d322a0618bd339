#pragma once

// What the process holds, for the suites that open and close many windows.

// Entries of /proc/self/fd.
int OpenFileCount();
// Bytes malloc has handed out and not had back.
long long HeapInUse();
