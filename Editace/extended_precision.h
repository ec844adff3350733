#pragma once

// Every figure is computed on long double taken to be the 80-bit extended format: the exact
// decimal reading of number texts, the thresholds of Round and the range guards of the
// calculation are worked out for its 64-bit significand and 15-bit exponent. A platform whose
// long double is narrower would give other prices, so it does not build.

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
    "the prices are defined on the 80-bit extended type with a 64-bit significand");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
    "the prices are defined on the 80-bit extended type with a 15-bit exponent");
