// The page's narrow door into the core. The page hands over the price list's bytes, asks for the
// lists of a board type and prices its form through the batch calculator's own order line, so
// the page and tessaroquint-quote cannot disagree. Texts cross as UTF-8; an answer stays valid
// until the next call.

#include "Editace/Editace.h"
#include "Editace/extended.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/answer.h"
#include "order_io/json_string.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/firm_contact.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"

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

// The layout fields of scoring (DrazkaX, DrazkaY) keep to these, as the window's spin fields do.
constexpr long long SpinMinimum = 1;
constexpr long long SpinMaximum = 500;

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
    return {BuildFirmContact(), LocalDate(now), priceListIdentity()};
}

int findItem(const std::vector<std::string> &items, const char *selectedUtf8)
{
    const std::optional<std::string> selected = Utf8ToCp1250(selectedUtf8);
    return selected ? FindItemIgnoringCase(items, *selected) : -1;
}

void appendList(std::string &out, const std::vector<std::string> &items, int index)
{
    out += "{\"items\": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, Cp1250ToUtf8(items[i]));
    }
    out += "], \"index\": ";
    out += std::to_string(index);
    out += '}';
}

} // namespace

extern "C" {

// Reads the price list from `size` bytes at `data`, last changed at `modifiedSeconds` (Unix time,
// as the server says): {} when it was read whole, {"warning": text}
// when it lacks lines (it is used all the same, as the window does), {"error": text} when the
// reader failed. A failed read leaves the list empty, as before any file was read, so that no
// price on the page comes from a half-read list. Texts are the ones the programs show.
EMSCRIPTEN_KEEPALIVE const char *loadPriceList(const char *data, int size, double modifiedSeconds)
{
    std::string &out = answer();
    PriceDataSet prices;
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    try {
        const DataFileLoadReport report = LoadPriceDataFromBytes(prices, bytes);
        priceList() = std::move(prices);
        priceListIdentity() = PriceListIdentity{DataFileName,
            std::chrono::sys_seconds(std::chrono::seconds(
                static_cast<long long>(std::isfinite(modifiedSeconds) ? modifiedSeconds : 0))),
            Sha256Hex(bytes).substr(0, 12)};
        out = "{";
        if (!report.isComplete()) {
            out += "\"warning\": ";
            appendJsonString(out, IncompleteDataFileText(DataFileName, report));
        }
        out += '}';
    } catch (const std::exception &error) {
        priceList() = PriceDataSet();
        priceListIdentity().reset();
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
    const PriceDataSet &prices = priceList();
    const std::vector<std::string> materials =
        FillListFromTable(doubleSided ? prices.MaterialyO : prices.MaterialyJ);
    const std::vector<std::string> terms = FillListFromTable(doubleSided ? prices.ExO : prices.ExJ);

    int materialIndex = findItem(materials, material);
    if (materialIndex < 0)
        materialIndex = DefaultMaterialPosition(
            doubleSided ? prices.IndexO : prices.IndexJ, static_cast<int>(materials.size()));
    int termIndex = findItem(terms, term);
    if (termIndex < 0)
        termIndex = static_cast<int>(terms.size()) - 1;

    std::string &out = answer();
    out = "{\"Material\": ";
    appendList(out, materials, materialIndex);
    out += ", \"Termin\": ";
    appendList(out, terms, termIndex);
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
EMSCRIPTEN_KEEPALIVE const char *quoteOrder(const char *orderLine)
{
    answer() = AnswerOrderLine(orderLine, priceList());
    return answer().c_str();
}

// The quote of the order line as the window copies and mails it: {"priced": bool, "plain": text,
// "html": document, "mail": mailto link, "wholeQuote": whether the link holds the whole quote},
// or {"error": text} for a line the batch calculator refuses.
EMSCRIPTEN_KEEPALIVE const char *quoteText(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    if (!read.order)
        return errorAnswer(read.error);
    const QuoteContext context = quoteContext();
    const Quote quote = BuildQuote(*read.order, prices, context);
    const InquiryMail mail = BuildInquiryMail(context.firm.email, quote.plain);

    std::string &out = answer();
    out = "{\"priced\": ";
    out += quote.priced ? "true" : "false";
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

// Prices by quantity and term for the order line, with the larger counts that cost less, as the
// batch calculator's "CenyPodlePoctu" holds them; or {"error": text}.
EMSCRIPTEN_KEEPALIVE const char *priceTable(const char *orderLine)
{
    const PriceDataSet &prices = priceList();
    const OrderFromLine read = ReadOrderLine(orderLine, prices);
    answer() = read.order ? PriceTableJson(*read.order, prices) : ErrorAnswer(read.error);
    return answer().c_str();
}

// The text a layout field holds once it is left: a whole number outside 1 to 500 becomes the
// nearer limit; any other text stays as typed.
EMSCRIPTEN_KEEPALIVE const char *spinFieldLeft(const char *text)
{
    const std::optional<std::int32_t> number = Editace::ParseWholeNumber(text);
    if (number && (*number < SpinMinimum || *number > SpinMaximum))
        answer() = std::to_string(std::clamp<long long>(*number, SpinMinimum, SpinMaximum));
    else
        answer() = text;
    return answer().c_str();
}

// The text after the up or down button or key: the value as the calculation reads it plus
// `steps`, brought within 1 to 500.
EMSCRIPTEN_KEEPALIVE const char *spinFieldStepped(const char *text, int steps)
{
    const long long next = static_cast<long long>(SpinFieldValue(text)) + steps;
    answer() = std::to_string(std::clamp(next, SpinMinimum, SpinMaximum));
    return answer().c_str();
}

} // extern "C"
