#pragma once

// Whether two texts are equal when letters are compared without regard to
// case: file extensions and resource type names are matched this way.
bool EqualsIgnoringCase(const char* a, const char* b);
