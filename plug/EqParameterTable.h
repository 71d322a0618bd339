#pragma once

#include "core/IParameter.h"

#include <initializer_list>

// Parameter indexes of the equalizer.
enum EqParam
{
  ParamHpf = 0,
  ParamLowShelfFreq,
  ParamLowShelfLevel,
  ParamMid1Freq,
  ParamMid1Level,
  ParamMid2Freq,
  ParamMid2Level,
  ParamHighShelfLevel,
  ParamGain,
  ParamOversample,
  ParamCount
};

// One value of a stepped parameter: the text shown for it and the frequency
// the filters use, side by side so that the two cannot drift apart.
struct EqStep
{
  const char* text = nullptr;
  double hz = 0.0; // 0 for a step that names no frequency
};

// Everything one parameter means, in one row.
struct EqParameterRow
{
  static constexpr int kMaxSteps = 7;

  EqParam index = ParamCount;
  const char* name = "";
  IParameter::Kind kind = IParameter::KindUnset;
  double defaultValue = 0.0; // the default value's index for a stepped parameter
  double min = 0.0;
  double max = 0.0;
  double step = 1.0;
  const char* label = "";
  int stepCount = 0;
  EqStep steps[kMaxSteps] = {};
};

// A stepped parameter takes the values 0 to its step count less one, in steps
// of 1, and has no unit label. More steps than a row holds fail to compile.
constexpr EqParameterRow EqStepped(EqParam index, const char* name, int defaultIndex,
                                   std::initializer_list<EqStep> steps)
{
  EqParameterRow row;
  row.index = index;
  row.name = name;
  row.kind = IParameter::KindEnumerated;
  row.defaultValue = defaultIndex;
  for (const EqStep& s : steps) row.steps[row.stepCount++] = s;
  row.max = row.stepCount - 1;
  return row;
}

constexpr EqParameterRow EqContinuous(EqParam index, const char* name, double defaultValue,
                                      double min, double max, double step, const char* label)
{
  EqParameterRow row;
  row.index = index;
  row.name = name;
  row.kind = IParameter::KindContinuous;
  row.defaultValue = defaultValue;
  row.min = min;
  row.max = max;
  row.step = step;
  row.label = label;
  return row;
}

// Frequencies in Hz; the high-pass's "Off" keeps a 1 Hz design that never runs.
inline constexpr EqParameterRow kEqParameters[] = {
    EqStepped(ParamHpf, "HPF", 0,
              {{"Off", 1},
               {"30 Hz", 30},
               {"50 Hz", 50},
               {"80 Hz", 80},
               {"160 Hz", 160},
               {"300 Hz", 300}}),
    EqStepped(ParamLowShelfFreq, "LoShelf Freq", 0,
              {{"35 Hz", 35}, {"60 Hz", 60}, {"110 Hz", 110}, {"220 Hz", 220}}),
    EqContinuous(ParamLowShelfLevel, "LoShelf Level", 0.0, -20.0, 20.0, 0.1, "dB"),
    EqStepped(ParamMid1Freq, "MF 1 Freq", 2,
              {{"150 Hz", 150},
               {"180 Hz", 180},
               {"240 Hz", 240},
               {"400 Hz", 400},
               {"820 Hz", 820},
               {"1200 Hz", 1200}}),
    EqContinuous(ParamMid1Level, "MF Level 1", 0.0, -20.0, 20.0, 0.1, "dB"),
    EqStepped(ParamMid2Freq, "MF 2 Freq", 3,
              {{"220 Hz", 220},
               {"315 Hz", 315},
               {"640 Hz", 640},
               {"2500 Hz", 2500},
               {"3150 Hz", 3150},
               {"6000 Hz", 6000},
               {"8000 Hz", 8000}}),
    EqContinuous(ParamMid2Level, "MF Level 2", 0.0, -20.0, 20.0, 0.1, "dB"),
    EqContinuous(ParamHighShelfLevel, "HiShelf Level", 0.0, -20.0, 20.0, 0.1, "dB"),
    EqContinuous(ParamGain, "Gain", 0.0, -20.0, 10.0, 0.1, "dB"),
    EqStepped(ParamOversample, "Oversample", 0, {{"Off", 0}, {"On", 0}}),
};

constexpr bool EqRowsInIndexOrder()
{
  int expected = 0;
  for (const EqParameterRow& row : kEqParameters)
    if (row.index != expected++) return false;
  return expected == ParamCount;
}
static_assert(EqRowsInIndexOrder(), "one row per parameter, in index order");
