#pragma once

#include "plug/EqFilter.h"

// A section designed the way its owner does it: fields first, then Compute.
inline EqFilter DesignedFilter(FilterKind kind, double freq, double q, double gainDb,
                               int32_t sampleRate)
{
  EqFilter filter;
  filter.kind = kind;
  filter.freq = freq;
  filter.q = q;
  filter.gainDb = gainDb;
  filter.sampleRate = sampleRate;
  filter.Compute();
  return filter;
}
