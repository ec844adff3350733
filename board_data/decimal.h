#pragma once

// Decimal numbers in the data and in the findings, always with a point: strtod and printf follow
// the regional setting, which in the window may well write and read a decimal comma.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BoardData {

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
    const double value = static_cast<double>(digits) / std::pow(10.0, scale);
    return negative ? -value : value;
}

// A number of the drawing files: with a point a plain decimal; without one, `integers` and
// `decimals` digits of a fixed format, the missing trailing zeros supplied where `padTrailing` (the
// leading zeros are the ones kept).
inline std::optional<double> ParseFixedDecimal(
    std::string_view digits, int integers, int decimals, bool padTrailing)
{
    if (digits.empty())
        return std::nullopt;
    if (digits.find('.') != std::string_view::npos)
        return ParseDecimal(digits);
    std::string text(digits);
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.erase(0, 1);
    if (text.empty() || text.size() > 18
        || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    if (padTrailing)
        while (static_cast<int>(text.size()) < integers + decimals)
            text += '0';
    const double value = static_cast<double>(std::stoll(text)) / std::pow(10.0, decimals);
    return negative ? -value : value;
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
