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
