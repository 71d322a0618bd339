#pragma once

#include <functional>
#include <string>

// Runs the body in a child process of its own, so that a host that the
// editor would end (an exit from inside Xlib, a crash, a deadlock) fails the
// test instead of ending the test program. The body opens its own
// connections and reports what went wrong on stderr; its result is the
// child's exit code. A child still running after a minute is stopped.
// "exited with 0" when the body returned 0; otherwise how the child ended.
std::string OutcomeInChild(const std::function<int()>& body);
