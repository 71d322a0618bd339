#include "editor/EntryText.h"

#include "core/IParameter.h"
#include "editor/IControl.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>

namespace
{

constexpr int kListCharWidth = 8;
constexpr int kListMargin = 24;
constexpr int kListMinWidth = 24;

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The length of the decimal number at the start of text: digits with at most
// one point among them, then an exponent if one follows in full.
size_t DecimalLength(const char* text)
{
  size_t n = 0;
  bool digits = false;
  for (; IsDigit(text[n]); ++n) digits = true;
  if (text[n] == '.')
  {
    for (++n; IsDigit(text[n]); ++n) digits = true;
  }
  if (!digits) return 0;
  size_t e = n;
  if (text[e] == 'e' || text[e] == 'E')
  {
    e++;
    if (text[e] == '+' || text[e] == '-') e++;
    if (IsDigit(text[e]))
    {
      for (; IsDigit(text[e]); ++e)
      {
      }
      n = e;
    }
  }
  return n;
}

double LeadingDecimal(const char* text)
{
  while (*text && std::strchr(" \t\n\v\f\r", *text)) text++;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') text++;
  const size_t length = DecimalLength(text);
  if (length == 0) return 0.0;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(text, text + length, value);
  if (read.ec == std::errc::result_out_of_range)
  {
    // Too large or too small for a double: which one, the exponent tells.
    const char* exponent = std::strpbrk(text, "eE");
    const bool tiny = exponent && exponent < text + length && exponent[1] == '-';
    value = tiny ? 0.0 : DBL_MAX;
  }
  return negative ? -value : value;
}

} // namespace

double EntryTextValue(const IParameter& param, const char* text)
{
  const int entries = param.DisplayTextCount();
  if (entries == 0) return LeadingDecimal(text);
  for (int i = 0; i < entries; ++i)
  {
    int value = 0;
    if (std::strcmp(param.DisplayTextAt(i, &value), text) == 0) return value;
  }
  return 0.0;
}

const char* EntryListText(const IParameter& param, int value)
{
  const char* text = param.DisplayTextFor(value);
  return text ? text : "";
}

int EntryListWidth(const IParameter& param)
{
  int width = kListMinWidth;
  for (int v = 0; v < param.DisplayTextCount(); ++v)
    width =
        std::max(width, kListCharWidth * static_cast<int>(std::strlen(EntryListText(param, v))) +
                            kListMargin);
  return width;
}

void ApplyEntryText(IControl& control, const IParameter& param, const char* text)
{
  const double normalized = param.ToNormalized(EntryTextValue(param, text));
  if (normalized == control.Value()) return;
  control.SetValue(normalized);
  control.MarkDirty(true);
  control.RequestRedraw();
}
