#pragma once

// Host float channels to and from the plug-in's doubles, four samples at a
// time: a scalar conversion writes only the low lane of its register, so each
// one waits on the one before. Rounding is the same as a cast's.
void WidenSamples(const float* from, double* to, int count);
void NarrowSamples(const double* from, float* to, int count);
// to[i] + (float) from[i], as processReplacing's accumulating form adds.
void NarrowAddSamples(const double* from, float* to, int count);
