#pragma once

// The answer to an order line, as the batch calculator writes it and the web page reads it: one
// encoding of the labels, the reason, the quote and the price matrix for both.

#include "data/price_data_set.h"
#include "pricing/calculation_trace.h"
#include "pricing/order.h"
#include "pricing/quote_text.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What an answer holds beyond the labels, when asked for.
struct AnswerExtras
{
    bool quote = false; // "Kalkulace": the quote's plain text
    bool priceMatrix = false; // "CenyPodlePoctu": prices by quantity and term
    bool explain = false; // "Rozpis": the steps of the calculation
    QuoteContext context; // the firm, the date and the price list for the quote
    // The day each quote is dated, asked for each one; without it every quote has context.date.
    std::function<std::chrono::year_month_day()> today;
};

// The answer to one order line, a single-line JSON object without a line break: the labels,
// status text and selected list items, and a "reason" where the order has no price and the
// status text says nothing; or {"error": "..."} naming the field at fault. The extras follow the
// labels when asked for; when the context's price list is not whole, or the quote is refused (a
// total of nothing, a board without size), the answer is {"error": the refusal in Czech}.
std::string AnswerOrderLine(
    std::string_view line, const PriceDataSet &prices, const AnswerExtras &extras = {});

// The answer without extras to an order already read and calculated (`result` of `order`).
std::string LabelsAnswer(const OrderResult &result, const OrderInputs &order);

// The steps of a calculation run as the answer's "Rozpis" holds them: an array of objects with
// "field", "text", "table", "row", "column", "read" and "after", each key left out where it does
// not apply.
std::string CalculationStepsJson(const CalculationTrace &steps);

// {"error": message}, as an answer says what was wrong with a line.
std::string ErrorAnswer(std::string_view message);

// Prices by quantity and term, as the answer's "CenyPodlePoctu" holds them: {"Terminy": [names],
// "Radky": [{"Pocet": shown, "Zadano": typed, "Ceny": [{"CenaCelkem", "CenaZaKus"} or
// {"Chyba"}] by term}], "Levneji": [{"Pocet", "Termin", "LevnejsiPocet", "CenaCelkem", "Text"}]},
// the larger counts that cost less by row, then term. Given `today`, also "Expedice": by term the
// latest dispatch day ("6. 1. 2027"), or null where the term's name holds no duration.
std::string PriceMatrixJson(const OrderInputs &order, const PriceDataSet &prices,
    std::optional<std::chrono::year_month_day> today = std::nullopt);

// The fields an order may hold and an answer holds, as one line of JSON: {"order": [{"name",
// "kind": "text", "spin", "radio" (with "choices"), "check" or "list"}, ...], "answer": [names]}.
std::string OrderFieldsJson();
