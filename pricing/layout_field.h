#pragma once

// The layout fields of scoring (DrazkaX, DrazkaY): a whole number of pieces across and down the
// panel, 1 to 500. The window's spin fields and the page's keep to this one rule: typing lets
// through only what a number may hold, the text stays as typed until the field is left, and
// leaving or stepping brings a whole number within the limits. The calculation reads the text
// with SpinFieldValue.

#include <string>
#include <string_view>

inline constexpr int LayoutFieldMinimum = 1;
inline constexpr int LayoutFieldMaximum = 500;

// Whether typing may put `character` into a layout field: digits, signs and either decimal
// separator, the point as well as the comma, since the number reading takes both. Control
// characters are the editing keys' business and not asked about here.
bool LayoutFieldAccepts(char32_t character);

// The text once the field is left: a whole number outside the limits becomes the nearer limit;
// any other text stays as typed.
std::string LayoutFieldLeft(std::string_view text);

// The text after the up or down button or key: the value as the calculation reads it plus
// `steps`, brought within the limits.
std::string LayoutFieldStepped(std::string_view text, int steps);
