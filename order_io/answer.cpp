/*
 * Builds the JSON text of an order's answer by two routes. The labels and selected list items are
 * appended straight to a string, while the price matrix, the calculation steps and the field list
 * are nlohmann trees that are dumped to text. AnswerOrderLine ties these together: it reads the
 * line, settles every refusal, calculates, and only then writes the labels and the requested
 * extras into one object. An error leaves early as an object of its own, so it never shares one
 * with labels.
 */
#include "order_io/answer.h"

#include "data/cp1250.h"
#include "order_io/json_string.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/no_price_reason.h"
#include "pricing/price_matrix.h"
#include "pricing/wording.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace {

using Json = nlohmann::json;
// Keeps the fields of the price matrix in the order a reader expects them.
using OrderedJson = nlohmann::ordered_json;

void appendJsonString(std::string &out, std::string_view text)
{
    out += JsonString(text);
}

// Appends one member to an object still being written. The name goes out unescaped, so it must
// hold nothing that JSON would escape; a null `text` gives the literal null, while an empty string
// gives "".
void appendNamed(std::string &out, std::string_view name, const std::string *text)
{
    // The opening brace alone makes the size 1, so the first member gets no comma and each later
    // one does.
    if (out.size() > 1)
        out += ", ";
    out += '"';
    out += name;
    out += "\": ";
    if (text)
        appendJsonString(out, *text);
    else
        out += "null";
}

// Every label in the window's words, then the selected list items, then a reason where the
// window shows the error mark without a message. Left open for the extras.
std::string priceAnswer(const OrderResult &result, const OrderInputs &order)
{
    std::string answer = "{";
    for (const OrderResult::LabelEntry &label : OrderResult::labelEntries())
        appendNamed(answer, label.name, label.written(result));
    // The lists hold their text in CP1250, so it is converted before it joins the UTF-8 answer. A
    // negative index means that nothing is selected and is written as null, whatever the text
    // holds.
    for (const OrderInputs::ListEntry &entry : OrderInputs::listEntries()) {
        const ListInput &list = order.*entry.member;
        const std::string item = Cp1250ToUtf8(list.text);
        appendNamed(answer, entry.name, list.index >= 0 ? &item : nullptr);
    }
    const NoPriceReasonText *reason = FindNoPriceReasonText(result.noPriceReason);
    if (reason && result.Info.empty()) {
        const std::string english(reason->english);
        appendNamed(answer, "reason", &english);
    }
    return answer;
}

OrderedJson priceMatrixJson(const OrderInputs &order, const PriceDataSet &prices,
    std::optional<std::chrono::year_month_day> today)
{
    PriceMatrix matrix = BuildPriceMatrix(order, prices, today);
    // Works on the matrix just built, so it has to follow BuildPriceMatrix; the hints read below
    // from matrix.cheaper point into its rows and columns by index.
    FindCheaperCounts(matrix, order, prices);
    OrderedJson terms = OrderedJson::array();
    for (const PriceMatrixColumn &column : matrix.columns)
        terms.push_back(column.name);
    OrderedJson rows = OrderedJson::array();
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        OrderedJson cells = OrderedJson::array();
        for (const PriceMatrixCell &cell : matrix.cells[row]) {
            // A cell without a price still gets an object, with its reason, so that positions in
            // "Ceny" keep matching those in "Terminy".
            if (cell.possible)
                cells.push_back({{"CenaCelkem", cell.total}, {"CenaZaKus", cell.perPiece}});
            else
                cells.push_back({{"Chyba", cell.reason}});
        }
        rows.push_back({{"Pocet", matrix.rows[row].shown}, {"Zadano", matrix.rows[row].typed},
            {"Ceny", cells}});
    }
    OrderedJson cheaper = OrderedJson::array();
    for (const CheaperCount &hint : matrix.cheaper) {
        cheaper.push_back({{"Pocet", matrix.rows[static_cast<std::size_t>(hint.row)].shown},
            {"Termin", matrix.columns[static_cast<std::size_t>(hint.column)].name},
            {"LevnejsiPocet", hint.count}, {"CenaCelkem", hint.total}, {"Text", hint.text}});
    }
    // nlohmann reads a brace list as an object when each element is a pair that starts with a
    // string; the ordered type then keeps the keys as listed here.
    OrderedJson table = {{"Terminy", terms}, {"Radky", rows}, {"Levneji", cheaper}};
    if (today) {
        OrderedJson dispatch = OrderedJson::array();
        for (const PriceMatrixColumn &column : matrix.columns) {
            // The null holds the column's place, so this array can be read by the same index as
            // "Terminy".
            if (column.dispatch)
                dispatch.push_back(CzechDate(*column.dispatch));
            else
                dispatch.push_back(nullptr);
        }
        table["Expedice"] = dispatch;
    }
    return table;
}

