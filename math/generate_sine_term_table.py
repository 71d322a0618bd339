#!/usr/bin/python3
"""Writes math/SineTermTable.cpp: sin and cos at i/128, i = 0..128.

Run with Debian's python3 (python3-mpmath): /usr/bin/python3 math/generate_sine_term_table.py
"""
import os
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 400
STEPS = 128


def nearest(v):
    return float(v)  # mpmath rounds to nearest, ties to even


def cut26(v):
    """v (0 < v <= 1) cut toward zero to 26 significant bits."""
    m, e = mpmath.frexp(v)  # v = m * 2^e, 0.5 <= m < 1
    return float(mpmath.floor(m * 2**26) / 2**26 * mpf(2) ** e)


def entry(i):
    c = mpf(i) / STEPS
    s, k = mpmath.sin(c), mpmath.cos(c)
    s_hi = nearest(s)
    s_lo = nearest(s - s_hi)
    k_hi = cut26(k)
    k_lo = nearest(k - k_hi)
    return s_hi, s_lo, k_hi, k_lo


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SineTermTable.cpp")
    lines = [
        "// Written by math/generate_sine_term_table.py; do not edit.",
        '#include "math/SineTermTable.h"',
        "",
        "const SineTermEntry kSineTermTable[kSineTermSteps + 1] = {",
    ]
    for i in range(STEPS + 1):
        values = ", ".join(v.hex() for v in entry(i))
        lines.append("    {%s}," % values)
    lines.append("};")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", out, file=sys.stderr)


if __name__ == "__main__":
    main()
