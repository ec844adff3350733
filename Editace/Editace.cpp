#include "Editace/Editace.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Editace {

namespace {

long double Int(long double x)
{
    return std::trunc(x);
}

// Exact: x and Int(x) share their leading bits, so the difference is representable.
long double Frac(long double x)
{
    return x - std::trunc(x);
}

// Compiler-parsed literals are the nearest extended values; up to 1e27 they are exact.
constexpr std::array<long double, 32> kPowersOfTen = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L,
    1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
    1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

constexpr int kMaxSinglePower = 31;
// Beyond this a nonzero whole M times the power is below the smallest subnormal or infinite.
constexpr long long kPowerLimit = 10000;
// Past this M*10 + digit could overflow; further whole digits only shift the power.
constexpr long double kDigitLimit = 1e4900L;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// M * 10^power, one operation for the powers a number text normally has.
long double scaleByPowerOfTen(long double m, long long power)
{
    if (power >= 0 && power <= kMaxSinglePower)
        return m * kPowersOfTen[static_cast<std::size_t>(power)];
    if (power < 0 && power >= -kMaxSinglePower)
        return m / kPowersOfTen[static_cast<std::size_t>(-power)];
    // Far outside any price: several steps, precision no longer matters.
    long double value = m;
    while (power > kMaxSinglePower && std::isfinite(value)) {
        value = value * kPowersOfTen[kMaxSinglePower];
        power -= kMaxSinglePower;
    }
    while (power < -kMaxSinglePower && value != 0) {
        value = value / kPowersOfTen[kMaxSinglePower];
        power += kMaxSinglePower;
    }
    if (!std::isfinite(value) || value == 0)
        return value;
    return scaleByPowerOfTen(value, power);
}

// Adds one unit to a decimal digit string, growing it by a digit on a carry out of the front.
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string RemoveSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ' ')
            result.push_back(c);
    }
    return result;
}

std::string CommaToPoint(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c == ',')
            c = '.';
    }
    return result;
}

std::optional<long double> ParseNumber(std::string_view text)
{
    // Read as CommaToPoint(text) would be read, without building the copy: a comma counts where
    // a point may stand, and anywhere else either one ends the number.
    const std::string_view s = text;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == n)
        return std::nullopt;

    long double m = 0;
    long long power = 0;
    bool anyMantissa = false;
    while (i < n && isDigit(s[i])) {
        anyMantissa = true;
        if (m < kDigitLimit) {
            const long double shifted = m * 10;
            m = shifted + static_cast<long double>(s[i] - '0');
        } else if (power < kPowerLimit) {
            ++power;
        }
        ++i;
    }
    if (i < n && (s[i] == '.' || s[i] == ',')) {
        anyMantissa = true;
        ++i;
        while (i < n && isDigit(s[i])) {
            if (m < kDigitLimit && power > -kPowerLimit) {
                const long double shifted = m * 10;
                m = shifted + static_cast<long double>(s[i] - '0');
                --power;
            }
            ++i;
        }
    }
    if (!anyMantissa)
        return std::nullopt;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        if (i == n || !isDigit(s[i]))
            return std::nullopt;
        long long exponent = 0;
        while (i < n && isDigit(s[i])) {
            if (exponent < kPowerLimit * 4)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        power += negativeExponent ? -exponent : exponent;
    }
    if (i != n)
        return std::nullopt;

    if (power > kPowerLimit)
        power = kPowerLimit;
    if (power < -kPowerLimit)
        power = -kPowerLimit;
    long double value = m == 0 ? m : scaleByPowerOfTen(m, power);
    // A number beyond the extended range cannot be held, so it counts as not a number.
    if (!std::isfinite(value))
        return std::nullopt;
    if (negative)
        value = -value;
    return value;
}

