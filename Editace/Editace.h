#pragma once

// Number text, VAT and the five rounding modes. Every figure the program reads or shows passes
// through here; the order of each floating-point operation is part of the result, so keep it.
// Stateless, locale independent, no allocation beyond the returned strings.

#include "Editace/extended_precision.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Editace {

// The text without blanks (0x20); tabs and every other byte stay.
std::string RemoveSpaces(std::string_view text);
// A copy with every comma replaced by a point.
std::string CommaToPoint(std::string_view text);

// The one number grammar of the program: leading blanks, an optional sign, digits with at most one
// decimal comma or point, an optional exponent, and nothing after. nullopt for any other text and
// for a number beyond the extended range; one too small for it reads as 0 and is still a number.
std::optional<long double> ParseNumber(std::string_view text);
// 0 for any text that is not a number; a decimal comma or point both work.
long double TextToNumber(std::string_view text);
// A whole number as the layout fields and the data file's rounding lines hold it: an optional "+"
// or "-" and digits only, within the 32-bit signed range; nullopt for any other text (empty,
// blanks, a decimal separator, an exponent, letters).
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
// Exactly `decimals` decimals, a point as separator, no grouping.
std::string NumberToText(std::uint8_t decimals, long double x);

long double NetFromGross(std::uint8_t rate, long double x);
long double GrossFromNet(std::uint8_t rate, long double x);

long double RoundToHalere(long double x);
long double RoundToDesetniky(long double x);
long double RoundToPadesatniky(long double x);
long double RoundToKoruny(long double x);
long double RoundToDesetikoruny(long double x);

// Index of a rounding setting: 0 "Haléře" .. 4 "Desetikoruny"; -1 is nothing selected.
using RoundingMode = int;
// Rounds by the function of `mode`; any other mode leaves x unchanged.
long double RoundBy(RoundingMode mode, long double x);

// Whole number nearest to x, ties to even, on the extended value (never overflows), never -0.
long double Round(long double x);

} // namespace Editace
