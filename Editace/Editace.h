#pragma once

// Number text, VAT and the five rounding modes. Every figure the program reads or shows passes
// through here; the order of each floating-point operation is part of the result, so keep it.
// Stateless, locale independent, no allocation beyond the returned strings.

#include "Editace/extended.h"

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
std::optional<Extended> ParseNumber(std::string_view text);
// 0 for any text that is not a number; a decimal comma or point both work.
Extended TextToNumber(std::string_view text);
// A whole number as the layout fields and the data file's rounding lines hold it: an optional "+"
// or "-" and digits only, within the 32-bit signed range; nullopt for any other text (empty,
// blanks, a decimal separator, an exponent, letters).
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
// Exactly `decimals` decimals, a point as separator, no grouping.
std::string NumberToText(std::uint8_t decimals, Extended x);

Extended NetFromGross(std::uint8_t rate, Extended x);
Extended GrossFromNet(std::uint8_t rate, Extended x);

Extended RoundToHalere(Extended x);
Extended RoundToDesetniky(Extended x);
Extended RoundToPadesatniky(Extended x);
Extended RoundToKoruny(Extended x);
Extended RoundToDesetikoruny(Extended x);

// Index of a rounding setting: 0 "Haléře" .. 4 "Desetikoruny"; -1 is nothing selected.
using RoundingMode = int;
// Rounds by the function of `mode`; any other mode leaves x unchanged.
Extended RoundBy(RoundingMode mode, Extended x);

// The decimal constants of the rounding rules: the extended values nearest to them, written as
// their encodings so that no compiler's reading of a literal can differ.
namespace Constant {
inline constexpr Extended OneTenThousandth = FromBits(0x3FF1, 0xD1B71758E219652C); // 0.0001
inline constexpr Extended OneThousandth = FromBits(0x3FF5, 0x83126E978D4FDF3B); // 0.001
inline constexpr Extended OneHundredth = FromBits(0x3FF8, 0xA3D70A3D70A3D70A); // 0.01
inline constexpr Extended OneTenth = FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD); // 0.1
inline constexpr Extended Half = FromBits(0x3FFE, 0x8000000000000000); // 0.5, exact
inline constexpr Extended FiftyOneHundredths = FromBits(0x3FFE, 0x828F5C28F5C28F5C); // 0.51
inline constexpr Extended OneQuadrillionth = FromBits(0x3FCD, 0x901D7CF73AB0ACD9); // 1e-15
} // namespace Constant

// 10^power for 0 <= power <= 31: exact up to 10^27, the nearest value above.
Extended PowerOfTen(int power);

} // namespace Editace
