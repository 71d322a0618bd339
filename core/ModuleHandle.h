#pragma once

// The library's own module handle, stored by its load notification; the
// editor loads its bitmap resources through it. None where the platform
// gives no such notification.
void* ModuleHandle();
void SetModuleHandle(void* handle);
