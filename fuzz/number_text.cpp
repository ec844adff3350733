// TextToNumber and NumberToText on arbitrary input: no text and no value may crash them, and for a
// finite value of at most 16 whole digits, what the window shows with 2 decimals reads back as the
// value rounded to hundredths the way the labels round it.

#include "Editace/Editace.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

using Editace::Extended;

namespace {

#if defined(TESSAROQUINT_HOST_X87)
// x with 2 decimals by the display rule, computed apart from Editace: round the magnitude to 18
// significant digits (glibc's printf rounds the exact binary value, ties to even), then half up at
// the hundredths on that digit string.
std::string expectedText(Extended value)
{
    const auto x = Editace::Convert<long double>(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(x));
    std::string digits;
    for (const char *p = buf; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int wholeDigits = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (wholeDigits <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - wholeDigits), '0');
        wholeDigits = 1;
    }
    const std::size_t kept = static_cast<std::size_t>(wholeDigits) + 2;
    if (digits.size() < kept + 1)
        digits.resize(kept + 1, '0');
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    if (up) {
        std::size_t i = kept;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++wholeDigits;
        } else {
            ++digits[i - 1];
        }
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(wholeDigits));
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    return (std::signbit(x) ? "-" : "") + whole + "."
        + digits.substr(static_cast<std::size_t>(wholeDigits));
}
#endif

// 10^16: beyond it the shown text has more than 18 digits.
constexpr Extended kRoundTripLimit = Editace::FromBits(0x4034, 0x8E1BC9BF04000000);

void checkRoundTrip(Extended x)
{
    if (!Editace::IsFinite(x) || !(Editace::Abs(x) < kRoundTripLimit))
        return;
    const std::string shown = Editace::NumberToText(2, x);
#if defined(TESSAROQUINT_HOST_X87)
    // glibc's printf of the host's x87 value is the reference for the digits.
    fuzzCheck(shown == expectedText(x), "NumberToText(2, x) is x rounded to hundredths");
    // The shown text has at most 18 digits, so the nearest extended value is well defined;
    // strtold in the C locale finds it independently.
    const Extended back = Editace::TextToNumber(shown);
    const long double nearest = std::strtold(shown.c_str(), nullptr);
    fuzzCheck(Editace::BitsOf(back) == Editace::BitsOf(nearest),
        "TextToNumber(NumberToText(2, x)) is the shown decimal");
#endif
}

// mantissa * 2^exponent, the product rounded once (halved steps keep each factor in range).
Extended scaled(std::uint64_t mantissa, int exponent)
{
    const auto power = [](int e) {
        return Editace::FromBits(static_cast<std::uint16_t>(16383 + e), std::uint64_t(1) << 63);
    };
    const int first = exponent / 2;
    const Extended x = Extended(mantissa) * power(first);
    return x * power(exponent - first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    // Any text at all, as typed into a field or read from a cell.
    const Extended typed = Editace::TextToNumber(text);
    (void)Editace::TextToNumber(Editace::RemoveSpaces(text));
    // TextToNumber reads a comma in place without copying the text first; it must read every text
    // exactly as the text with its commas made points.
    const Extended pointed = Editace::TextToNumber(Editace::CommaToPoint(text));
    fuzzCheck(Editace::BitsOf(typed) == Editace::BitsOf(pointed), "a comma reads as a point");
    const std::uint8_t decimals = size > 0 ? data[0] : 2;
    (void)Editace::NumberToText(decimals, typed);
    (void)Editace::NumberToText(5, typed);
    checkRoundTrip(typed);

    // A value built from the bytes, covering every magnitude and the non-finite ones that an
    // overflowing calculation could hand to a label.
    if (size >= 11) {
        std::uint64_t mantissa;
        std::memcpy(&mantissa, data, sizeof mantissa);
        std::int16_t exponent;
        std::memcpy(&exponent, data + 8, sizeof exponent);
        Extended x = scaled(mantissa, exponent % 16500 - 64);
        if (data[10] & 1)
            x = -x;
        if ((data[10] & 6) == 6)
            x = mantissa % 2 ? Editace::FromBits(0x7FFF, std::uint64_t(1) << 63)
                             : Editace::FromBits(0x7FFF, std::uint64_t(3) << 62);
        (void)Editace::NumberToText(data[10] >> 3, x);
        (void)Editace::NumberToText(2, x);
        checkRoundTrip(x);
        const Extended small = scaled(mantissa, exponent % 64 - 64 - 16);
        checkRoundTrip(data[10] & 1 ? -small : small);
    }
    return 0;
}
