#include "Editace/Editace.h"

#include <array>
#include <limits>
#include <vector>

namespace Editace {

namespace {

// 10^power as an encoding: 5^power (below 2^72 up to 10^31) rounded to 64 bits, ties to even,
// times 2^power.
constexpr Extended powerOfTen(int power)
{
    UInt128 five = 1;
    for (int i = 0; i < power; ++i)
        five *= 5;
    int length = 0;
    while ((five >> length) != 0)
        ++length;
    std::uint64_t significand;
    int exponent = power + length - 1;
    if (length <= 64) {
        significand = static_cast<std::uint64_t>(five << (64 - length));
    } else {
        const int drop = length - 64;
        const UInt128 rest = five & ((UInt128(1) << drop) - 1);
        const UInt128 half = UInt128(1) << (drop - 1);
        significand = static_cast<std::uint64_t>(five >> drop);
        if (rest > half || (rest == half && (significand & 1) != 0)) {
            ++significand;
            if (significand == 0) {
                significand = std::uint64_t(1) << 63;
                ++exponent;
            }
        }
    }
    return FromBits(static_cast<std::uint16_t>(16383 + exponent), significand);
}

constexpr int kMaxSinglePower = 31;

constexpr auto kPowersOfTen = [] {
    std::array<Extended, kMaxSinglePower + 1> powers{};
    for (int power = 0; power <= kMaxSinglePower; ++power)
        powers[static_cast<std::size_t>(power)] = powerOfTen(power);
    return powers;
}();

// Beyond this a nonzero whole M times the power is below the smallest subnormal or infinite.
constexpr long long kPowerLimit = 10000;
// Past this M*10 + digit could overflow; further whole digits only shift the power. (1e4900)
constexpr Extended kDigitLimit = FromBits(0x7F94, 0xAE9204275937A4C1);
constexpr Extended kTen = 10;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole number M of a number text's digits, built as M * 10 + digit in the extended type. While
// it fits 64 bits every step is exact, so it is kept as an integer until then.
class DigitAccumulator
{
public:
    bool belowLimit() const { return !m_wide || m_value < kDigitLimit; }
    void append(int digit)
    {
        const auto d = static_cast<std::uint64_t>(digit);
        if (!m_wide && m_whole <= (~std::uint64_t(0) - d) / 10) {
            m_whole = m_whole * 10 + d;
            return;
        }
        const ExtendedPrecision precision;
        if (!m_wide) {
            m_value = Extended(m_whole);
            m_wide = true;
        }
        const Extended shifted = m_value * kTen;
        m_value = shifted + Extended(digit);
    }
    Extended value() const
    {
        if (m_wide)
            return m_value;
        // From 2^63 up the native conversion adds 2^64 to a signed load, an operation that
        // follows the precision setting.
        if (m_whole >> 63) {
            const ExtendedPrecision precision;
            return Extended(m_whole);
        }
        return Extended(m_whole);
    }

private:
    std::uint64_t m_whole = 0;
    Extended m_value = 0;
    bool m_wide = false;
};

// M * 10^power, one operation for the powers a number text normally has.
Extended scaleByPowerOfTen(Extended m, long long power)
{
    if (power == 0)
        return m; // m * 1
    const ExtendedPrecision precision;
    if (power > 0 && power <= kMaxSinglePower)
        return m * kPowersOfTen[static_cast<std::size_t>(power)];
    if (power < 0 && power >= -kMaxSinglePower)
        return m / kPowersOfTen[static_cast<std::size_t>(-power)];
    // Far outside any price: several steps, precision no longer matters.
    Extended value = m;
    while (power > kMaxSinglePower && IsFinite(value)) {
        value = value * kPowersOfTen[kMaxSinglePower];
        power -= kMaxSinglePower;
    }
    while (power < -kMaxSinglePower && value != 0) {
        value = value / kPowersOfTen[kMaxSinglePower];
        power += kMaxSinglePower;
    }
    if (!IsFinite(value) || value == 0)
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

// The leading decimal digits of a finite nonzero value significand * 2^scale, exactly: at least
// `wanted` significant digits (more may come), where the decimal point falls, and whether any
// nonzero digit follows those given.
struct LeadingDigits
{
    std::string digits;
    int pointAt = 0; // the value is 0.digits * 10^pointAt
    bool more = false;
};

// Little-endian base 2^32 whole numbers, only as far as the exact digits of any value need them.
class BigWhole
{
public:
    explicit BigWhole(std::uint64_t value)
    {
        m_words.push_back(static_cast<std::uint32_t>(value));
        m_words.push_back(static_cast<std::uint32_t>(value >> 32));
        trim();
    }
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &word : m_words) {
            const std::uint64_t product = std::uint64_t(word) * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits)
    {
        m_words.insert(m_words.begin(), static_cast<std::size_t>(bits / 32), 0);
        for (int i = 0; i < bits % 32; ++i)
            multiply(2);
    }
    // Divides in place by 10^9 and gives the remainder; a constant divisor compiles to a
    // multiplication, which keeps the digits of the largest values within a millisecond.
    std::uint32_t divideByBillion()
    {
        constexpr std::uint64_t billion = 1000000000;
        std::uint64_t remainder = 0;
        for (auto it = m_words.rbegin(); it != m_words.rend(); ++it) {
            const std::uint64_t current = (remainder << 32) | *it;
            *it = static_cast<std::uint32_t>(current / billion);
            remainder = current % billion;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }
    bool isZero() const { return m_words.empty(); }

    std::string decimal()
    {
        std::string reversed;
        while (!isZero()) {
            std::uint32_t group = divideByBillion();
            for (int i = 0; i < 9; ++i) {
                reversed.push_back(static_cast<char>('0' + group % 10));
                group /= 10;
            }
        }
        while (reversed.size() > 1 && reversed.back() == '0')
            reversed.pop_back();
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    void trim()
    {
        while (!m_words.empty() && m_words.back() == 0)
            m_words.pop_back();
    }
    std::vector<std::uint32_t> m_words;
};

LeadingDigits leadingDigits(std::uint64_t significand, int scale, std::size_t wanted)
{
    LeadingDigits result;
    if (scale <= 0 && scale >= -124) {
        // Whole part below 2^64, fraction of at most 124 bits: its digits come one by one from
        // multiplying by 10 within 128 bits.
        const int fractionBits = -scale;
        const UInt128 whole = fractionBits == 0 ? UInt128(significand)
            : fractionBits >= 64                ? 0
                                                : UInt128(significand >> fractionBits);
        const UInt128 mask = (UInt128(1) << fractionBits) - 1;
        UInt128 fraction = UInt128(significand) & mask;
        if (whole != 0) {
            auto w = static_cast<std::uint64_t>(whole);
            char buffer[24];
            int length = 0;
            while (w != 0) {
                buffer[length++] = static_cast<char>('0' + w % 10);
                w /= 10;
            }
            while (length > 0)
                result.digits.push_back(buffer[--length]);
            result.pointAt = static_cast<int>(result.digits.size());
        }
        while (result.digits.size() < wanted && fraction != 0) {
            fraction *= 10;
            const auto digit = static_cast<int>(fraction >> fractionBits);
            fraction &= mask;
            if (result.digits.empty() && digit == 0)
                --result.pointAt;
            else
                result.digits.push_back(static_cast<char>('0' + digit));
        }
        result.more = fraction != 0;
        return result;
    }
    // Anything else exactly: significand * 2^scale, or significand * 5^-scale / 10^-scale.
    BigWhole number(significand);
    if (scale > 0) {
        number.shiftLeft(scale);
    } else {
        int fives = -scale;
        for (; fives >= 13; fives -= 13)
            number.multiply(1220703125); // 5^13
        for (; fives > 0; --fives)
            number.multiply(5);
    }
    std::string all = number.decimal();
    result.pointAt = static_cast<int>(all.size()) + (scale < 0 ? scale : 0);
    if (all.size() > wanted) {
        result.more = all.find_first_not_of('0', wanted) != std::string::npos;
        all.resize(wanted);
    }
    result.digits = std::move(all);
    return result;
}

// The magnitude of x to 18 significant digits, ties to even, as a digit string d1..d18 and the
// power of ten of d1.
struct Significant
{
    std::string digits;
    int exponent = 0;
};

constexpr std::size_t kSignificantDigits = 18;

Significant significantDigits(ExtendedBits bits)
{
    Significant result;
    const int biased = bits.signExponent & 0x7FFF;
    if (bits.significand == 0) {
        result.digits.assign(kSignificantDigits, '0');
        return result;
    }
    const int scale = (biased == 0 ? 1 : biased) - 16383 - 63;
    LeadingDigits leading = leadingDigits(bits.significand, scale, kSignificantDigits + 1);
    std::string &digits = leading.digits;
    int exponent = leading.pointAt - 1;
    if (digits.size() > kSignificantDigits) {
        const char next = digits[kSignificantDigits];
        const bool odd = (digits[kSignificantDigits - 1] - '0') % 2 != 0;
        const bool more = leading.more
            || digits.find_first_not_of('0', kSignificantDigits + 1) != std::string::npos;
        const bool up = next > '5' || (next == '5' && (more || odd));
        digits.resize(kSignificantDigits);
        if (up) {
            incrementDigits(digits);
            if (digits.size() > kSignificantDigits) {
                digits.pop_back();
                ++exponent;
            }
        }
    } else {
        digits.resize(kSignificantDigits, '0');
    }
    result.digits = std::move(digits);
    result.exponent = exponent;
    return result;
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

Extended PowerOfTen(int power)
{
    return kPowersOfTen[static_cast<std::size_t>(power)];
}

std::optional<Extended> ParseNumber(std::string_view text)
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

    DigitAccumulator m;
    long long power = 0;
    bool anyMantissa = false;
    while (i < n && isDigit(s[i])) {
        anyMantissa = true;
        if (m.belowLimit())
            m.append(s[i] - '0');
        else if (power < kPowerLimit)
            ++power;
        ++i;
    }
    if (i < n && (s[i] == '.' || s[i] == ',')) {
        anyMantissa = true;
        ++i;
        while (i < n && isDigit(s[i])) {
            if (m.belowLimit() && power > -kPowerLimit) {
                m.append(s[i] - '0');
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
    const Extended whole = m.value();
    Extended value = whole == 0 ? whole : scaleByPowerOfTen(whole, power);
    // A number beyond the extended range cannot be held, so it counts as not a number.
    if (!IsFinite(value))
        return std::nullopt;
    if (negative)
        value = -value;
    return value;
}

Extended TextToNumber(std::string_view text)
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

std::string NumberToText(std::uint8_t decimals, Extended x)
{
    std::string text = SignBit(x) ? "-" : "";
    if (IsNaN(x))
        return text + "NAN";
    if (!IsFinite(x))
        return text + "INF";

    // The exact binary value rounded to 18 significant digits, ties to even. A value below
    // 2^(scale + 64) with (scale + 64) * log10(2) < -(decimals + 2) cannot reach the last decimal
    // shown, so it shows as zero without its digits, which for the smallest values take long.
    const ExtendedBits bits = BitsOf(x);
    const int biased = bits.signExponent & 0x7FFF;
    const int bound = (biased == 0 ? 1 : biased) - 16383 - 63 + 64;
    const bool invisible = bound * 30102 < -(decimals + 2) * 100000;
    const Significant significant =
        invisible ? Significant{std::string(kSignificantDigits, '0'), 0} : significantDigits(bits);
    const std::string &digits = significant.digits;
    const int exponent = significant.exponent;
    const int count = static_cast<int>(digits.size());

    // Whole units of 10^-decimals kept from the 18 digits; the next digit decides half up.
    const int kept = exponent + 1 + decimals;
    std::string units;
    if (kept >= count) {
        units = digits + std::string(static_cast<std::size_t>(kept - count), '0');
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

Extended NetFromGross(std::uint8_t rate, Extended x)
{
    const ExtendedPrecision precision;
    const Extended divisor = Extended(rate) + 100;
    const Extended share = x / divisor;
    const Extended vat = share * Extended(rate);
    return x - vat;
}

Extended GrossFromNet(std::uint8_t rate, Extended x)
{
    const ExtendedPrecision precision;
    const Extended percent = Extended(rate) / 100;
    const Extended factor = percent + 1;
    const Extended gross = factor * x;
    Extended y = gross * 100;
    // The binary product of an exact hundredth can land a hair below it; the cut would then
    // lose a whole hundredth. Snap only that, a true fraction of a hundredth is still cut.
    const Extended nearest = Round(y);
    if (y < nearest) {
        const Extended gap = nearest - y;
        const Extended tolerance = Abs(nearest) * Constant::OneQuadrillionth;
        if (gap <= tolerance)
            y = nearest;
    }
    return Int(y) / 100;
}

Extended RoundToHalere(Extended x)
{
    const ExtendedPrecision precision;
    const Extended a = Round(x * 1000);
    const Extended x1 = a / 1000;
    Extended f = Frac(x1 * 100);
    f = Round(f * 100) / 100;
    const Extended t = Int(f * 100);
    Extended y = Int(x1 * 100) / 100;
    if (t > Constant::OneThousandth)
        y = y + Constant::OneHundredth;
    return y;
}

Extended RoundToDesetniky(Extended x)
{
    const ExtendedPrecision precision;
    const Extended a = Round(x * 100);
    const Extended x1 = a / 100;
    Extended f = Frac(x1 * 10);
    f = Round(f * 10) / 10;
    const Extended t = Int(f * 10);
    Extended y = Int(x1 * 10) / 10;
    if (t > Constant::OneTenth)
        y = y + Constant::OneTenth;
    return y;
}

Extended RoundToPadesatniky(Extended x)
{
    const ExtendedPrecision precision;
    const Extended i = Int(x);
    const Extended f = x - i;
    if (f < Constant::OneTenThousandth)
        return i;
    // 0.51, not 0.5: a fraction just above the half still counts as the half.
    if (f < Constant::FiftyOneHundredths)
        return i + Constant::Half;
    return i + 1;
}

Extended RoundToKoruny(Extended x)
{
    const ExtendedPrecision precision;
    const Extended a = Round(x * 10);
    const Extended x1 = a / 10;
    const Extended f = Frac(x1);
    const Extended i = Int(x1);
    if (f > Constant::OneTenth)
        return i + 1;
    return i;
}

Extended RoundToDesetikoruny(Extended x)
{
    const ExtendedPrecision precision;
    const Extended y = x / 10;
    const Extended a = Round(y * 10);
    const Extended y1 = a / 10;
    const Extended f = Frac(y1);
    Extended i = Int(y1);
    if (f > Constant::OneTenth)
        i = i + 1;
    return i * 10;
}

Extended RoundBy(RoundingMode mode, Extended x)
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

} // namespace Editace
