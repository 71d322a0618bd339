#pragma once

class IParameter;

// The plain value a text typed or picked in the value entry field stands
// for: for a parameter with display texts, the value of the entry whose text
// is exactly the text (0 when none is); otherwise the decimal number the text
// starts with, after white space (0 when it starts with none). The number is read
// the same way whatever locale the host has set, and one too large for a
// double reads as the largest double of its sign. Only digits, a point and
// an exponent make a number: unlike the C library's reading, "inf", "nan"
// and hexadecimal such as "0x10" read as 0 (a value field has no use for
// them, and an infinity would pass the range limit as its bound).
double EntryTextValue(const IParameter& param, const char* text);
