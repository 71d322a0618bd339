#pragma once

// A fault in the product's own definition (a channel text that does not
// parse, a bitmap resource that is missing) cannot be answered with a result:
// this says what failed on the standard error stream and stops the program,
// in every build type.
[[noreturn]] void StopOnDefinitionFault(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
