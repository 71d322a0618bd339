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

class IControl;

// The text the value entry's list shows for a value of an enumerated
// parameter: its display text, or an empty text where it has none.
const char* EntryListText(const IParameter& param, int value);
// The list's width: the largest of 24 and 8 pixels a character plus 24 over
// the texts of every value.
int EntryListWidth(const IParameter& param);
// Commits text entered for the control's parameter: its value, normalised,
// becomes the control's value and goes to the plug-in like a change made with
// the mouse (no edit gesture around it). A value equal to the control's
// changes nothing and sends nothing.
void ApplyEntryText(IControl& control, const IParameter& param, const char* text);