long double TextToNumber(std::string_view text)
{
    return ParseNumber(text).value_or(0);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text)
{
    std::size_t position = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        position = 1;
    }
    if (position == text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the lowest 32-bit value fits.
    constexpr long long lowest = std::numeric_limits<std::int32_t>::min();
    long long value = 0;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 - (c - '0');
        if (value < lowest)
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string NumberToText(std::uint8_t decimals, long double x)
{
    std::string text = std::signbit(x) ? "-" : "";
    if (std::isnan(x))
        return text + "NAN";
    if (std::isinf(x))
        return text + "INF";

    // glibc prints the exact binary value rounded to nearest, ties to even: 18 significant
    // digits. Only the digits and the exponent are read, so the locale's point does not matter.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(x));
    std::string digits;
    const char *p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (isDigit(*p))
            digits.push_back(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const int significant = static_cast<int>(digits.size());

    // Whole units of 10^-decimals kept from the 18 digits; the next digit decides half up.
    const int kept = exponent + 1 + decimals;
    std::string units;
    if (kept >= significant) {
        units = digits + std::string(static_cast<std::size_t>(kept - significant), '0');
    } else if (kept >= 0) {
        units = digits.substr(0, static_cast<std::size_t>(kept));
        if (digits[static_cast<std::size_t>(kept)] >= '5')
            incrementDigits(units);
    } else {
        units = "0";
    }

    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    if (units.size() < width)
        units.insert(0, width - units.size(), '0');
    std::size_t wholeLength = units.size() - decimals;
    std::size_t start = 0;
    while (start + 1 < wholeLength && units[start] == '0')
        ++start;
    text.append(units, start, wholeLength - start);
    if (decimals > 0) {
        text.push_back('.');
        text.append(units, wholeLength, decimals);
    }
    return text;
}

long double NetFromGross(std::uint8_t rate, long double x)
{
    const long double divisor = static_cast<long double>(rate) + 100;
    const long double share = x / divisor;
    const long double vat = share * static_cast<long double>(rate);
    return x - vat;
}

long double GrossFromNet(std::uint8_t rate, long double x)
{
    const long double percent = static_cast<long double>(rate) / 100;
    const long double factor = percent + 1;
    const long double gross = factor * x;
    long double y = gross * 100;
    // The binary product of an exact hundredth can land a hair below it; the cut would then
    // lose a whole hundredth. Snap only that, a true fraction of a hundredth is still cut.
    const long double nearest = Round(y);
    if (y < nearest) {
        const long double gap = nearest - y;
        const long double tolerance = std::fabs(nearest) * 1e-15L;
        if (gap <= tolerance)
            y = nearest;
    }
    return Int(y) / 100;
}

long double RoundToHalere(long double x)
{
    const long double a = Round(x * 1000);
    const long double x1 = a / 1000;
    long double f = Frac(x1 * 100);
    f = Round(f * 100) / 100;
    const long double t = Int(f * 100);
    long double y = Int(x1 * 100) / 100;
    if (t > 0.001L)
        y = y + 0.01L;
    return y;
}

long double RoundToDesetniky(long double x)
{
    const long double a = Round(x * 100);
    const long double x1 = a / 100;
    long double f = Frac(x1 * 10);
    f = Round(f * 10) / 10;
    const long double t = Int(f * 10);
    long double y = Int(x1 * 10) / 10;
    if (t > 0.1L)
        y = y + 0.1L;
    return y;
}

long double RoundToPadesatniky(long double x)
{
    const long double i = Int(x);
    const long double f = x - i;
    if (f < 0.0001L)
        return i;
    // 0.51, not 0.5: a fraction just above the half still counts as the half.
    if (f < 0.51L)
        return i + 0.5L;
    return i + 1;
}

long double RoundToKoruny(long double x)
{
    const long double a = Round(x * 10);
    const long double x1 = a / 10;
    const long double f = Frac(x1);
    const long double i = Int(x1);
    if (f > 0.1L)
        return i + 1;
    return i;
}

long double RoundToDesetikoruny(long double x)
{
    const long double y = x / 10;
    const long double a = Round(y * 10);
    const long double y1 = a / 10;
    const long double f = Frac(y1);
    long double i = Int(y1);
    if (f > 0.1L)
        i = i + 1;
    return i * 10;
}

long double RoundBy(RoundingMode mode, long double x)
{
    switch (mode) {
    case 0:
        return RoundToHalere(x);
    case 1:
        return RoundToDesetniky(x);
    case 2:
        return RoundToPadesatniky(x);
    case 3:
        return RoundToKoruny(x);
    case 4:
        return RoundToDesetikoruny(x);
    default:
        return x;
    }
}

long double Round(long double x)
{
    // From 2^63 up every extended value is whole (64-bit significand); infinities and NaN pass.
    if (!(std::fabs(x) < 0x1p63L))
        return x;
    long double whole = std::trunc(x);
    const long double rest = std::fabs(x - whole);
    const long double step = std::signbit(x) ? -1.0L : 1.0L;
    // Exact comparisons and integer steps: the result does not depend on the rounding mode.
    if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2) != 0))
        whole = whole + step;
    // A whole number has no sign of zero.
    if (whole == 0)
        return 0;
    return whole;
}

} // namespace Editace
