// What the random comparison against MPFR cannot show on a host without x87: the NaNs x87 makes,
// and the precision control around native calculations.

#include "Editace/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Editace;

namespace {

SoftExtended bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return SoftExtended::fromBits({signExponent, significand});
}

const SoftExtended kInfinity = bits(0x7FFF, 0x8000000000000000);
const SoftExtended kQuiet = bits(0x7FFF, 0xC000000000000005);
const SoftExtended kSignalling = bits(0xFFFF, 0x8000000000000009);
const ExtendedBits kIndefinite = {0xFFFF, 0xC000000000000000};

} // namespace

TEST(SoftExtended, InvalidOperationsGiveTheNegativeIndefinite)
{
    const SoftExtended zero = 0;
    EXPECT_EQ(BitsOf(kInfinity - kInfinity), kIndefinite);
    EXPECT_EQ(BitsOf(-kInfinity + kInfinity), kIndefinite);
    EXPECT_EQ(BitsOf(zero * kInfinity), kIndefinite);
    EXPECT_EQ(BitsOf(zero / zero), kIndefinite);
    EXPECT_EQ(BitsOf(kInfinity / -kInfinity), kIndefinite);
    EXPECT_EQ(BitsOf(Frac(kInfinity)), kIndefinite);
}

TEST(SoftExtended, NaNOperandsPassQuieted)
{
    const SoftExtended one = 1;
    // One NaN: it comes back with its quiet bit set, its sign and payload kept.
    EXPECT_EQ(BitsOf(one + kSignalling), (ExtendedBits{0xFFFF, 0xC000000000000009}));
    EXPECT_EQ(BitsOf(kQuiet / one), BitsOf(kQuiet));
    EXPECT_EQ(BitsOf(Int(kSignalling)), (ExtendedBits{0xFFFF, 0xC000000000000009}));
    // Two NaNs: the quiet one over a signalling one, else the larger significand, else the
    // positive.
    EXPECT_EQ(BitsOf(kSignalling * kQuiet), BitsOf(kQuiet));
    EXPECT_EQ(BitsOf(bits(0xFFFF, 0xC000000000000007) - kQuiet),
        (ExtendedBits{0xFFFF, 0xC000000000000007}));
    EXPECT_EQ(BitsOf(-kQuiet + kQuiet), BitsOf(kQuiet));
    EXPECT_EQ(BitsOf(kQuiet + -kQuiet), BitsOf(kQuiet));
    // Comparisons with a NaN are false but for !=.
    EXPECT_FALSE(kQuiet == kQuiet);
    EXPECT_TRUE(kQuiet != kQuiet);
    EXPECT_FALSE(kQuiet < one || kQuiet >= one);
}

#if defined(TESSAROQUINT_NATIVE_EXTENDED)

namespace {

std::uint16_t controlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

long double third()
{
    volatile long double one = 1;
    volatile long double three = 3;
    return one / three;
}

} // namespace

TEST(ExtendedPrecision, HoldsSixtyFourBitsAndGivesTheCallersSettingBack)
{
    const std::uint16_t saved = controlWord();
    const long double full = third();
    // 53-bit precision, as Windows starts a program, and rounding toward zero.
    const std::uint16_t windowsLike =
        static_cast<std::uint16_t>((saved & ~0x0F00) | 0x0200 | 0x0C00);
    setControlWord(windowsLike);
    const long double reduced = third();
    long double guarded;
    {
        ExtendedPrecision precision;
        guarded = third();
    }
    const std::uint16_t after = controlWord();
    setControlWord(saved);
    EXPECT_NE(BitsOf(reduced), BitsOf(full)) << "the reduced precision did not take effect";
    EXPECT_EQ(BitsOf(guarded), BitsOf(full));
    EXPECT_EQ(after, windowsLike);
}

#endif
