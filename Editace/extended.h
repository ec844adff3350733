#pragma once

// The number type of every computation: an 80-bit extended binary floating-point value (sign,
// 15-bit exponent, 64-bit significand with its integer bit), each operation rounded to nearest,
// ties to even. Where long double is the x87 80-bit format it is used as it is; elsewhere
// (binary128 on aarch64 and WebAssembly, plain double with MSVC) SoftExtended gives the same bits
// in integer arithmetic. Both types share the free functions below, so the code that computes is
// written once.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Editace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// The 80-bit encoding. Only canonical encodings are values: the integer bit is set exactly when the
// exponent field is not 0 (infinity and NaN included).
struct ExtendedBits
{
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;

    bool operator==(const ExtendedBits &) const = default;
};

// What x87 gives at 64-bit precision control and round to nearest, in integer arithmetic: gradual
// underflow, signed zeros, infinities on overflow and division by zero, and for invalid operations
// the negative quiet "real indefinite" NaN. A NaN operand is passed on quieted; of two NaNs the
// quiet one wins over a signalling one, else the larger significand, the positive on a tie.
class SoftExtended
{
public:
    constexpr SoftExtended() = default;

    // Every 64-bit whole number is exact; the conversion is implicit for that reason, while no
    // conversion from a binary floating type exists: its value would be the compiler's rounding.
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) constexpr SoftExtended(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            const bool negative = value < 0;
            const std::uint64_t magnitude = negative
                ? ~static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) + 1
                : static_cast<std::uint64_t>(value);
            *this = fromMagnitude(negative, magnitude);
        } else {
            *this = fromMagnitude(false, static_cast<std::uint64_t>(value));
        }
    }
    SoftExtended(float) = delete;
    SoftExtended(double) = delete;
    SoftExtended(long double) = delete;

    static constexpr SoftExtended fromBits(ExtendedBits bits)
    {
        SoftExtended x;
        x.m_signExponent = bits.signExponent;
        x.m_significand = bits.significand;
        return x;
    }
    constexpr ExtendedBits bits() const { return {m_signExponent, m_significand}; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        a.m_signExponent ^= 0x8000;
        return a;
    }

    // IEEE comparisons: a NaN is unordered with everything, itself included; -0 equals +0.
    friend bool operator==(SoftExtended a, SoftExtended b) { return compare(a, b) == 0; }
    friend bool operator<(SoftExtended a, SoftExtended b) { return compare(a, b) == -1; }
    friend bool operator<=(SoftExtended a, SoftExtended b)
    {
        const int c = compare(a, b);
        return c == -1 || c == 0;
    }
    friend bool operator>(SoftExtended a, SoftExtended b) { return compare(a, b) == 1; }
    friend bool operator>=(SoftExtended a, SoftExtended b)
    {
        const int c = compare(a, b);
        return c == 1 || c == 0;
    }

    // Toward zero, as x87's rounding to an integer with the chop mode; keeps the sign of zero.
    SoftExtended truncated() const;

private:
    static constexpr SoftExtended fromMagnitude(bool negative, std::uint64_t magnitude)
    {
        SoftExtended x;
        if (magnitude != 0) {
            const int shift = std::countl_zero(magnitude);
            x.m_significand = magnitude << shift;
            x.m_signExponent = static_cast<std::uint16_t>(16383 + 63 - shift);
        }
        if (negative)
            x.m_signExponent |= 0x8000;
        return x;
    }
    // -1 less, 0 equal, 1 greater, 2 unordered.
    static int compare(SoftExtended a, SoftExtended b);

    std::uint64_t m_significand = 0;
    std::uint16_t m_signExponent = 0;
};

#if !defined(TESSAROQUINT_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__))             \
    && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TESSAROQUINT_NATIVE_EXTENDED 1
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

#if defined(TESSAROQUINT_NATIVE_EXTENDED) || (defined(__x86_64__) && LDBL_MANT_DIG == 64)
// The host's x87 type, also in a build on the software type: the tests compare the two.
#define TESSAROQUINT_HOST_X87 1
#endif

// x87 starts at the precision the platform chose (Windows: 53 bits). An object of this class holds
// 64-bit precision and rounding to nearest for its lifetime and then gives the caller's setting
// back; every entry point that computes with the native type makes one. Nothing to do elsewhere.
class ExtendedPrecision
{
#if defined(TESSAROQUINT_NATIVE_EXTENDED)
public:
    ExtendedPrecision()
    {
        asm volatile("fnstcw %0" : "=m"(m_saved) : : "memory");
        const std::uint16_t wanted = static_cast<std::uint16_t>((m_saved & ~0x0F00u) | 0x0300u);
        if (wanted != m_saved) {
            asm volatile("fldcw %0" : : "m"(wanted) : "memory");
            m_changed = true;
        }
    }
    ~ExtendedPrecision()
    {
        if (m_changed)
            asm volatile("fldcw %0" : : "m"(m_saved) : "memory");
    }
    ExtendedPrecision(const ExtendedPrecision &) = delete;
    ExtendedPrecision &operator=(const ExtendedPrecision &) = delete;

private:
    std::uint16_t m_saved = 0;
    bool m_changed = false;
#else
public:
    // Nothing to set; provided so that a guard held for its scope is not taken for unused.
    ExtendedPrecision() { }
#endif
};