// Texts of the price list that are not valid UTF-8 show as U+FFFD rather than end the answer.
std::string dumped(const OrderedJson &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

OrderedJson stepsJson(const CalculationTrace &steps)
{
    OrderedJson array = OrderedJson::array();
    for (const CalculationStep &step : steps) {
        OrderedJson object = OrderedJson::object();
        // Leaves out a key whose text is empty; "read" and "after" bypass it because an empty
        // value there can carry meaning.
        const auto put = [&](const char *key, const std::string &text) {
            if (!text.empty())
                object[key] = text;
        };
        put("field", step.field);
        put("text", step.text);
        put("table", step.table);
        put("row", step.row);
        put("column", step.column);
        // An empty cell is read as much as a full one.
        if (!step.read.empty() || !step.table.empty())
            object["read"] = step.read;
        object["after"] = step.after;
        array.push_back(std::move(object));
    }
    return array;
}

} // namespace

std::string CalculationStepsJson(const CalculationTrace &steps)
{
    return dumped(stepsJson(steps));
}

std::string ErrorAnswer(std::string_view message)
{
    std::string answer = "{\"error\": ";
    appendJsonString(answer, message);
    answer += '}';
    return answer;
}

std::string PriceMatrixJson(const OrderInputs &order, const PriceDataSet &prices,
    std::optional<std::chrono::year_month_day> today)
{
    return dumped(priceMatrixJson(order, prices, today));
}

// Describes the fields from the same entry tables that the reader and priceAnswer go through, so a
// new entry shows up here without a change. Unlike the other functions here, it ends its text with
// a line break.
std::string OrderFieldsJson()
{
    using Fields = nlohmann::ordered_json;
    Fields order = Fields::array();
    const auto kind = [](OrderInputs::TextKind textKind) {
        return textKind == OrderInputs::TextKind::Spin ? "spin" : "text";
    };
    for (const auto &entry : OrderInputs::textEntries())
        order.push_back({{"name", entry.name}, {"kind", kind(entry.kind)}});
    for (const auto &group : OrderInputs::radioGroups()) {
        Fields choices = Fields::array();
        for (const auto &choice : group.choices)
            choices.push_back(choice.name);
        order.push_back({{"name", group.name}, {"kind", "radio"}, {"choices", choices}});
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        order.push_back({{"name", entry.name}, {"kind", "check"}});
    for (const auto &entry : OrderInputs::listEntries())
        order.push_back({{"name", entry.name}, {"kind", "list"}});

    // The names come in the order priceAnswer writes them: labels first, then lists. "reason" and
    // the extras are not among them.
    Fields answer = Fields::array();
    for (const auto &label : OrderResult::labelEntries())
        answer.push_back(label.name);
    for (const auto &entry : OrderInputs::listEntries())
        answer.push_back(entry.name);
    return Fields{{"order", order}, {"answer", answer}}.dump() + '\n';
}

// Adds the brace that priceAnswer leaves open.
std::string LabelsAnswer(const OrderResult &result, const OrderInputs &order)
{
    return priceAnswer(result, order) + '}';
}

std::string AnswerOrderLine(
    std::string_view text, const PriceDataSet &prices, const AnswerExtras &extras)
{
    const OrderFromLine read = ReadOrderLine(text, prices);
    if (!read.order)
        return ErrorAnswer(read.error);
    const OrderInputs &order = *read.order;
    // A copy, since the extras are const and the date belongs to this answer alone. The day is
    // asked for once, after the line has been read, so the quote and the price matrix share it
    // even if midnight passes in between.
    QuoteContext context = extras.context;
    if (extras.today)
        context.date = extras.today();
    // A quote or a price matrix from a list that is not whole, or a quote for nothing, is no
    // answer at all: the error says why.
    if (extras.quote || extras.priceMatrix) {
        // Comes before any pricing, and applies to the two extras only: plain labels are still
        // answered from a list that is not whole.
        const std::string refusal = PriceListRefusal(context);
        if (!refusal.empty())
            return ErrorAnswer(refusal);
    }
    std::string quote;
    if (extras.quote) {
        const Quote built = BuildQuote(order, prices, context);
        if (!built.refusal.empty())
            return ErrorAnswer(built.refusal);
        quote = built.plain;
    }
    CalculationTrace steps;
    // Steps are collected only when "Rozpis" is wanted; otherwise the calculation gets a null
    // trace.
    const OrderResult result = Calculate(order, prices, extras.explain ? &steps : nullptr);
    std::string answer = priceAnswer(result, order);
    // The object is still open here, so each extra brings its own leading comma. The quote becomes
    // a JSON string through dumped, which also replaces invalid UTF-8.
    if (extras.quote)
        answer += ", \"Kalkulace\": " + dumped(quote);
    if (extras.priceMatrix)
        answer += ", \"CenyPodlePoctu\": " + PriceMatrixJson(order, prices, context.date);
    // The steps are moved out, so nothing after this may read them.
    if (extras.explain)
        answer += ", \"Rozpis\": " + CalculationStepsJson(ExplainedSteps(std::move(steps), result));
    answer += '}';
    return answer;
}
