#pragma once

#include <random>
#include <string>
#include <vector>

// The equalizer's ten parameters as the product defines them, written out
// here so that values the plug-in reports are checked against the
// definition rather than against the plug-in's own arithmetic.
struct EqParamSpec
{
  const char* name;
  double min;
  double max;
  // One text per value for an enumerated parameter; empty for a level.
  std::vector<std::string> texts;

  bool Enumerated() const { return !texts.empty(); }
};

const std::vector<EqParamSpec>& EqParams();

bool InRange(int index, double plain);
// The normalised form the host should read for a plain value.
float NormalizedOf(int index, double plain);
// The text the host should be shown for a plain value in range.
std::string DisplayOf(int index, double plain);
// A text the plug-in could show for some value in range: one of the
// parameter's texts, or a level with one decimal inside the range.
bool DisplayIsSane(int index, const std::string& text);
// Any value the parameter can hold: a whole value of an enumerated one, any
// double inside a level's range.
double RandomPlain(int index, std::mt19937& rng);