// Both types, the native one where it exists, through the same functions.

constexpr ExtendedBits BitsOf(SoftExtended x)
{
    return x.bits();
}

// The value of a canonical encoding: how constants are written, so that no compiler reads them.
template <typename T = Extended>
constexpr T FromBits(std::uint16_t signExponent, std::uint64_t significand)
{
#if defined(TESSAROQUINT_HOST_X87)
    if constexpr (std::is_same_v<T, long double>) {
        struct Layout
        {
            std::uint64_t significand;
            std::uint16_t signExponent;
            std::uint16_t padding[(sizeof(long double) - 10) / 2];
        };
        return __builtin_bit_cast(long double, (Layout{significand, signExponent, {}}));
    } else
#endif
    {
        return SoftExtended::fromBits({signExponent, significand});
    }
}

#if defined(TESSAROQUINT_HOST_X87)
inline ExtendedBits BitsOf(long double x)
{
    struct Layout
    {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::uint16_t padding[(sizeof(long double) - 10) / 2];
    };
    const auto layout = __builtin_bit_cast(Layout, x);
    return {layout.signExponent, layout.significand};
}
#endif

inline SoftExtended Int(SoftExtended x)
{
    return x.truncated();
}
inline bool SignBit(SoftExtended x)
{
    return (x.bits().signExponent & 0x8000) != 0;
}
inline SoftExtended Abs(SoftExtended x)
{
    const ExtendedBits b = x.bits();
    return SoftExtended::fromBits(
        {static_cast<std::uint16_t>(b.signExponent & 0x7FFF), b.significand});
}
inline bool IsNaN(SoftExtended x)
{
    const ExtendedBits b = x.bits();
    return (b.signExponent & 0x7FFF) == 0x7FFF && (b.significand << 1) != 0;
}
inline bool IsFinite(SoftExtended x)
{
    return (x.bits().signExponent & 0x7FFF) != 0x7FFF;
}

#if defined(TESSAROQUINT_HOST_X87)
inline long double Int(long double x)
{
    return std::trunc(x);
}
inline bool SignBit(long double x)
{
    return __builtin_signbit(x) != 0;
}
inline long double Abs(long double x)
{
    return __builtin_fabsl(x);
}
inline bool IsNaN(long double x)
{
    return __builtin_isnan(x);
}
inline bool IsFinite(long double x)
{
    return __builtin_isfinite(x);
}
#endif

// x - Int(x): exact, with the sign of x.
template <typename T> T Frac(T x)
{
    return x - Int(x);
}

// Toward zero to a 64-bit integer; beyond that range, infinite or NaN it is the lowest value, the
// integer x87 stores for anything it cannot hold.
template <typename T> std::int64_t ToInt64(T x)
{
    const ExtendedBits b = BitsOf(x);
    const int exponent = (b.signExponent & 0x7FFF) - 16383 - 63;
    if (exponent >= 0)
        return std::numeric_limits<std::int64_t>::min();
    const std::uint64_t magnitude = exponent <= -64 ? 0 : b.significand >> -exponent;
    const auto whole = static_cast<std::int64_t>(magnitude);
    return (b.signExponent & 0x8000) ? -whole : whole;
}

// A whole number below 2^127 in magnitude as the integer (toward zero for any other value).
template <typename T> Int128 ToInt128(T x)
{
    const ExtendedBits b = BitsOf(x);
    const int exponent = (b.signExponent & 0x7FFF) - 16383 - 63;
    if (exponent >= 64)
        return 0;
    UInt128 magnitude = exponent >= 0 ? UInt128(b.significand) << exponent
        : exponent <= -64             ? 0
                                      : UInt128(b.significand >> -exponent);
    const auto whole = static_cast<Int128>(magnitude);
    return (b.signExponent & 0x8000) ? -whole : whole;
}

// The whole number nearest to x, a half to the even neighbour; never -0. From 2^63 up every value
// is whole, so x passes unchanged, as do infinities and NaN.
template <typename T> T Round(T x)
{
    constexpr T twoTo63 = FromBits<T>(0x403E, 0x8000000000000000);
    constexpr T half = FromBits<T>(0x3FFE, 0x8000000000000000);
    if (!(Abs(x) < twoTo63))
        return x;
    T whole = Int(x);
    const T rest = Abs(x - whole);
    // Exact comparisons and integer steps: the result depends on no rounding mode.
    if (rest > half || (rest == half && (ToInt64(whole) & 1) != 0))
        whole = whole + T(SignBit(x) ? -1 : 1);
    if (whole == 0)
        return T(0);
    return whole;
}

// Conversions between the two types by their encodings.
template <typename To, typename From> To Convert(From x)
{
    const ExtendedBits b = BitsOf(x);
    return FromBits<To>(b.signExponent, b.significand);
}

} // namespace Editace
