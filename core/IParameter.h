#pragma once

#include "core/HeapBuffer.h"
#include "core/Numeric.h"

#include <cstddef>
#include <cstdint>

// One automatable value, kept in its own units, with its normalised 0..1
// form for hosts and editor controls and its display text.
class IParameter
{
public:
  enum Kind : int32_t
  {
    KindUnset = 0,
    KindEnumerated = 3,
    KindContinuous = 4
  };

  static constexpr size_t kTextSize = 32;
  static constexpr int kMaxPrecision = 6;

  IParameter() = default;
  IParameter(const IParameter&) = delete;
  IParameter& operator=(const IParameter&) = delete;

  void DefineContinuous(const char* name, double defaultValue, double min, double max, double step,
                        const char* label = "");
  void DefineEnumerated(const char* name, int defaultIndex, int count);
  bool AddDisplayText(int value, const char* text);

  void SetFromNormalized(double normalized);
  // The value SetFromNormalized would store, without storing it.
  double ValueForNormalized(double normalized) const;
  double ToNormalized(double value) const;
  void SetClamped(double value);

  // Writes at most textSize bytes, NUL included.
  void FormatDisplay(double value, bool isNormalized, char* text,
                     size_t textSize = kTextSize) const;

  Kind GetKind() const { return kind; }
  double Value() const { return value; }
  int IntValue() const { return TruncateToInt(value); }
  double Min() const { return min; }
  double Max() const { return max; }
  double Step() const { return step; }
  double Curve() const { return curve; }
  int Precision() const { return precision; }
  const char* Name() const { return name; }
  const char* Label() const { return label; }
  int DisplayTextCount() const;
  // None for an index out of range.
  const char* DisplayTextAt(int index, int* value = nullptr) const;
  // The text of the first entry with this value (possibly empty), or none.
  const char* DisplayTextFor(int value) const;

private:
  struct DisplayEntry
  {
    int32_t value;
    char text[kTextSize];
  };
  static_assert(sizeof(DisplayEntry) == 36, "display text entries are 36 bytes");

  double FromNormalized(double normalized) const;
  const DisplayEntry* DisplayEntries() const;

  Kind kind = KindUnset;
  double value = 0.0;
  double min = 0.0;
  double max = 1.0;
  double step = 1.0;
  double curve = 1.0;
  int32_t precision = 0;
  char name[kTextSize] = "";
  char label[kTextSize] = "";
  HeapBuffer displayTexts;
};
