#pragma once

// How every face writes numbers, dates and the order in Czech, and the two escapings of text for
// HTML and links. One home for these, so that the window, the page, the quote, the trace and the
// tools cannot write the same figure two ways.

#include "Editace/extended.h"
#include "pricing/order.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// A figure as the calculation writes it ("9127.00") in Czech form: "9 127,00", the thousands
// separated by a no-break space (U+00A0). Anything but a plain decimal number is left as it is.
std::string CzechNumber(std::string_view figure);

// `x` to `decimals` places in the same form; "mimo rozsah" for an infinity or NaN.
std::string CzechNumber(Editace::Extended x, std::uint8_t decimals);

// A typed number as the calculation reads it, written with a decimal comma and no trailing zeros:
// "10.50" gives "10,5", "abc" gives "0". Not grouped: it echoes what the user typed.
std::string TypedNumber(std::string_view text);

// "5. 1. 2027", as dates are written in Czech.
std::string CzechDate(std::chrono::year_month_day date);

// "+12,5 %", "−3,0 %", "0,0 %": a change in percent to one decimal place, with its sign (a
// minus sign U+2212; none for what rounds to zero) and the number in Czech form.
std::string CzechPercentChange(Editace::Extended percent);

// The order in words, in the pieces every face composes its own summary from.
// "prokovená", "oboustranná" or "jednostranná".
std::string BoardWords(const OrderInputs &order);
// "10 × 8 cm".
std::string SizeWords(const OrderInputs &order);
// "12 ks".
std::string CountWords(const OrderInputs &order);

// `text` for HTML text and attribute values: & < > " as entities, every other byte as it is.
std::string EscapeHtml(std::string_view text);

// Every byte but the unreserved characters of URIs (letters, digits, - . _ ~) and those in
// `alsoKept` as %XX with capital hex digits.
std::string PercentEncode(std::string_view text, std::string_view alsoKept = {});
