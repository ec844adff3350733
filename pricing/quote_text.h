#pragma once

// The quote of one order as a business document: the firm, its number, date and validity, the
// price list, every input in words, the priced rows adding up to the total with and without VAT,
// and the latest dispatch date, as plain text and as HTML. Copying, printing, the PDF, the inquiry
// mail, the web page and the batch calculator all use this one text; how it reaches the user is
// theirs. A quote is never given from a price list that is not whole, nor for nothing.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "data/price_list_identity.h"
#include "pricing/firm_contact.h"
#include "pricing/order.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Days a quote's prices hold, from the day of the quote; a build setting.
int DefaultQuoteValidityDays();

struct QuoteContext
{
    FirmContact firm;
    std::chrono::year_month_day date; // today: the quote's date and the start of its dates
    std::optional<PriceListIdentity> priceList; // nullopt: the data file could not be read
    // The data file as messages name it (UTF-8); the identity's file name when empty.
    std::string priceListPath;
    // Complete lines of the loaded price list; fewer than DataFileLineCount: it is not whole.
    int priceListLines = DataFileLineCount;
    int validityDays = DefaultQuoteValidityDays();
    bool letterhead = true; // the firm's lines at the top; the inquiry mail leaves them out
};

// Why no quote and no price matrix may come from this price list, in Czech naming the file;
// empty when they may.
std::string PriceListRefusal(const QuoteContext &context);

struct Quote
{
    bool priced = false; // false when the order cannot be made as given
    std::string noPrice; // why, in the customer's words, when it cannot
    // Why no quote is given at all (a price list that is not whole, a total of nothing, a board
    // without size, no pieces); the texts are then empty.
    std::string refusal;
    // "20270105-3f9a1c0b5e27d8a4": the same order on the same list and day gets the same number.
    std::string number;
    std::chrono::year_month_day validUntil;
    std::optional<std::chrono::year_month_day> dispatch; // nullopt: the term names no duration
    std::string plain; // UTF-8, LF line ends, ending with a line break
    std::string html; // a whole UTF-8 HTML document for office programs and printing
};

// Calculates the order afresh, so a quote never carries figures of an earlier run.
Quote BuildQuote(
    const OrderInputs &inputs, const PriceDataSet &prices, const QuoteContext &context);

// The figures of a quote without its texts, cheap enough for every keystroke: a summary beside
// the form. Empty where the quote would be refused or the order has no price.
struct QuoteSummary
{
    std::string refusal; // as Quote::refusal
    bool priced = false;
    std::string noPrice; // why the order has no price, when it has none
    // As the quote writes them ("9 127,00 Kč"): the total with and without VAT, the VAT of all
    // rates, and the total divided by the count.
    std::string total;
    std::string net;
    std::string vat;
    std::string perPiece;
    std::optional<std::chrono::year_month_day> dispatch;
};

// `result` is the calculation of `inputs` on `prices`.
QuoteSummary SummarizeQuote(const OrderInputs &inputs, const OrderResult &result,
    const PriceDataSet &prices, const QuoteContext &context);

// Why a piece count so small that the total divided by it overflows gets no price per piece.
inline constexpr const char *TinyCountRefusal =
    "Počet kusů je tak malý, že cenu za kus nelze spočítat. Kalkulaci lze vystavit jen pro "
    "skutečný počet kusů.";

// The quote number alone: the date, a hyphen and the first QuoteNumberHexDigits hex digits of a
// SHA-256 over every input and the price list's hash.
inline constexpr std::size_t QuoteNumberHexDigits = 16;
std::string QuoteNumber(const OrderInputs &inputs, const QuoteContext &context);

// Why an order has no price, in the customer's words: the status message where the run wrote one,
// else the reason the run gave.
std::string NoPriceExplanation(const OrderResult &result);

// Mail programs cut longer links.
inline constexpr std::size_t MailLinkLimit = 2000;

// "Poptávka DPS 10 × 8 cm, 12 ks, Zrychlený 7 dnů".
std::string InquirySubject(const OrderInputs &order);

struct InquiryMail
{
    std::string link; // shorter than MailLinkLimit
    bool wholeQuote = false; // false: the body only asks the user to paste the quote
};

// A mailto: link to `address` with the inquiry subject and a body for the firm's inbox: a
// greeting with the request (for the quote's prices, or, where `noPrice` says why the order has
// none, for the firm's answer), blank lines for the customer's name, company and phone, a request
// to attach the board data, the quote (built without the letterhead) and the order as a saved-order
// line, percent- encoded UTF-8 with CR LF line breaks. A quote too long for the link is replaced by
// a note saying that it is on the clipboard; the caller puts it there.
InquiryMail BuildInquiryMail(std::string_view address, const OrderInputs &order,
    std::string_view noPrice, std::string_view quote, std::string_view orderLine);
