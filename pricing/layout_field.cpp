/*
 * Keeps the layout fields within their limits at three moments: while typing, on leaving and on
 * stepping.
 */
#include "pricing/layout_field.h"

#include "Editace/Editace.h"
#include "pricing/calculation.h"

#include <algorithm>
#include <cstdint>
#include <optional>

bool LayoutFieldAccepts(char32_t character)
{
    return (character >= U'0' && character <= U'9') || character == U'+' || character == U'-'
        || character == U',' || character == U'.';
}

std::string LayoutFieldLeft(std::string_view text)
{
    const std::optional<std::int32_t> number = Editace::ParseWholeNumber(text);
    // Text that does not parse falls through unchanged; 750 becomes "500" and 0 becomes "1".
    if (number && (*number < LayoutFieldMinimum || *number > LayoutFieldMaximum))
        return std::to_string(
            std::clamp<std::int32_t>(*number, LayoutFieldMinimum, LayoutFieldMaximum));
    return std::string(text);
}

std::string LayoutFieldStepped(std::string_view text, int steps)
{
    // Widened before adding, so a large value or step cannot overflow int; 500 plus 1 stays 500.
    const long long next = static_cast<long long>(SpinFieldValue(text)) + steps;
    return std::to_string(std::clamp<long long>(next, LayoutFieldMinimum, LayoutFieldMaximum));
}
