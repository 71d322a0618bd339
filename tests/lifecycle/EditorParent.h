#pragma once

// A window of the test's own that an editor can open in, as in a host's
// window; none where the module has no window layer. The platform parts live
// in EditorParentPosix.cpp and EditorParentWin32.cpp.
void* EditorParent();
