#include "core/IParameter.h"

#include "core/TextCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
int PrecisionOfStep(double step)
{
  int precision = 0;
  for (double s = step; s != std::floor(s) && precision < IParameter::kMaxPrecision; s *= 10.0)
    ++precision;
  return precision;
}
} // namespace

void IParameter::DefineContinuous(const char* paramName, double defaultValue, double minValue,
                                  double maxValue, double stepValue, const char* unitLabel)
{
  if (kind == KindUnset) kind = KindContinuous;
  CopyText(name, paramName);
  CopyText(label, unitLabel);
  min = minValue;
  value = defaultValue;
  max = std::max(maxValue, minValue + stepValue);
  step = stepValue;
  precision = PrecisionOfStep(stepValue);
}

void IParameter::DefineEnumerated(const char* paramName, int defaultIndex, int count)
{
  if (kind == KindUnset) kind = KindEnumerated;
  DefineContinuous(paramName, defaultIndex, 0.0, count - 1.0, 1.0, "");
}

bool IParameter::AddDisplayText(int entryValue, const char* text)
{
  DisplayEntry entry{};
  entry.value = entryValue;
  CopyText(entry.text, text);
  return displayTexts.Append(&entry, sizeof entry);
}

double IParameter::FromNormalized(double normalized) const
{
  return std::pow(normalized, curve) * (max - min) + min;
}

void IParameter::SetFromNormalized(double normalized)
{
  value = ValueForNormalized(normalized);
}

double IParameter::ValueForNormalized(double normalized) const
{
  double v = FromNormalized(normalized);
  if (kind != KindContinuous) v = std::floor(v / step + 0.5) * step;
  return v < max ? v : max;
}

double IParameter::ToNormalized(double v) const
{
  if (std::isnan(v) || v < min) v = min;
  if (v > max) v = max;
  return std::pow((v - min) / (max - min), 1.0 / curve);
}

void IParameter::SetClamped(double v)
{
  if (std::isnan(v) || v < min) v = min;
  if (v > max) v = max;
  value = v;
}

int IParameter::DisplayTextCount() const
{
  return static_cast<int>(displayTexts.Size() / sizeof(DisplayEntry));
}

const IParameter::DisplayEntry* IParameter::DisplayEntries() const
{
  return static_cast<const DisplayEntry*>(displayTexts.Data());
}

const char* IParameter::DisplayTextAt(int index, int* entryValue) const
{
  if (index < 0 || index >= DisplayTextCount()) return nullptr;
  if (entryValue) *entryValue = DisplayEntries()[index].value;
  return DisplayEntries()[index].text;
}

const char* IParameter::DisplayTextFor(int entryValue) const
{
  const DisplayEntry* entries = DisplayEntries();
  for (int i = 0; i < DisplayTextCount(); ++i)
  {
    if (entries[i].value == entryValue) return entries[i].text;
  }
  return nullptr;
}

void IParameter::FormatDisplay(double v, bool isNormalized, char* text, size_t textSize) const
{
  if (!text || textSize == 0) return;
  if (isNormalized) v = FromNormalized(v);
  const char* entry = DisplayTextFor(TruncateToInt(v));
  if (entry && entry[0])
  {
    CopyText(text, textSize, entry);
  }
  else if (v == 0.0)
  {
    CopyText(text, textSize, "0");
  }
  else if (precision == 0 || !std::isfinite(v))
  {
    // Non-finite values print as their limited integer part on every
    // platform, rather than as the C library's own spelling of nan and inf.
    std::snprintf(text, textSize, "%d", TruncateToInt(v));
  }
  else
  {
    std::snprintf(text, textSize, "%.*f", precision, v);
  }
}
