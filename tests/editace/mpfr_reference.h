#pragma once

// MPFR at 64 bits with x87's exponent range and subnormals: the exact reference for the extended
// type on any host, also where no compiler reads long double literals in the x87 format.

#include "Editace/extended.h"

#include <cstdint>
#include <stdint.h>

#include <mpfr.h>

namespace MpfrReference {

constexpr int kScaleBias = 16383 + 63;
constexpr int kMinScale = 1 - kScaleBias;

// Sets the exponent range once; every value below is made within it.
inline void useExtendedRange()
{
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
}

inline void toMpfr(mpfr_t r, Editace::ExtendedBits b)
{
    const bool negative = (b.signExponent & 0x8000) != 0;
    const int biased = b.signExponent & 0x7FFF;
    if (biased == 0x7FFF) {
        if ((b.significand << 1) == 0)
            mpfr_set_inf(r, negative ? -1 : 1);
        else
            mpfr_set_nan(r);
        return;
    }
    if (b.significand == 0) {
        mpfr_set_zero(r, negative ? -1 : 1);
        return;
    }
    mpfr_set_uj_2exp(r, b.significand, (biased == 0 ? 1 : biased) - kScaleBias, MPFR_RNDN);
    if (negative)
        mpfr_neg(r, r, MPFR_RNDN);
}

// The encoding of an MPFR value already rounded to the format; a NaN as the indefinite.
inline Editace::ExtendedBits fromMpfr(const mpfr_t r)
{
    using Editace::ExtendedBits;
    const std::uint64_t integerBit = std::uint64_t(1) << 63;
    const std::uint16_t sign = mpfr_signbit(r) ? 0x8000 : 0;
    if (mpfr_nan_p(r))
        return {0xFFFF, 0xC000000000000000};
    if (mpfr_inf_p(r))
        return {static_cast<std::uint16_t>(sign | 0x7FFF), integerBit};
    if (mpfr_zero_p(r))
        return {sign, 0};
    mpfr_t scaled;
    mpfr_init2(scaled, 64);
    mpfr_abs(scaled, r, MPFR_RNDN);
    const long scale = static_cast<long>(mpfr_get_exp(r)) - 64;
    mpfr_set_exp(scaled, 64);
    const std::uint64_t m = mpfr_get_uj(scaled, MPFR_RNDN);
    mpfr_clear(scaled);
    if (scale >= kMinScale)
        return {static_cast<std::uint16_t>(sign | (scale + kScaleBias)), m};
    return {sign, m >> (kMinScale - scale)};
}

// The extended value nearest to a decimal text, ties to even.
inline Editace::Extended nearest(const char *decimal)
{
    useExtendedRange();
    mpfr_t x;
    mpfr_init2(x, 64);
    const int ternary = mpfr_set_str(x, decimal, 10, MPFR_RNDN);
    mpfr_subnormalize(x, ternary, MPFR_RNDN);
    const Editace::ExtendedBits b = fromMpfr(x);
    mpfr_clear(x);
    return Editace::FromBits(b.signExponent, b.significand);
}

} // namespace MpfrReference
