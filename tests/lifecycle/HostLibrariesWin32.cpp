// A host has the system's common dialogs loaded long before it loads a
// plug-in. Wine's comdlg32 leaves a mutex behind each time it is loaded anew,
// which the lifecycle tests would count against the module that imports it,
// so the test program keeps it loaded as a host does.
#include <windows.h>

namespace
{
const HMODULE commonDialogs = LoadLibraryA("comdlg32.dll");
}
