#include "Editace/extended.h"

#include <utility>

namespace Editace {

namespace {

constexpr int kMaxBiased = 0x7FFF;
// A finite value is significand * 2^(max(biased, 1) - kScaleBias).
constexpr int kScaleBias = 16383 + 63;
constexpr int kMinScale = 1 - kScaleBias;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t(1) << 62;

constexpr SoftExtended kIndefinite = SoftExtended::fromBits({0xFFFF, 0xC000000000000000});

struct Unpacked
{
    bool negative;
    int scale; // the value is significand * 2^scale
    std::uint64_t significand;
};

int biasedOf(SoftExtended x)
{
    return x.bits().signExponent & kMaxBiased;
}

bool negativeOf(SoftExtended x)
{
    return (x.bits().signExponent & 0x8000) != 0;
}

bool isZero(SoftExtended x)
{
    return biasedOf(x) == 0 && x.bits().significand == 0;
}

Unpacked unpack(SoftExtended x)
{
    const int biased = biasedOf(x);
    return {negativeOf(x), (biased == 0 ? 1 : biased) - kScaleBias, x.bits().significand};
}

SoftExtended make(bool negative, int biased, std::uint64_t significand)
{
    return SoftExtended::fromBits(
        {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand});
}

SoftExtended zero(bool negative)
{
    return make(negative, 0, 0);
}

SoftExtended infinity(bool negative)
{
    return make(negative, kMaxBiased, kIntegerBit);
}

SoftExtended quieted(SoftExtended x)
{
    const ExtendedBits b = x.bits();
    return SoftExtended::fromBits({b.signExponent, b.significand | kQuietBit});
}

// The NaN an operation with at least one NaN operand gives.
SoftExtended propagateNaN(SoftExtended a, SoftExtended b)
{
    if (!IsNaN(a))
        return quieted(b);
    if (!IsNaN(b))
        return quieted(a);
    const bool quietA = (a.bits().significand & kQuietBit) != 0;
    const bool quietB = (b.bits().significand & kQuietBit) != 0;
    if (quietA != quietB)
        return quietA ? a : b;
    const std::uint64_t sa = a.bits().significand;
    const std::uint64_t sb = b.bits().significand;
    if (sa != sb)
        return quieted(sa > sb ? a : b);
    return quieted(negativeOf(a) ? b : a);
}

int bitLength(UInt128 x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// Rounds (significand + a fraction below one, if sticky) * 2^scale to the format: 64 bits where the
// result is normal, fewer in the subnormal range, to nearest, ties to even; infinity beyond the
// largest value. The significand must be nonzero or sticky clear.
SoftExtended roundPack(bool negative, int scale, UInt128 significand, bool sticky)
{
    if (significand == 0)
        return zero(negative);
    const int length = bitLength(significand);
    // Bits dropped: down to 64, or more where the result's scale would fall below the least.
    int shift = length - 64;
    if (scale + shift < kMinScale)
        shift = kMinScale - scale;
    std::uint64_t kept;
    if (shift <= 0) {
        // Fewer than 64 bits: exact, no bit below the last was given.
        kept = static_cast<std::uint64_t>(significand << -shift);
    } else {
        bool up;
        if (shift >= 129) {
            kept = 0;
            up = false;
        } else {
            const UInt128 dropped =
                shift == 128 ? significand : significand & ((UInt128(1) << shift) - 1);
            const UInt128 half = UInt128(1) << (shift - 1);
            kept = shift == 128 ? 0 : static_cast<std::uint64_t>(significand >> shift);
            up = dropped > half || (dropped == half && (sticky || (kept & 1) != 0));
        }
        if (up) {
            ++kept;
            if (kept == 0) {
                // Carry out of 64 bits: 2^64 is 2^63 one binade up.
                kept = kIntegerBit;
                ++shift;
            }
        }
    }
    const int resultScale = scale + shift;
    if (kept == 0)
        return zero(negative);
    if ((kept & kIntegerBit) == 0)
        return make(negative, 0, kept); // subnormal: resultScale is the least
    const int biased = resultScale + kScaleBias;
    if (biased >= kMaxBiased)
        return infinity(negative);
    return make(negative, biased, kept);
}

SoftExtended addMagnitudes(SoftExtended a, SoftExtended b, bool negateB)
{
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    y.negative = y.negative != negateB;
    if (x.significand == 0 && y.significand == 0) // both zero: -0 only from two negative zeros
        return zero(x.negative && y.negative);
    if (x.scale < y.scale || (x.scale == y.scale && x.significand < y.significand))
        std::swap(x, y);
    // x has the larger magnitude. 63 bits of room below both keep a difference exact but for
    // the sticky bit; the sum stays below 2^128.
    const int distance = x.scale - y.scale;
    const UInt128 wide = UInt128(x.significand) << 63;
    UInt128 other = 0;
    bool sticky = false;
    if (distance < 128) {
        const UInt128 shifted = UInt128(y.significand) << 63;
        other = shifted >> distance;
        sticky = distance > 0 && (shifted & ((UInt128(1) << distance) - 1)) != 0;
    } else {
        sticky = y.significand != 0;
    }
    const int scale = x.scale - 63;
    if (x.negative == y.negative)
        return roundPack(x.negative, scale, wide + other, sticky);
    if (wide == other && !sticky)
        return zero(false); // exact cancellation is +0 when rounding to nearest
    // A lost fraction of `other` lowers the difference by less than one unit.
    const UInt128 difference = wide - other - (sticky ? 1 : 0);
    return roundPack(x.negative, scale, difference, sticky);
}

SoftExtended addOrSubtract(SoftExtended a, SoftExtended b, bool subtract)
{
    const bool specialA = biasedOf(a) == kMaxBiased;
    const bool specialB = biasedOf(b) == kMaxBiased;
    if (specialA || specialB) {
        if (IsNaN(a) || IsNaN(b))
            return propagateNaN(a, b);
        const bool negativeB = negativeOf(b) != subtract;
        if (specialA && specialB)
            return negativeOf(a) == negativeB ? a : kIndefinite;
        return specialA ? a : infinity(negativeB);
    }
    return addMagnitudes(a, b, subtract);
}

// The significand shifted until its integer bit is set, the scale lowered to match.
void normalise(Unpacked &x)
{
    const int shift = std::countl_zero(x.significand);
    x.significand <<= shift;
    x.scale -= shift;
}

} // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return addOrSubtract(a, b, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return addOrSubtract(a, b, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    const bool negative = negativeOf(a) != negativeOf(b);
    const bool specialA = biasedOf(a) == kMaxBiased;
    const bool specialB = biasedOf(b) == kMaxBiased;
    if (specialA || specialB) {
        if (IsNaN(a) || IsNaN(b))
            return propagateNaN(a, b);
        if (isZero(a) || isZero(b))
            return kIndefinite;
        return infinity(negative);
    }
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    if (x.significand == 0 || y.significand == 0)
        return zero(negative);
    const UInt128 product = UInt128(x.significand) * y.significand;
    return roundPack(negative, x.scale + y.scale, product, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    const bool negative = negativeOf(a) != negativeOf(b);
    const bool specialA = biasedOf(a) == kMaxBiased;
    const bool specialB = biasedOf(b) == kMaxBiased;
    if (specialA || specialB) {
        if (IsNaN(a) || IsNaN(b))
            return propagateNaN(a, b);
        if (specialA && specialB)
            return kIndefinite;
        return specialA ? infinity(negative) : zero(negative);
    }
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    if (y.significand == 0)
        return x.significand == 0 ? kIndefinite : infinity(negative);
    if (x.significand == 0)
        return zero(negative);
    normalise(x);
    normalise(y);
    // A quotient of exactly 64 bits, then two more bits and the sticky bit from the remainder.
    const int extra = x.significand >= y.significand ? 63 : 64;
    const UInt128 numerator = UInt128(x.significand) << extra;
    const auto quotient = static_cast<std::uint64_t>(numerator / y.significand);
    UInt128 remainder = numerator % y.significand;
    UInt128 bits = UInt128(quotient) << 2;
    for (int bit = 1; bit >= 0; --bit) {
        remainder <<= 1;
        if (remainder >= y.significand) {
            remainder -= y.significand;
            bits |= UInt128(1) << bit;
        }
    }
    return roundPack(negative, x.scale - y.scale - extra - 2, bits, remainder != 0);
}

int SoftExtended::compare(SoftExtended a, SoftExtended b)
{
    if (IsNaN(a) || IsNaN(b))
        return 2;
    const bool zeroA = isZero(a);
    const bool zeroB = isZero(b);
    if (zeroA && zeroB)
        return 0;
    const bool negativeA = negativeOf(a) && !zeroA;
    const bool negativeB = negativeOf(b) && !zeroB;
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    // Canonical encodings order by (exponent, significand) as their magnitudes do.
    const auto key = [](SoftExtended x) {
        return (UInt128(biasedOf(x)) << 64) | x.bits().significand;
    };
    const UInt128 ka = key(a);
    const UInt128 kb = key(b);
    if (ka == kb)
        return 0;
    const bool greaterMagnitude = ka > kb;
    return greaterMagnitude != negativeA ? 1 : -1;
}

SoftExtended SoftExtended::truncated() const
{
    const int biased = biasedOf(*this);
    if (biased == kMaxBiased)
        return IsNaN(*this) ? quieted(*this) : *this;
    const int scale = biased - kScaleBias;
    if (scale >= 0)
        return *this;
    if (scale <= -64)
        return zero(negativeOf(*this));
    const std::uint64_t whole = m_significand & ~((std::uint64_t(1) << -scale) - 1);
    if (whole == 0)
        return zero(negativeOf(*this));
    SoftExtended x = *this;
    x.m_significand = whole;
    return x;
}

} // namespace Editace
