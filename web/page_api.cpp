// The page's narrow door into the core. The page hands over the price list's bytes, asks for the
// lists of a board type and prices its form through the batch calculator's own order line, so
// the page and tessaroquint-quote cannot disagree. Texts cross as UTF-8; an answer stays valid
// until the next call.

#include "Editace/Editace.h"
#include "Editace/extended.h"
#include "board_data/apply_suggestions.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/answer.h"
#include "order_io/json_string.h"
#include "order_io/order_line.h"
#include "order_io/order_link.h"
#include "pricing/calculation.h"
#include "pricing/firm_contact.h"
#include "pricing/help_texts.h"
#include "pricing/layout_field.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// long double is binary128 here; only the software type gives the desktop's prices.
static_assert(std::is_same_v<Editace::Extended, Editace::SoftExtended>);

namespace {

// The page prices against one price list for its whole life.
PriceDataSet &priceList()
{
    static PriceDataSet prices;
    return prices;
}

// Which file the prices came from, for the quote; none while no price list could be read.
std::optional<PriceListIdentity> &priceListIdentity()
{
    static std::optional<PriceListIdentity> identity;
    return identity;
}

// Complete lines of the file the prices came from; fewer than the file's lines give no quote.
int &priceListLines()
{
    static int lines = 0;
    return lines;
}

std::string &answer()
{
    static std::string text;
    return text;
}

void appendJsonString(std::string &out, std::string_view text)
{
    out += JsonString(text);
}

void appendNamedString(std::string &out, std::string_view name, std::string_view text)
{
    appendJsonString(out, name);
    out += ": ";
    appendJsonString(out, text);
}

const char *errorAnswer(const std::string &error)
{
    answer() = ErrorAnswer(error);
    return answer().c_str();
}

// The firm, today's date where the browser is, and the price list, as the quote names them.
QuoteContext quoteContext()
{
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    QuoteContext context;
    context.firm = BuildFirmContact();
    context.date = LocalDate(now);
    context.priceList = priceListIdentity();
    context.priceListPath = DataFileName;
    context.priceListLines = priceListLines();
    return context;
}

void appendList(std::string &out, const BoardList &list)
{
    out += "{\"items\": [";
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, Cp1250ToUtf8(list.items[i]));
    }
    out += "], \"index\": ";
    out += std::to_string(list.selected);
    out += '}';
}

} // namespace

