#pragma once

// The batch calculator's work: one order line (a JSON object) in, one answer line out, priced by
// the same calculation and list filling as the order window. Kept apart from main() so that the
// tests and the fuzz target call it directly.

#include "data/price_data_set.h"
#include "pricing/order.h"
#include "pricing/quote_text.h"

#include <optional>
#include <string>
#include <string_view>

// What an answer holds beyond the labels, when asked for on the command line.
struct AnswerExtras
{
    bool quote = false; // "Kalkulace": the quote's plain text
    bool priceMatrix = false; // "CenyPodlePoctu": prices by quantity and term
    QuoteContext context; // the firm, the date and the price list for the quote
};

// The answer to one order line, a single-line JSON object without a line break: the labels,
// status text and selected list items, and a "reason" where the order has no price and the
// status text says nothing; or {"error": "..."} naming the field at fault. The extras follow the
// labels when asked for.
std::string QuoteLine(
    std::string_view line, const PriceDataSet &prices, const AnswerExtras &extras = {});

// An order line read into the inputs of the window that shows it: the fields it names set, the
// rest at their initial values, the material and term selected in the lists of its board type.
struct OrderFromLine
{
    std::optional<OrderInputs> order; // nullopt when the line is at fault
    std::string error; // what was wrong, as the batch calculator's "error" says it
    std::string field; // the field at fault; empty when the line as a whole is
};
OrderFromLine ReadOrderLine(std::string_view line, const PriceDataSet &prices);

// What text editors may put before the first line of a UTF-8 file.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A line with nothing but blanks, tabs and carriage returns; such lines get no answer.
bool IsBlankLine(std::string_view line);

// The fields an order may hold and an answer holds, as one line of JSON: {"order": [{"name",
// "kind": "text", "spin", "radio" (with "choices"), "check" or "list"}, ...], "answer": [names]}.
std::string QuoteFields();

// Usage of the program, ending with a line break.
std::string QuoteUsage();
