#pragma once

// Decimal numbers in the data and in the findings, always with a point: strtod and printf follow
// the regional setting, which in the window may well write and read a decimal comma.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BoardData {

// 10 to the power 0 … 18, each exact in a double: a division by one of them rounds as the
// decimal's own digits ask.
inline constexpr double PowersOfTen[19] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

inline double PowerOfTen(int exponent)
{
    return exponent >= 0 && exponent <= 18 ? PowersOfTen[exponent] : std::pow(10.0, exponent);
}

// "-12.5", "+.25", "3." — digits with at most one point and a sign; nothing else.
inline std::optional<double> ParseDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint64_t digits = 0;
    int scale = 0, count = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > 18)
                return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            scale += point;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = static_cast<double>(digits) / PowerOfTen(scale);
    return negative ? -value : value;
}

// A number of the drawing files: with a point a plain decimal; without one, `integers` and
// `decimals` digits of a fixed format, the missing trailing zeros supplied where `padTrailing` (the
// leading zeros are the ones kept). Read in place: a layer holds hundreds of thousands of them.
inline std::optional<double> ParseFixedDecimal(
    std::string_view digits, int integers, int decimals, bool padTrailing)
{
    if (digits.empty())
        return std::nullopt;
    if (digits.find('.') != std::string_view::npos)
        return ParseDecimal(digits);
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const int missing = padTrailing ? integers + decimals - static_cast<int>(digits.size()) : 0;
    double scaled = static_cast<double>(value);
    if (missing > 0 && integers + decimals <= 18) {
        for (int k = 0; k < missing; ++k)
            value *= 10; // at most 18 digits in all: exact
        scaled = static_cast<double>(value);
    } else if (missing > 0) {
        scaled *= PowerOfTen(missing);
    }
    scaled /= PowerOfTen(decimals);
    return negative ? -scaled : scaled;
}

// The value rounded to `decimals` places, trailing zeros and a bare point left out.
inline std::string FormatDecimal(double value, int decimals)
{
    const double scaled = std::round(std::abs(value) * std::pow(10.0, decimals));
    std::string digits = std::to_string(static_cast<std::uint64_t>(scaled));
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return (value < 0 && text != "0" ? "-" : "") + text;
}

} // namespace BoardData
