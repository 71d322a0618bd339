#pragma once

#include <cstddef>

// The dots per inch that the resource database of the screen (the root
// window's RESOURCE_MANAGER text, lines of "name:\tvalue") gives as
// Xft.dpi; 0 when it gives none, or nothing that reads as a positive number.
double XftDpi(const char* resources, size_t length);