extern "C" {

// Reads the price list from `size` bytes at `data`, last changed at `modifiedSeconds` (Unix time,
// as the server says): {"date": "5. 1. 2027"} when it was read whole, with its date as the quote
// names it, {"warning": text} when it lacks lines,
// {"error": text} when the reader failed. A list that lacks lines or failed is dropped, leaving
// the list empty as before any file was read, so that no price on the page comes from a
// half-read list. Texts are the ones the programs show.
EMSCRIPTEN_KEEPALIVE const char *loadPriceList(const char *data, int size, double modifiedSeconds)
{
    std::string &out = answer();
    PriceDataSet prices;
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    try {
        const DataFileLoadReport report = LoadPriceDataFromBytes(prices, bytes);
        priceList() = std::move(prices);
        priceListLines() = report.completeLines;
        priceListIdentity() = PriceListIdentity{DataFileName,
            std::chrono::sys_seconds(std::chrono::seconds(
                static_cast<long long>(std::isfinite(modifiedSeconds) ? modifiedSeconds : 0))),
            PriceListHash(priceList())};
        out = "{";
        if (!report.isComplete()) {
            out += "\"warning\": ";
            appendJsonString(out, IncompleteDataFileText(DataFileName, report));
            priceList() = PriceDataSet();
            priceListIdentity().reset();
            priceListLines() = 0;
        } else {
            appendNamedString(out, "date", CzechDate(LocalDate(priceListIdentity()->modified)));
        }
        out += '}';
    } catch (const std::exception &error) {
        priceList() = PriceDataSet();
        priceListIdentity().reset();
        priceListLines() = 0;
        out = "{\"error\": ";
        appendJsonString(out, error.what());
        out += '}';
    }
    return out.c_str();
}

// The material and term lists of a board type (0 single-sided, 1 double-sided) as its button
// fills them: the items, and the selection that keeps `material` and `term` (the items selected
// before, UTF-8) where the new list holds them regardless of letter case; otherwise the default
// material and the standard term. {"Material": {"items": [...], "index": n}, "Termin": {...}}
EMSCRIPTEN_KEEPALIVE const char *boardLists(int doubleSided, const char *material, const char *term)
{
    const std::optional<std::string> previousMaterial = Utf8ToCp1250(material);
    const std::optional<std::string> previousTerm = Utf8ToCp1250(term);
    std::string &out = answer();
    out = "{\"Material\": ";
    appendList(out, BoardMaterials(priceList(), doubleSided != 0, previousMaterial.value_or("")));
    out += ", \"Termin\": ";
    appendList(out, BoardTerms(priceList(), doubleSided != 0, previousTerm.value_or("")));
    out += '}';
    return out.c_str();
}

// The fields of an order and of an answer, as tessaroquint-quote --fields prints them.
EMSCRIPTEN_KEEPALIVE const char *orderFields()
{
    answer() = OrderFieldsJson();
    return answer().c_str();
}

// The answer of tessaroquint-quote to one order line (the form's state as a JSON object).
EMSCRIPTEN_KEEPALIVE const char *answerOrder(const char *orderLine)
{
    answer() = AnswerOrderLine(orderLine, priceList());
    return answer().c_str();
}

// The steps of the order line's calculation, as the batch calculator's --explain gives them:
// {"Nazvy": {field: Czech name of the figure, ...}, "Rozpis": [steps]}, or {"error": text}.
EMSCRIPTEN_KEEPALIVE const char *explainOrder(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    std::string &out = answer();
    out = "{\"Nazvy\": {";
    for (const auto &[field, name] : CalculationFigures) {
        if (out.back() != '{')
            out += ", ";
        appendNamedString(out, field, name);
    }
    out += "}, \"Rozpis\": ";
    out += CalculationStepsJson(ExplainCalculation(*read.order, prices));
    out += '}';
    return out.c_str();
}

// The quote of the order line as the window copies and mails it: {"priced": bool, "plain": text,
// "html": document, "mail": mailto link, "wholeQuote": whether the link holds the whole quote},
// or {"error": text} for a line the batch calculator refuses and a quote that may not be given
// (a price list that is not whole, a total of nothing).
EMSCRIPTEN_KEEPALIVE const char *quoteText(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    QuoteContext context = quoteContext();
    const Quote quote = BuildQuote(*read.order, prices, context);
    if (!quote.refusal.empty())
        return errorAnswer(quote.refusal);
    // The firm's inbox needs no letterhead of its own firm.
    context.letterhead = false;
    const InquiryMail mail = BuildInquiryMail(context.firm.email, *read.order, quote.noPrice,
        BuildQuote(*read.order, prices, context).plain, WriteOrderLine(*read.order, prices));

    std::string &out = answer();
    out = "{\"priced\": ";
    out += quote.priced ? "true" : "false";
    out += ", ";
    appendNamedString(out, "noPrice", quote.noPrice);
    out += ", ";
    appendNamedString(out, "plain", quote.plain);
    out += ", ";
    appendNamedString(out, "html", quote.html);
    out += ", ";
    appendNamedString(out, "mail", mail.link);
    out += ", \"wholeQuote\": ";
    out += mail.wholeQuote ? "true" : "false";
    out += '}';
    return out.c_str();
}

// The answer of tessaroquint-quote to the order line with the figures of the page's summary,
// from one calculation: {"labels": the answer, "summary": {"total", "net", "vat", "perPiece":
// money texts, "dispatch": "5. 1. 2027" or ""} or {"refused": why no quote may be given, "" for
// an order without a price}}; or {"error": text} for a line the batch calculator refuses.
EMSCRIPTEN_KEEPALIVE const char *priceOrder(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    const OrderResult result = Calculate(*read.order, prices);
    const QuoteSummary summary = SummarizeQuote(*read.order, result, prices, quoteContext());
    std::string &out = answer();
    out = "{\"labels\": ";
    out += LabelsAnswer(result, *read.order);
    out += ", \"summary\": {";
    if (!summary.refusal.empty() || !summary.priced) {
        appendNamedString(
            out, "refused", summary.refusal.empty() ? summary.noPrice : summary.refusal);
    } else {
        appendNamedString(out, "total", summary.total);
        out += ", ";
        appendNamedString(out, "net", summary.net);
        out += ", ";
        appendNamedString(out, "vat", summary.vat);
        out += ", ";
        appendNamedString(out, "perPiece", summary.perPiece);
        out += ", ";
        appendNamedString(
            out, "dispatch", summary.dispatch ? CzechDate(*summary.dispatch) : std::string());
    }
    out += "}}";
    return out.c_str();
}

// The explanations of the inputs, {control name: text}, as the window's tooltips give them.
EMSCRIPTEN_KEEPALIVE const char *helpTexts()
{
    std::string &out = answer();
    out = "{";
    for (const HelpText &help : HelpTexts()) {
        if (out.size() > 1)
            out += ", ";
        appendNamedString(out, help.control, help.text);
    }
    out += '}';
    return out.c_str();
}

// Prices by quantity and term for the order line, with the larger counts that cost less, as the
// batch calculator's "CenyPodlePoctu" holds them; or {"error": text}.
EMSCRIPTEN_KEEPALIVE const char *priceMatrix(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    const QuoteContext context = quoteContext();
    const std::string refusal = PriceListRefusal(context);
    if (!refusal.empty())
        return errorAnswer(refusal);
    answer() = PriceMatrixJson(*read.order, prices, context.date);
    return answer().c_str();
}

// The order line (the form as answerOrder takes it) as the saved-order file holds it and as the
// page's address does: {"saved": the file's text, "fragment": "zakazka=..."}, or {"error": text}.
EMSCRIPTEN_KEEPALIVE const char *savedOrder(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    std::string &out = answer();
    out = "{";
    appendNamedString(out, "saved", WriteOrderLine(*read.order, prices));
    out += ", ";
    appendNamedString(out, "fragment", OrderFragment(*read.order, prices));
    out += '}';
    return out.c_str();
}

// The order line with the board data's values entered by the rule the window follows, as the
// saved-order file holds it: {"saved": text}, or {"error": text} for a line the batch calculator
// refuses. `values` holds one field a line, its name and value apart by a tab: a text field's
// text, a radio button's name, "true" or "false" (the reader's values hold neither character).
EMSCRIPTEN_KEEPALIVE const char *applyBoardFields(const char *orderLine, const char *values)
{
    const PriceDataSet &prices = priceList();
    OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    std::vector<BoardData::SuggestedField> fields;
    for (std::string_view rest = values; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            fields.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    BoardData::ApplySuggestions(*read.order, fields, prices);
    std::string &out = answer();
    out = "{";
    appendNamedString(out, "saved", WriteOrderLine(*read.order, prices));
    out += '}';
    return out.c_str();
}

// Reads `size` bytes at `data`, a saved order's file or (`isFragment`) the address's fragment
// without '#', as the window opens a saved order: {"order": {field: value}}, the form's state with
// texts as typed, each radio group by its selected button, the check boxes, and the lists by
// position; or {"error": what is wrong in Czech, "field": the field at fault or ""}.
EMSCRIPTEN_KEEPALIVE const char *readSavedOrder(const char *data, int size, int isFragment)
{
    const std::string_view text(data, static_cast<std::size_t>(size));
    const OrderFromLine read =
        isFragment ? ReadOrderFragment(text, priceList()) : ReadSavedOrder(text, priceList());
    std::string &out = answer();
    if (!read.order) {
        out = "{";
        appendNamedString(out, "error", read.error);
        out += ", ";
        appendNamedString(out, "field", read.field);
        out += '}';
        return out.c_str();
    }
    const OrderInputs &order = *read.order;
    out = "{\"order\": {";
    const auto field = [&out](std::string_view name, const std::string &value) {
        if (out.back() != '{')
            out += ", ";
        appendJsonString(out, name);
        out += ": ";
        out += value;
    };
    for (const auto &entry : OrderInputs::textEntries())
        field(entry.name, JsonString(order.*entry.member));
    for (const auto &group : OrderInputs::radioGroups()) {
        if (const OrderInputs::Choice *choice = order.selected(group))
            field(group.name, JsonString(choice->name));
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        field(entry.name, order.*entry.member ? "true" : "false");
    for (const auto &entry : OrderInputs::listEntries())
        field(entry.name, std::to_string((order.*entry.member).index));
    out += "}}";
    return out.c_str();
}

// The limits of an order that the window keeps too: {"field": the characters a text field holds,
// "file": the bytes of a saved-order file, "fragment": the characters of a link's fragment}.
EMSCRIPTEN_KEEPALIVE const char *orderLimits()
{
    std::string &out = answer();
    out = "{\"field\": " + std::to_string(MaxFieldLength);
    out += ", \"file\": " + std::to_string(SavedOrderSizeLimit);
    out += ", \"fragment\": " + std::to_string(MaxOrderFragmentLength) + "}";
    return out.c_str();
}

// "true" when typing `text` (UTF-8) into a layout field is let through, as the window's spin field
// lets keys through; "false" otherwise. Every character the rule accepts is ASCII, so any byte of
// a longer character is refused as it stands.
EMSCRIPTEN_KEEPALIVE const char *layoutFieldAccepts(const char *text)
{
    const std::string_view typed(text);
    const bool accepted = std::all_of(typed.begin(), typed.end(),
        [](char c) { return LayoutFieldAccepts(static_cast<unsigned char>(c)); });
    answer() = accepted ? "true" : "false";
    return answer().c_str();
}

// The text a layout field holds once it is left (LayoutFieldLeft).
EMSCRIPTEN_KEEPALIVE const char *spinFieldLeft(const char *text)
{
    answer() = LayoutFieldLeft(text);
    return answer().c_str();
}

// The text after the up or down button or key (LayoutFieldStepped).
EMSCRIPTEN_KEEPALIVE const char *spinFieldStepped(const char *text, int steps)
{
    answer() = LayoutFieldStepped(text, steps);
    return answer().c_str();
}

} // extern "C"
