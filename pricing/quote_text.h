#pragma once

// The quote of one order: the firm, the date, the price list, every input in words and every
// figure of a fresh calculation run, as plain text and as HTML. Copying, printing, the PDF, the
// inquiry mail and the batch calculator all use this one text; how it reaches the user is theirs.

#include "data/price_data_set.h"
#include "data/price_list_identity.h"
#include "pricing/firm_contact.h"
#include "pricing/order.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct QuoteContext
{
    FirmContact firm;
    std::chrono::year_month_day date;
    std::optional<PriceListIdentity> priceList; // nullopt: the data file could not be read
};

struct Quote
{
    bool priced = false; // false when the order cannot be made as given
    std::string plain; // UTF-8, LF line ends, ending with a line break
    std::string html; // a whole UTF-8 HTML document for office programs and printing
};

// Calculates the order afresh, so a quote never carries figures of an earlier run.
Quote BuildQuote(
    const OrderInputs &inputs, const PriceDataSet &prices, const QuoteContext &context);

// Why an order has no price, in the customer's words: the status message where the run wrote one,
// else the reason the run gave.
std::string NoPriceExplanation(const OrderResult &result);

// "5. 1. 2027", as dates are written in Czech.
std::string CzechDate(std::chrono::year_month_day date);

// A typed number as the calculation reads it, written with a decimal comma and no trailing zeros:
// "10.50" gives "10,5", "abc" gives "0".
std::string TypedNumber(std::string_view text);

inline constexpr std::string_view InquirySubject = "Plošný spoj";
// Mail programs cut longer links.
inline constexpr std::size_t MailLinkLimit = 2000;

struct InquiryMail
{
    std::string link; // shorter than MailLinkLimit
    bool wholeQuote = false; // false: the body only asks the user to paste the quote
};

// A mailto: link to `address` with the inquiry subject and the quote as its body, percent-encoded
// UTF-8 with CR LF line breaks. A quote too long for the link is replaced by a note saying that it
// is on the clipboard; the caller puts it there.
InquiryMail BuildInquiryMail(std::string_view address, std::string_view quote);

// Every byte but the unreserved characters of URIs as %XX.
std::string PercentEncode(std::string_view text);
