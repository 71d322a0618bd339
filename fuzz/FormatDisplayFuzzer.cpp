// IParameter::FormatDisplay on arbitrary definitions and values, NaN, the
// infinities and huge numbers included: the text always fits its 32-byte
// field with its NUL, and it is either one of the parameter's display texts
// or the value printed with the parameter's precision.
//
// Input: uint8 kind (even: continuous, odd: enumerated); continuous: doubles
// default, min, max, step; enumerated: int32 default index and count, uint8
// number of texts, each an int32 value, a uint8 length and the text. Then
// any number of (double value, uint8 normalised flag) pairs.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "core/IParameter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr size_t kField = IParameter::kTextSize;
constexpr size_t kCanary = 16;
constexpr uint8_t kCanaryByte = 0xA5;
constexpr int kMaxTexts = 8;
// Texts longer than the field, to see them cut.
constexpr size_t kMaxTextLength = 40;
// Below this a printed value can be compared with the value itself.
constexpr double kComparable = 1e9;

void DefineEnumerated(IParameter& param, FuzzInput& input)
{
  const int32_t defaultIndex = input.Take<int32_t>();
  param.DefineEnumerated("Enumerated", defaultIndex, input.Take<int32_t>());
  const int texts = input.Take<uint8_t>() % (kMaxTexts + 1);
  for (int i = 0; i < texts; ++i)
  {
    const int32_t value = input.Take<int32_t>();
    char text[kMaxTextLength + 1] = {};
    size_t length = 0;
    std::memcpy(text, input.TakeBytes(input.Take<uint8_t>() % (kMaxTextLength + 1), &length),
                length);
    param.AddDisplayText(value, text);
  }
}

void DefineContinuous(IParameter& param, FuzzInput& input)
{
  const double defaultValue = input.Take<double>();
  const double min = input.Take<double>();
  const double max = input.Take<double>();
  param.DefineContinuous("Continuous", defaultValue, min, max, input.Take<double>(), "dB");
}

bool IsDisplayText(const IParameter& param, const char* text)
{
  for (int i = 0; i < param.DisplayTextCount(); ++i)
    if (!std::strcmp(param.DisplayTextAt(i), text)) return true;
  return false;
}

// An optional minus, digits, and with a precision a point and that many
// digits, unless the number was cut at the end of the field.
void RequireNumberText(const char* text, int precision)
{
  const char* p = text + (text[0] == '-');
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  Require(p > digits, "a number text has digits");
  const bool cut = std::strlen(text) == kField - 1;
  if (*p == '.')
  {
    const char* decimals = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    Require(precision > 0 && (cut || p - decimals == precision),
            "a number shows the parameter's decimals");
  }
  else
  {
    Require(cut || precision == 0, "a number without a point is shown whole");
  }
  Require(*p == '\0', "a number text holds nothing else");
}

// Within the comparable range the text reads back as the value: truncated
// without decimals, rounded to the precision with them.
void RequireCloseTo(const char* text, double value, int precision)
{
  if (!(std::fabs(value) < kComparable)) return;
  const double shown = std::strtod(text, nullptr);
  if (!std::strchr(text, '.'))
  {
    Require(shown == std::trunc(value), "a whole number is the value truncated");
    return;
  }
  const double halfStep = 0.5 * std::pow(10.0, -precision);
  Require(std::fabs(shown - value) <= halfStep * (1 + 1e-9) + std::fabs(value) * 1e-15,
          "a number is the value rounded to the precision");
}

void RequireDisplay(const IParameter& param, double value, bool normalized)
{
  char buffer[kField + kCanary];
  std::memset(buffer, kCanaryByte, sizeof buffer);
  param.FormatDisplay(value, normalized, buffer, kField);
  for (size_t i = kField; i < sizeof buffer; ++i)
    Require(buffer[i] == static_cast<char>(kCanaryByte), "nothing is written past the field");
  Require(std::memchr(buffer, 0, kField) != nullptr, "the text ends within the field");
  Require(buffer[0] != '\0', "the text is not empty");
  if (IsDisplayText(param, buffer)) return;
  // The curve is 1, so the normalised mapping is linear.
  const double plain = normalized ? value * (param.Max() - param.Min()) + param.Min() : value;
  const bool whole = param.Precision() == 0 || !std::isfinite(plain) || plain == 0.0;
  RequireNumberText(buffer, whole ? 0 : param.Precision());
  RequireCloseTo(buffer, plain, param.Precision());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzInput input(data, size);
  IParameter param;
  if (input.Take<uint8_t>() % 2)
    DefineEnumerated(param, input);
  else
    DefineContinuous(param, input);
  Require(param.Precision() >= 0 && param.Precision() <= IParameter::kMaxPrecision,
          "the precision is 0 to 6");
  RequireDisplay(param, param.Value(), false);
  while (!input.Empty())
  {
    const double value = input.Take<double>();
    RequireDisplay(param, value, input.Take<uint8_t>() % 2);
  }
  return 0;
}
