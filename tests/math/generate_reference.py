#!/usr/bin/python3
"""Correctly rounded references for the functions in math/, from mpmath at
200 bits, written as a table the math tests read.

    /usr/bin/python3 tests/math/generate_reference.py [--random N] [--seed S]
        [--hard DIR] [--out FILE]

Each line: function, input and reference as the bits of a double in hex, and
the residual (exact - reference) / ulp(reference), which lies in [-1/2, 1/2];
a residual near +-1/2 marks an input whose exact value lies close to a
midpoint between two doubles, where a rounding test has to look hardest.
"""
import argparse
import math
import os
import random
import struct

import mpmath
from mpmath import mp, mpf

PRECISION = 200
CHECK_PRECISION = 320
mp.prec = PRECISION

TWO_PI = 6.283185307179586
HIGHEST_W0 = 0.9 * 3.141592653589793
MULTIPLIERS = (0.1151292546497023, 0.05756462732485115, 0.1151292546497)
RATES = (22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000)
FREQS = (1, 30, 50, 80, 160, 300, 35, 60, 110, 220, 150, 180, 240, 400, 820, 1200,
         315, 640, 2500, 3150, 6000, 8000, 360, 3200, 12000)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def clip(x):
    return (x if x < 1.0 else 1.0) if x > -1.0 else -1.0


EXACT = {
    "sineterm": lambda x: mpmath.sin(mpf(clip(x))),
    "sin": lambda x: mpmath.sin(mpf(x)),
    "cos": lambda x: mpmath.cos(mpf(x)),
    "exp": lambda x: mpmath.exp(mpf(x)),
}


ANALYTIC = {"sin": mpmath.sin, "cos": mpmath.cos, "exp": mpmath.exp}


def ulp(v):
    _, e = mpmath.frexp(v)  # v = m 2^e, 1/2 <= |m| < 1
    return mpf(2) ** (e - 53)


def rounded(fn, x):
    """The double nearest f(x), ties to even, and (exact - it) / ulp(it)."""
    exact = EXACT[fn](x)
    r = float(exact)  # rounds twice below the normal range: take the nearer neighbour
    for neighbour in (math.nextafter(r, math.inf), math.nextafter(r, -math.inf)):
        if abs(neighbour - exact) < abs(r - exact):
            r = neighbour
    return r, (mpf(0) if exact == 0 else (exact - r) / ulp(mpf(r)))


def reference(fn, x):
    if x == 0 and fn in ("sineterm", "sin"):
        return x, 0.0  # mpmath has no negative zero; sin(-0) is -0
    r, resid = rounded(fn, x)
    with mpmath.workprec(CHECK_PRECISION):
        check, check_resid = rounded(fn, x)
    # Both precisions agree far below the distance to a midpoint.
    if r != check or 0.5 - abs(check_resid) < mpf(2) ** (53 - PRECISION + 8):
        raise SystemExit("%s(%r): rounding not decided" % (fn, x))
    return r, float(resid)


def midpoint_distance(fn, x):
    """Distance, in ulps of the result, from the nearest midpoint."""
    _, resid = reference(fn, x)
    return 0.5 - abs(resid)


def walk(fn, start, count, keep):
    """Consecutive doubles from start; those closest to a midpoint."""
    b = bits(start)
    found = []
    for k in range(count):
        x = from_bits(b + k)
        d = midpoint_distance(fn, x)
        if d < keep:
            found.append(x)
    return found


def solve_near(fn, x0, offset, targets):
    """Doubles in [x0, 1.25 x0] whose value lies almost on a midpoint.
    offset(x) is a multiple of the result's ulp for every double x there (x
    itself for a sine in the binade of its argument, 1 for cos and exp near
    0), so f(x) - offset(x) carries the fraction; where it moves by a tiny
    part of an ulp per step, the double nearest to where it crosses a
    half-integer lies extremely close to a midpoint."""
    u = ulp(EXACT[fn](x0))
    g = lambda t: (ANALYTIC[fn](t) - offset(t)) / u
    a, b = sorted((mpf(x0), mpf(x0) * mpf(1.25)))
    ga, gb = g(a), g(b)
    rising = gb > ga
    first = mpmath.ceil(min(ga, gb) - mpf(1) / 2)
    found = []
    for j in range(targets):
        goal = first + j + mpf(1) / 2
        if goal > max(ga, gb):
            break
        lo, hi = a, b
        for _ in range(mp.prec):
            mid = (lo + hi) / 2
            if (g(mid) < goal) == rising:
                lo = mid
            else:
                hi = mid
        x = float(lo)
        found += [x, math.nextafter(x, math.inf), math.nextafter(x, -math.inf)]
    return found


