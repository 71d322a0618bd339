// The value entry field's text reading on arbitrary texts and parameters:
// an enumerated parameter commits one of its entries' values or 0, a
// continuous one a finite number that agrees with the C library's reading of
// the same decimal text.
//
// Input: uint8 kind (even: continuous, odd: enumerated with up to 8 texts,
// each an int32 value, a uint8 length and the text); then the entered text,
// at most 31 bytes as the field hands over.
#include "editor/EntryText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "core/IParameter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr size_t kTextRead = IParameter::kTextSize - 1;
constexpr int kMaxEntries = 8;

bool IsEntryValue(const IParameter& param, double value)
{
  for (int i = 0; i < param.DisplayTextCount(); ++i)
  {
    int entryValue = 0;
    param.DisplayTextAt(i, &entryValue);
    if (value == entryValue) return true;
  }
  return value == 0.0;
}

// True for texts the C library reads as the same decimal number: no hex, no
// infinity or NaN words, nothing out of a double's range.
bool PlainDecimal(const char* text)
{
  for (const char* c = text; *c; ++c)
    if (std::strchr("xXiInN", *c)) return false;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzInput input(data, size);
  IParameter param;
  if (input.Take<uint8_t>() % 2)
  {
    const int entries = input.Take<uint8_t>() % (kMaxEntries + 1);
    param.DefineEnumerated("Enumerated", 0, entries > 0 ? entries : 1);
    for (int i = 0; i < entries; ++i)
    {
      const int32_t value = input.Take<int32_t>();
      char text[IParameter::kTextSize] = {};
      size_t length = 0;
      std::memcpy(text, input.TakeBytes(input.Take<uint8_t>() % kTextRead, &length), length);
      param.AddDisplayText(value, text);
    }
  }
  else
  {
    param.DefineContinuous("Continuous", 0.0, -20.0, 20.0, 0.1, "dB");
  }
  char text[IParameter::kTextSize] = {};
  size_t length = 0;
  std::memcpy(text, input.TakeBytes(kTextRead, &length), length);

  const double value = EntryTextValue(param, text);
  Require(std::isfinite(value), "the committed value is finite");
  if (param.DisplayTextCount() > 0)
  {
    Require(IsEntryValue(param, value), "a picked text commits an entry's value or 0");
  }
  else if (PlainDecimal(text))
  {
    const double library = std::strtod(text, nullptr);
    if (std::isfinite(library) && std::fabs(library) < 1e300)
      Require(value == library, "a decimal text reads as the C library reads it");
  }
  return 0;
}
