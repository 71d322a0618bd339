#pragma once

// The module whose resources the tests read: the loaded orvel-eq.dll on
// Windows; elsewhere the generated table linked into the test, for which the
// lookup ignores the module.
void* TestModule();