def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def inputs(rng, n):
    cases = {fn: [] for fn in EXACT}
    st = cases["sineterm"]
    st += [rng.uniform(-1.0, 1.0) for _ in range(n)]
    st += [rng.choice((-1, 1)) * log_uniform(rng, 2.0**-30, 1.0) for _ in range(n // 4)]
    st += [0.0, -0.0, 5e-324, -5e-324, 1.0, -1.0, 1.5, -1.5, 1e300, -1e300, math.inf,
           -math.inf, math.nan, 2.0**-26, -(2.0**-26), math.nextafter(2.0**-26, 0),
           math.nextafter(2.0**-26, 1), math.nextafter(1.0, 0), -math.nextafter(1.0, 0),
           1.0 / 256, math.nextafter(1.0 / 256, 0), 1.0 / 128 * 3 + 1.0 / 256]
    design = []
    for f in FREQS + tuple(r * 0.5434782608695652 for r in RATES):
        for r in RATES:
            for rate in (r, 2 * r):
                design.append(min(f * TWO_PI / rate, HIGHEST_W0))
    for fn in ("sin", "cos"):
        c = cases[fn]
        c += [rng.uniform(0.0, HIGHEST_W0) for _ in range(n)]
        c += [log_uniform(rng, 2.0**-30, HIGHEST_W0) for _ in range(n // 4)]
        c += design
        c += [HIGHEST_W0, math.nextafter(HIGHEST_W0, 0), 2.0**-26, 2.0**-27,
              math.nextafter(2.0**-27, 0), 2.0**-40, 1.5707963267948966,
              math.nextafter(1.5707963267948966, 0), math.nextafter(1.5707963267948966, 4)]
    e = cases["exp"]
    e += [rng.uniform(-2.31, 2.31) for _ in range(n)]
    e += [rng.choice((-1, 1)) * log_uniform(rng, 2.0**-60, 2.31) for _ in range(n // 4)]
    for k in MULTIPLIERS:
        e += [g / 10 * k for g in range(-200, 201)]
        e += [float(struct.unpack("<f", struct.pack("<f", rng.uniform(-20, 20)))[0]) * k
              for _ in range(200)]
    e += [8.0, -8.0, math.nextafter(8.0, 0), 2.0**-54, -(2.0**-54), math.nextafter(2.0**-54, 1),
          -math.nextafter(2.0**-54, 1), 2.0**-53, -(2.0**-53), 20.0, -30.5, 100.0, 700.0,
          -700.0, 709.782712893384, -708.3964185322641]
    return cases


def hard_cases(rng, walk_count):
    """Inputs whose exact value lies close to a midpoint, found by scanning."""
    cases = {fn: [] for fn in EXACT}
    keep = 2.0**-12
    for _ in range(6):
        cases["sineterm"] += walk("sineterm", rng.uniform(2.0**-8, 1.0), walk_count, keep)
        cases["sin"] += walk("sin", rng.uniform(0.0, HIGHEST_W0), walk_count, keep)
        cases["cos"] += walk("cos", rng.uniform(0.0, HIGHEST_W0), walk_count, keep)
        cases["exp"] += walk("exp", rng.uniform(-2.31, 2.31), walk_count, keep)
    identity = lambda t: t
    for x0 in (1.5 * 2.0**-25, 1.25 * 2.0**-24, 1.75 * 2.0**-23, 1.5 * 2.0**-20):
        for fn in ("sineterm", "sin"):
            cases[fn] += solve_near("sin", x0, identity, 8)
        cases["sineterm"] += [-x for x in solve_near("sin", x0, identity, 2)]
    one = lambda t: mpf(1)
    for x0 in (1.5 * 2.0**-25, 1.25 * 2.0**-24, 1.5 * 2.0**-21):
        cases["cos"] += solve_near("cos", x0, one, 8)
    for x0 in (1.5 * 2.0**-50, -1.5 * 2.0**-50, 1.25 * 2.0**-47, -1.25 * 2.0**-46):
        cases["exp"] += solve_near("exp", x0, one, 8)
    return cases


PUBLISHED = ("sin", "cos", "exp")


def published_hard_cases(folder):
    """The worst cases of each function in folder, in file order, once each."""
    cases = {}
    for fn in PUBLISHED:
        with open(os.path.join(folder, fn + ".txt")) as listing:
            entries = (line.split("#")[0].strip() for line in listing)
            values = [float.fromhex(entry) for entry in entries if entry]
        cases[fn] = list({bits(x): x for x in values}.values())
    return cases


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--random", type=int, default=6000, help="random inputs per function")
    parser.add_argument("--walk", type=int, default=8192, help="doubles per scanned interval")
    parser.add_argument("--seed", type=int, default=12)
    parser.add_argument("--hard", help="folder of published worst cases")
    parser.add_argument("--out", default=os.path.join(here, "reference.txt"))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    cases = inputs(rng, args.random)
    hard = hard_cases(rng, args.walk)
    published = published_hard_cases(args.hard) if args.hard else {}
    with open(args.out, "w") as out:
        out.write("# function input reference residual; by tests/math/generate_reference.py"
                  " --random %d --walk %d --seed %d%s\n" % (args.random, args.walk, args.seed,
                                                           " --hard DIR" if args.hard else ""))
        for fn in EXACT:
            for x in cases[fn] + hard[fn]:
                r, resid = reference(fn, x)
                out.write("%s %016x %016x %.17g\n" % (fn, bits(x), bits(r), resid))
        if published:
            out.write("# published worst cases for correct rounding (Lefevre and Muller):"
                      " function input reference\n")
        for fn, xs in published.items():
            for x in xs:
                out.write("%s %016x %016x\n" % (fn, bits(x), bits(reference(fn, x)[0])))


if __name__ == "__main__":
    main()
