#pragma once

#include <string>
#include <vector>

// One row of the mpmath table: the correctly rounded value of a function at
// an input, and where the exact value lies, in ulps of the reference.
struct ReferenceRow
{
  std::string function;
  double input;
  double reference;
  double residual; // (exact - reference) / ulp(reference); NaN where the row gives none
};

// The committed table, or the one ORVEL_MATH_REFERENCE names; empty when
// neither can be read.
std::vector<ReferenceRow> LoadReferenceTable();
