#pragma once

#include "editor/IColourARGB.h"

#include <cstdint>

enum TextWeight : int32_t
{
  TextWeightNormal = 0,
  TextWeightBold = 1,
  TextWeightItalic = 2
};

enum TextAlign : int32_t
{
  TextAlignLeft = 0,
  TextAlignCentre = 1,
  TextAlignRight = 2
};

// Font and placement of a text drawn into the panel.
struct ITextStyle
{
  int32_t size = 14;
  IColourARGB colour{255, 0, 0, 0};
  TextWeight weight = TextWeightNormal;
  TextAlign align = TextAlignCentre;
  int32_t angle = 0; // tenths of a degree, counter-clockwise
  const char* face = "Arial";
};
