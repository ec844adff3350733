/*
 * Checks the plain and HTML quotes, their short summary, the quote number and the inquiry mail
 * link against the calculation they are derived from. Most tests take one order, run Calculate()
 * on it, then build the quote from the same order, price data and a fixed context, and search the
 * text for what the calculation gave. Three outcomes are kept apart: a priced quote, a quote that
 * says why there is no price, and a refusal that leaves both texts empty. Small helpers reverse
 * what the code under test does, turning link escapes back into text and printed amounts back into
 * whole hundredths, so that sums compare exactly.
 */
#include "pricing/quote_text.h"

#include "data/price_data_file.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "pricing/no_price_reason.h"
#include "pricing/wording.h"
#include "tests/pricing/fixture.h"
#include "tests/support/board_orders.h"
#include "tests/support/build_paths.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

// Fixed, so the fixtures do not follow the build's vendor settings or the day of the run. Noon
// UTC keeps the file's date the same in every time zone a test machine is likely to have.
QuoteContext fixedContext()
{
    // The validity period, price list path and line count are left at their defaults, which
    // PriceListRefusal() accepts without a refusal. Tests that need other values change their own
    // copy of the returned context.
    QuoteContext context;
    context.firm = {"Velmorand", "elektronické součástky", "Lipová 1234/17", "602 00 Brno",
        "541 000 000", "info@velmorand.example", "http://www.velmorand.example"};
    context.date = year{2027} / January / 5;
    context.priceList = PriceListIdentity{
        "Tessaroquint.DAT", sys_days{year{2026} / November / 1} + hours{12}, "0123456789ab"};
    return context;
}

// Twelve double-sided 10,5 x 8 cm boards, tinned with mask, machine drilled from design files.
OrderInputs ordinaryOrder()
{
    // X is replaced after the helper has filled the order; the 8 cm of Y come from the helper. The
    // decimal comma is deliberate input: the mail subject must show the size as "10,5 × 8 cm".
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    order.X = "10,5";
    return order;
}

TEST(Quote, TextsMatchTheirFixtures)
{
    const struct
    {
        // The name is also the stem of both fixture files, so renaming a case means renaming its
        // .txt and .html files.
        const char *name;
        OrderInputs order;
        bool priced;
    } cases[] = {
        {"quote_ordinary", ordinaryOrder(), true},
        {"quote_impossible", ImpossibleOrder(DefaultPriceData()), false},
        {"quote_every_option", EveryOptionOrder(DefaultPriceData()), true},
    };
    for (const auto &c : cases) {
        // Puts the case name into the failures reported from inside expectFixture(), which would
        // otherwise not tell which order was being compared.
        SCOPED_TRACE(c.name);
        const Quote quote = BuildQuote(c.order, DefaultPriceData(), fixedContext());
        EXPECT_EQ(quote.priced, c.priced);
        expectFixture(std::string(c.name) + ".txt", quote.plain);
        expectFixture(std::string(c.name) + ".html", quote.html);
    }
}

TEST(Quote, FiguresAreThoseOfTheCalculation)
{
    const OrderInputs order = EveryOptionOrder(DefaultPriceData());
    const OrderResult result = Calculate(order, DefaultPriceData());
    ASSERT_TRUE(result.PocetPredloh.has_value());
    const std::string plain = BuildQuote(order, DefaultPriceData(), fixedContext()).plain;
    // The pointers refer to members of result, which outlives the loop. The calculation writes its
    // amounts with a decimal point, as in "0.00", so each goes through CzechNumber() before it is
    // looked for in the quote.
    for (const std::string *figure : {&result.Cena, &result.CenaPriprava, &result.CenaDigit,
             &result.CenaFilm, &result.CenaCelkem})
        EXPECT_NE(plain.find(CzechNumber(*figure) + " Kč"), std::string::npos) << *figure;
    std::string area = "Plocha: " + result.Plocha + " / ks, celkem " + result.PlochaCelkem + "\n";
    // The replacement runs over the whole line, which works because the fixed words around the two
    // areas hold no full stop. A label with an abbreviation in it would be altered too and no
    // longer match.
    std::replace(area.begin(), area.end(), '.', ',');
    EXPECT_NE(plain.find(area), std::string::npos) << area;
    EXPECT_NE(
        plain.find("Celkem s DPH: " + CzechNumber(result.CenaCelkem) + " Kč\n"), std::string::npos);
}

// The quote is priced from the inputs it is given; a window whose labels still show an earlier
// run cannot lend it figures.
TEST(Quote, ImpossibleOrderCarriesNoFigures)
{
    const OrderInputs order = ImpossibleOrder(DefaultPriceData());
    const Quote quote = BuildQuote(order, DefaultPriceData(), fixedContext());
    EXPECT_FALSE(quote.priced);
    // The expected reason is taken from the calculation's own Info, so the wording can change
    // there without touching this test.
    EXPECT_NE(
        quote.plain.find("nelze vyrobit: " + Calculate(order, DefaultPriceData()).Info + "\n"),
        std::string::npos);
    const QuoteSummary summary = SummarizeQuote(
        order, Calculate(order, DefaultPriceData()), DefaultPriceData(), fixedContext());
    EXPECT_FALSE(summary.priced);
    // An impossible order is not a refused one: the quote is still written, with the reason in
    // place of prices. A refusal is kept for cases where no quote is written at all.
    EXPECT_EQ(summary.refusal, "");
    // The joined text is empty exactly when all four figures are, so one comparison covers them.
    EXPECT_EQ(summary.total + summary.net + summary.vat + summary.perPiece, "");
    for (const char *absent : {"Kč", "Celkem s DPH", "Doporučený počet"}) {
        EXPECT_EQ(quote.plain.find(absent), std::string::npos) << absent;
        EXPECT_EQ(quote.html.find(absent), std::string::npos) << absent;
    }
}

// Where the window shows the error mark without a message, the quote still says why.
TEST(Quote, OrderWithoutPriceOrMessageIsExplained)
{
    const struct
    {
        const char *name;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert to it.
        void (*change)(OrderInputs &);
        OrderResult::NoPriceReason reason;
        std::string_view explanation;
    } cases[] = {
        {"no term", [](OrderInputs &order) { order.Termin.index = -1; },
            OrderResult::NoPriceReason::NoTerm, "Není zvolen termín výroby."},
        {"beyond the range",
            [](OrderInputs &order) {
                // The two sides multiply to 1e6000, beyond the roughly 1.2e4932 that an 80-bit
                // extended number can hold, although each side alone would fit. The fault thus
                // shows up in the area, not in reading the fields.
                order.X = "1e3000";
                order.Y = "1e3000";
            },
            OrderResult::NoPriceReason::OutOfRange,
            "Některý údaj zakázky je mimo rozsah čísel, se kterými výpočet počítá."},
    };
    for (const auto &c : cases) {
        OrderInputs order = ordinaryOrder();
        c.change(order);
        const OrderResult result = Calculate(order, DefaultPriceData());
        // The reason and the empty Info are the premises of the case, so they stop the test if
        // they fail. With a message in Info, the check of the substitute explanation would prove
        // nothing.
        ASSERT_EQ(result.noPriceReason, c.reason) << c.name;
        ASSERT_TRUE(result.Info.empty()) << c.name;
        EXPECT_EQ(NoPriceExplanation(result), c.explanation) << c.name;
        const Quote quote = BuildQuote(order, DefaultPriceData(), fixedContext());
        EXPECT_FALSE(quote.priced) << c.name;
        EXPECT_NE(quote.plain.find(std::string("nelze vyrobit: ") + std::string(c.explanation)),
            std::string::npos)
            << c.name;
    }
}

// Each reason has its English and its Czech words, once; a priced order has none.
TEST(NoPriceReasonTexts, EveryReasonOnceInBothLanguages)
{
    using Reason = OrderResult::NoPriceReason;
    EXPECT_EQ(FindNoPriceReasonText(Reason::None), nullptr);
    // The reasons are listed by hand, so a new enumerator has to be added here before its texts
    // are checked.
    for (const Reason reason : {Reason::OutOfRange, Reason::NoBoardRate, Reason::ScoringLayout,
             Reason::NoTerm, Reason::FirstTermNeedsOwnMasters, Reason::ScoringAtExpressTerm,
             Reason::MillingAtExpressTerm}) {
        // Counting, rather than finding the first match, also catches a reason entered twice,
        // which a lookup would hide.
        const auto count = std::count_if(NoPriceReasonTexts.begin(), NoPriceReasonTexts.end(),
            [reason](const NoPriceReasonText &text) { return text.reason == reason; });
        EXPECT_EQ(count, 1) << static_cast<int>(reason);
        const NoPriceReasonText *text = FindNoPriceReasonText(reason);
        // Has to stop the test, as the next lines dereference the pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->english.empty());
        EXPECT_FALSE(text->czech.empty());
    }
}

TEST(Quote, UnreadablePriceListAndMarkupInDataAreSaidPlainly)
{
    QuoteContext context = fixedContext();
    context.priceList.reset();
    PriceDataSet prices = DefaultPriceData();
    // Row 1 of the table becomes item 0 of the list picked from below, so this cell is the name of
    // the order's material. It holds a tag and an ampersand, two things HTML must escape.
    prices.MaterialyJ.setCell(0, 1, "<b>A&B</b>");
    OrderInputs order = OrderForBoardType(DefaultPriceData(), false);
    order.X = "5";
    order.Y = "5";
    // Picked from the changed table, after the cell is set; otherwise the order would carry the
    // former material name and no markup would reach the quote.
    order.Material = PickFromList(FillListFromTable(prices.MaterialyJ), 0);
    const Quote quote = BuildQuote(order, prices, context);
    EXPECT_NE(quote.plain.find("Ceník: nenačten"), std::string::npos);
    // The plain text must keep the characters as they are, and the HTML must escape them. The last
    // check looks for the raw form, so a page holding both an escaped and an unescaped copy fails
    // as well.
    EXPECT_NE(quote.plain.find("Materiál: <b>A&B</b>\n"), std::string::npos);
    EXPECT_NE(quote.html.find("&lt;b&gt;A&amp;B&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(quote.html.find("<b>A&B"), std::string::npos);
}

std::string percentDecode(std::string_view encoded)
{
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // An escape is decoded only when two characters follow the percent sign: in "%41" i is 0
        // and 2 < 3 holds, giving "A". A cut-off escape at the end is copied as it stands. Letters
        // of several UTF-8 bytes come together again byte by byte.
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            decoded +=
                static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    return decoded;
}

std::string withoutCr(std::string text)
{
    // The mail breaks its lines with CR LF, while the quote and the expected texts use LF alone,
    // so the CRs go before the two are compared.
    std::erase(text, '\r');
    return text;
}

QuoteContext withoutLetterhead()
{
    QuoteContext context = fixedContext();
    context.letterhead = false;
    return context;
}

// Ends without a line break, unlike the line WriteOrderLine() gives; between them the two mail
// tests cover both forms.
const std::string OrderLine = R"({"X": "10,5", "Y": "8", "Pocet": "12"})";

std::string mailBody(const InquiryMail &mail)
{
    // The 6 is the length of "&body=". The link must contain that marker, since the result of the
    // search is used unchecked.
    return withoutCr(percentDecode(mail.link.substr(mail.link.find("&body=") + 6)));
}

TEST(InquiryMail, SubjectAndBodyAreForTheFirmsInbox)
{
    // A quote short enough for the link with the order line.
    const OrderInputs order = ordinaryOrder();
    struct
    {
        std::string plain = "Kalkulace č. 20270105-abcdef\nCelkem s DPH: 5\u00A0006,00 Kč\n";
    } quote;
    const InquiryMail mail =
        BuildInquiryMail("info@velmorand.example", order, "", quote.plain, OrderLine);
    ASSERT_TRUE(mail.wholeQuote) << mail.link.size();
    EXPECT_LT(mail.link.size(), MailLinkLimit);

    const std::string head = "mailto:info@velmorand.example?subject=";
    ASSERT_EQ(mail.link.substr(0, head.size()), head);
    const std::size_t body = mail.link.find("&body=");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(percentDecode(mail.link.substr(head.size(), body - head.size())),
        "Poptávka DPS 10,5 × 8 cm, 12 ks, Standard 12 dnů");
    const std::string encodedBody = mail.link.substr(body + 6);
    // Nothing but unreserved characters and escapes, so no mail program splits it anew.
    EXPECT_EQ(encodedBody.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    const std::string decoded = percentDecode(encodedBody);
    EXPECT_NE(decoded.find("\r\n"), std::string::npos);
    // In properly converted text even an empty line reads CR LF CR LF, so two adjacent LFs would
    // mean that some line break was left without its CR.
    EXPECT_EQ(decoded.find("\n\n"), std::string::npos);

    const std::string text = withoutCr(decoded);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(text.rfind("Dobrý den,\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nJméno: \nFirma: \nTelefon: \n"), std::string::npos) << text;
    EXPECT_NE(text.find("přikládám"), std::string::npos) << text;
    // The quote whole, without the firm's own letterhead, then the order to open.
    EXPECT_NE(text.find(quote.plain), std::string::npos) << text;
    EXPECT_EQ(text.find("Tel/Fax"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lipová"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n" + OrderLine + "\n")) << text;
    // The sender's fields have to come before the quote, where they are seen without scrolling
    // past it.
    EXPECT_LT(text.find("Jméno"), text.find(quote.plain));
}

TEST(InquiryMail, QuoteTooLongForALinkAsksToPasteIt)
{
    // A whole quote and a saved order of the window do not fit together: the quote goes to the
    // clipboard, the order line stays.
    const OrderInputs order = EveryOptionOrder(DefaultPriceData());
    const std::string quote = BuildQuote(order, DefaultPriceData(), withoutLetterhead()).plain;
    // As the window saves it, with its line break, which the mail keeps once.
    const std::string orderLine = WriteOrderLine(order, DefaultPriceData());
    const InquiryMail mail =
        BuildInquiryMail("info@velmorand.example", order, "", quote, orderLine);
    EXPECT_FALSE(mail.wholeQuote);
    EXPECT_LT(mail.link.size(), MailLinkLimit);
    const std::string text = mailBody(mail);
    EXPECT_NE(text.find("schránky"), std::string::npos) << text;
    EXPECT_EQ(text.find("Rozměr"), std::string::npos);
    EXPECT_NE(text.find("Telefon: "), std::string::npos);
    // The saved line already ends with a line break, so nothing is appended to it here. Together
    // with the next check this shows that the mail neither drops that break nor adds a second one.
    EXPECT_TRUE(text.ends_with("\n" + orderLine)) << text;
    EXPECT_FALSE(text.ends_with("\n\n"));
}

TEST(InquiryMail, LinkLimitIsAStrictBound)
{
    // The longest quote that fits leaves the link at 1999 characters; one more byte tips it over.
    const OrderInputs order = ordinaryOrder();
    // Measures everything in the link except the quote: address, subject, greeting and order line.
    const std::size_t empty = BuildInquiryMail("a@b.c", order, "", "", OrderLine).link.size();
    // An "x" needs no escape, so each one lengthens the link by exactly one character, and the
    // filled link comes to empty + (limit - 1 - empty) = limit - 1. The subtraction is unsigned,
    // so the link without a quote must itself be shorter than the limit.
    const std::string fits(MailLinkLimit - 1 - empty, 'x');
    EXPECT_TRUE(BuildInquiryMail("a@b.c", order, "", fits, OrderLine).wholeQuote);
    EXPECT_EQ(BuildInquiryMail("a@b.c", order, "", fits, OrderLine).link.size(), MailLinkLimit - 1);
    EXPECT_FALSE(BuildInquiryMail("a@b.c", order, "", fits + "x", OrderLine).wholeQuote);
}

TEST(InquiryMail, SubjectNamesTheOrder)
{
    OrderInputs order = ordinaryOrder();
    order.X = "10";
    order.Termin = PickFromList(FillListFromTable(DefaultPriceData().ExO), 2);
    EXPECT_EQ(InquirySubject(order), "Poptávka DPS 10 × 8 cm, 12 ks, Zrychlený 7 dnů");
    // Only the index is cleared; the text of the earlier choice is still in the field. The subject
    // must go by the index, or it would name a term that is no longer chosen.
    order.Termin.index = -1;
    EXPECT_EQ(InquirySubject(order), "Poptávka DPS 10 × 8 cm, 12 ks");
}

// "9 127,00 Kč" back to a number, to add up what the quote shows.
long long hundredths(std::string text)
{
    // Collects the digits and drops the comma, so "9 127,00 Kč" becomes 912700. This relies on two
    // decimals being printed: "12,5" would give 125, not 1250. Text without any digit makes stoll
    // throw.
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The no-break space between thousands takes two bytes in UTF-8. The extra step here and
        // the loop's own skip both; the ordinary space before "Kč" is not skipped and ends the
        // number.
        if (text.compare(i, 2, "\u00A0") == 0) {
            ++i;
            continue;
        }
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == '-')
            digits += text[i];
        else if (text[i] == ',')
            continue;
        else
            break;
    }
    return std::stoll(digits);
}

// The amount a line "Label: ... = 1 234,00 Kč" or "Label: 1 234,00 Kč" of the priced rows ends
// with; 0 when there is no such row.
long long amountOf(const std::string &plain, const std::string &label)
{
    // Searching from the heading of the priced rows keeps the same label elsewhere above it from
    // being taken for the row.
    const std::size_t rows = plain.find("\nPoložky (ceny s DPH):\n");
    if (rows == std::string::npos)
        return 0;
    // The leading line break ties the label to the start of a line. The heading's own closing
    // break serves the first row, as the search begins before it.
    const std::size_t at = plain.find("\n" + label + ": ", rows);
    if (at == std::string::npos)
        return 0;
    // The unit price in "12 ks × 3,00 Kč = 36,00 Kč" is followed by a space, not a line break, so
    // this stops at the amount that ends the line.
    const std::size_t end = plain.find(" Kč\n", at);
    // Searching back may land on the "= " of an earlier row, which shows as a position before this
    // label. The row then has no product, and its amount starts after the line break, the label
    // and ": ", hence label.size() + 3.
    std::size_t start = plain.rfind("= ", end);
    if (start == std::string::npos || start < at)
        start = at + label.size() + 3;
    else
        start += 2;
    return hundredths(plain.substr(start, end - start));
}

TEST(Quote, RowsAddUpToTheTotalWithAndWithoutVat)
{
    std::vector<OrderInputs> orders = {ordinaryOrder(), EveryOptionOrder(DefaultPriceData())};
    for (const char *count : {"1", "7", "12,5", "333", "5000"}) {
        OrderInputs order = ordinaryOrder();
        order.Pocet = count;
        // The ordinary order has no charge for digitising, so these inputs are set to bring that
        // row into the sums as well.
        order.DigitalizaceVse = true;
        order.DigitalizacePocet = "37";
        orders.push_back(order);
    }
    for (const char *count : {"10", "120", "5000"}) {
        OrderInputs order = EveryOptionOrder(DefaultPriceData());
        order.Pocet = count;
        orders.push_back(order);
    }
    for (const OrderInputs &order : orders) {
        SCOPED_TRACE(order.Pocet);
        const Quote quote = BuildQuote(order, DefaultPriceData(), fixedContext());
        ASSERT_TRUE(quote.priced) << quote.refusal;
        const std::string &plain = quote.plain;
        // A row left out of the quote because its amount is zero counts as 0 in amountOf(), so the
        // sum holds whichever of the four rows are printed.
        long long rows = 0;
        for (const char *label :
            {"Plošný spoj", "Tech. příprava", "Digitalizace", "Filmová předloha"})
            rows += amountOf(plain, label);
        const long long total = amountOf(plain, "Celkem s DPH");
        EXPECT_EQ(rows, total) << plain;
        // Both sides are whole hundredths, so net and VAT rounded in a way that loses or gains a
        // single hundredth fail here.
        EXPECT_EQ(amountOf(plain, "Celkem bez DPH") + amountOf(plain, "DPH 21 %"), total) << plain;
        EXPECT_EQ(hundredths(CzechNumber(Calculate(order, DefaultPriceData()).CenaCelkem)), total);
        // The summary's figures are the quote's own.
        const QuoteSummary summary = SummarizeQuote(
            order, Calculate(order, DefaultPriceData()), DefaultPriceData(), fixedContext());
        EXPECT_TRUE(summary.priced);
        EXPECT_EQ(
            summary.total, CzechNumber(Calculate(order, DefaultPriceData()).CenaCelkem) + " Kč");
        EXPECT_EQ(hundredths(summary.net), amountOf(plain, "Celkem bez DPH"));
        EXPECT_EQ(hundredths(summary.vat), amountOf(plain, "DPH 21 %"));
        EXPECT_EQ(summary.dispatch, quote.dispatch);
        // The board line is count × price.
        const OrderResult result = Calculate(order, DefaultPriceData());
        // The count is shown as the customer typed it, so a fractional one such as 12,5 must
        // appear unrounded in the row.
        EXPECT_NE(plain.find("Plošný spoj: " + TypedNumber(order.Pocet) + " ks × "
                      + CzechNumber(result.Cena) + " Kč = "),
            std::string::npos)
            << plain;
    }
}

TEST(Quote, PricePerPieceIsTheTotalDividedByTheCount)
{
    // count, total in hundredths: the per-piece figure rounds the quotient to hundredths.
    for (const char *count : {"1", "7", "12", "333"}) {
        OrderInputs order = ordinaryOrder();
        order.Pocet = count;
        const QuoteSummary summary = SummarizeQuote(
            order, Calculate(order, DefaultPriceData()), DefaultPriceData(), fixedContext());
        ASSERT_TRUE(summary.priced) << summary.refusal;
        // The quotient is kept unrounded, in hundredths. With a total of 1 000,00 Kč for 7 pieces
        // it is 100000 / 7 = 14285.71; the printed 142,86 reads back as 14286, which is 0.29 away.
        // Rounding to the nearest hundredth can be off by at most 0.5.
        const long double exact = hundredths(summary.total) / std::stold(count);
        EXPECT_LE(std::abs(hundredths(summary.perPiece) - exact), 0.5L)
            << count << " " << summary.perPiece;
    }
}

TEST(Quote, ZeroRowsAreLeftOut)
{
    const Quote quote = BuildQuote(ordinaryOrder(), DefaultPriceData(), fixedContext());
    const OrderResult result = Calculate(ordinaryOrder(), DefaultPriceData());
    // These two zeros are the premise: the absence of the rows below means something only while
    // the ordinary order has no such charges.
    ASSERT_EQ(result.CenaPriprava, "0.00");
    ASSERT_EQ(result.CenaDigit, "0.00");
    EXPECT_EQ(quote.plain.find("Tech. příprava"), std::string::npos);
    EXPECT_EQ(quote.plain.find("Digitalizace:"), std::string::npos);
    EXPECT_NE(quote.plain.find("Filmová předloha: "), std::string::npos);
}

TEST(Quote, NumberFollowsOrderListAndDay)
{
    const OrderInputs order = ordinaryOrder();
    const std::string number = QuoteNumber(order, fixedContext());
    // The 9 covers eight digits of the date and the hyphen; the rest is the hash in lower-case
    // hex.
    EXPECT_EQ(number.size(), 9 + QuoteNumberHexDigits) << number;
    EXPECT_EQ(number.substr(0, 9), "20270105-");
    EXPECT_EQ(number.find_first_not_of("0123456789abcdef", 9), std::string::npos) << number;
    EXPECT_EQ(BuildQuote(order, DefaultPriceData(), fixedContext()).number, number);
    // A freshly built equal order must give the same number, so it may depend on the contents
    // alone and not on the object or the moment.
    EXPECT_EQ(QuoteNumber(ordinaryOrder(), fixedContext()), number);

    QuoteContext otherDay = fixedContext();
    otherDay.date = year{2027} / January / 6;
    // The day shows in the date part only. The hash part stays, so the same order on the same list
    // can be recognised across days.
    EXPECT_EQ(QuoteNumber(order, otherDay).substr(9), number.substr(9));
    EXPECT_EQ(QuoteNumber(order, otherDay).substr(0, 8), "20270106");
    QuoteContext otherList = fixedContext();
    otherList.priceList->hash = "ba9876543210";
    EXPECT_NE(QuoteNumber(order, otherList), number);
    OrderInputs otherOrder = order;
    otherOrder.Pocet = "13";
    EXPECT_NE(QuoteNumber(otherOrder, fixedContext()), number);
    otherOrder = order;
    // Swaps one surface finish for another with size and count unchanged, so the option flags have
    // to enter the hash too.
    otherOrder.Cinovani = false;
    otherOrder.Pasivace = true;
    EXPECT_NE(QuoteNumber(otherOrder, fixedContext()), number);
}

// A quote is found again by its number: two different orders of one day never share one. With
// 24 bits of hash, 9 pairs among 20,000 orders did.
TEST(Quote, DifferentOrdersOfOneDayGetDifferentNumbers)
{
    std::set<std::string> numbers;
    std::size_t orders = 0;
    OrderInputs order = ordinaryOrder();
    for (int x = 1; x <= 200; ++x) {
        for (int count = 1; count <= 101; ++count) {
            order.X = std::to_string(x);
            order.Pocet = std::to_string(count);
            numbers.insert(QuoteNumber(order, fixedContext()));
            ++orders;
        }
    }
    // The set drops repeats, so its size falls short by one for each collision. For 20,000 orders
    // a 24-bit hash would be expected to give about 20,000² / 2 / 2^24, or 12, colliding pairs.
    EXPECT_EQ(numbers.size(), orders);

    // Nor can one field's text pass for another field's.
    const struct
    {
        // Joined simply as "X=…" and "Y=…" lines, the first two cases would both read X=1, Y=2,
        // Y=3 and share a number. The last two try the same against a form that writes a number
        // after the field name.
        const char *x;
        const char *y;
    } cases[] = {
        {"1\nY=2", "3"},
        {"1", "2\nY=3"},
        {"1\nY 1=2", "3"},
        {"1", "2\nY 1=3"},
    };
    std::set<std::string> split;
    for (const auto &c : cases) {
        order = ordinaryOrder();
        order.X = c.x;
        order.Y = c.y;
        split.insert(QuoteNumber(order, fixedContext()));
    }
    EXPECT_EQ(split.size(), std::size(cases));
}

TEST(Quote, ValidityAndDispatchDates)
{
    QuoteContext context = fixedContext();
    Quote quote = BuildQuote(ordinaryOrder(), DefaultPriceData(), context);
    // The default of 14 days takes 5 January to the 19th in the next check; the 30 days set
    // further down take it to 4 February.
    EXPECT_EQ(DefaultQuoteValidityDays(), 14);
    EXPECT_NE(quote.plain.find("Platnost nabídky do: 19. 1. 2027\n"), std::string::npos);
    // Twelve working days after Tuesday 5 January 2027.
    EXPECT_NE(
        quote.plain.find(
            "Termín výroby: Standard 12 dnů – expedice nejpozději 21. 1. 2027 (orientační)\n"),
        std::string::npos)
        << quote.plain;
    context.validityDays = 30;
    quote = BuildQuote(ordinaryOrder(), DefaultPriceData(), context);
    EXPECT_NE(quote.plain.find("Platnost nabídky do: 4. 2. 2027\n"), std::string::npos);

    // A term whose name holds no duration gets no date.
    PriceDataSet prices = DefaultPriceData();
    prices.ExO.setCell(0, 4, "Standard");
    OrderInputs order = ordinaryOrder();
    order.Termin = PickFromList(FillListFromTable(prices.ExO), order.Termin.index);
    // Makes sure the renamed row is the one the order's index points to; otherwise the missing
    // date would be tested on another term.
    ASSERT_EQ(order.Termin.text, "Standard");
    quote = BuildQuote(order, prices, fixedContext());
    EXPECT_FALSE(quote.dispatch.has_value());
    EXPECT_NE(quote.plain.find("Termín výroby: Standard\n"), std::string::npos) << quote.plain;
    EXPECT_EQ(quote.plain.find("expedice"), std::string::npos);
}

// The default price list cut after its first 3000 bytes, as a damaged copy may be.
PriceDataSet cutPriceList(int &lines)
{
    // Binary mode keeps line ends as they are in the file, so the cut falls after the same 3000
    // bytes on every platform.
    std::ifstream in(DefaultDataFile(), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    PriceDataSet prices;
    lines = LoadPriceDataFromBytes(prices, std::string_view(whole).substr(0, 3000)).completeLines;
    return prices;
}

TEST(Quote, RefusedFromAListThatIsNotWholeOrForNothing)
{
    int lines = 0;
    const PriceDataSet cut = cutPriceList(lines);
    ASSERT_LT(lines, DataFileLineCount);
    // Built from the cut list itself, so that the choices in the order come from the tables being
    // priced.
    OrderInputs order = OrderForBoardType(cut, true);
    order.X = "10";
    order.Y = "8";

    QuoteContext context = fixedContext();
    context.priceListPath = "/srv/ceniky/Tessaroquint.DAT";
    // The context carries the line count to the quote; the price data passed beside it does not
    // cause this refusal, as the later call with fixedContext() shows.
    context.priceListLines = lines;
    const Quote refused = BuildQuote(order, cut, context);
    EXPECT_NE(refused.refusal.find("/srv/ceniky/Tessaroquint.DAT není úplný"), std::string::npos)
        << refused.refusal;
    EXPECT_NE(refused.refusal.find(std::to_string(lines) + " z 8583"), std::string::npos);
    EXPECT_EQ(PriceListRefusal(context), refused.refusal);
    EXPECT_TRUE(refused.plain.empty());
    EXPECT_TRUE(refused.html.empty());
    EXPECT_FALSE(refused.priced);
    // The summary beside the form refuses as the quote does.
    EXPECT_EQ(SummarizeQuote(order, Calculate(order, cut), cut, context).refusal, refused.refusal);
    // No line at all is reported as a list that failed to load, not as an incomplete one.
    context.priceListLines = 0;
    EXPECT_NE(PriceListRefusal(context).find("nepodařilo načíst"), std::string::npos);

    // Even on a list said to be whole, a total of nothing is no quote.
    const OrderResult zero = Calculate(order, cut);
    ASSERT_TRUE(zero.PocetPredloh.has_value());
    ASSERT_EQ(zero.CenaCelkem, "0.00");
    const Quote nothing = BuildQuote(order, cut, fixedContext());
    EXPECT_NE(nothing.refusal.find("0,00 Kč"), std::string::npos) << nothing.refusal;
    EXPECT_TRUE(nothing.plain.empty());
    EXPECT_EQ(SummarizeQuote(order, zero, cut, fixedContext()).refusal, nothing.refusal);

    // One side of zero is enough to refuse, and an empty field counts as zero. The summary must
    // give the same words as the quote and show no total.
    for (const auto &[x, y] : {std::pair{"0", "0"}, std::pair{"10", "0"}, std::pair{"", "8"}}) {
        OrderInputs flat = ordinaryOrder();
        flat.X = x;
        flat.Y = y;
        const Quote noSize = BuildQuote(flat, DefaultPriceData(), fixedContext());
        EXPECT_NE(noSize.refusal.find("nemá rozměr"), std::string::npos) << x << " × " << y;
        EXPECT_TRUE(noSize.plain.empty());
        const QuoteSummary summary = SummarizeQuote(
            flat, Calculate(flat, DefaultPriceData()), DefaultPriceData(), fixedContext());
        EXPECT_EQ(summary.refusal, noSize.refusal);
        EXPECT_TRUE(summary.total.empty());
    }
    EXPECT_TRUE(PriceListRefusal(fixedContext()).empty());
}

// Scoring or milling at an express term: the run finishes with the board at nothing per dm2, so
// its total is far below the standard term's. No face may offer it as a price.
TEST(Quote, ExpressConflictIsNoPrice)
{
    OrderInputs scored = ordinaryOrder();
    scored.Pocet = "50";
    scored.Drazkovani = true;
    scored.DrazkaX = "5";
    scored.DrazkaY = "2";
    OrderInputs milled = ordinaryOrder();
    milled.Frezovani = true;
    milled.FR1 = "20";
    const struct
    {
        const char *name;
        OrderInputs order;
        // Info holds a single message, so for the order with both conflicts the one about milling
        // is expected.
        std::string_view conflict;
    } cases[] = {
        {"scoring", AtExpressTerm(scored, DefaultPriceData()),
            "Drážkování nelze dělat s expresním termínem !!"},
        {"milling", AtExpressTerm(milled, DefaultPriceData()),
            "Frézování nelze dělat s expresním termínem !!"},
        {"both", AtExpressTerm(EveryOptionOrder(DefaultPriceData()), DefaultPriceData()),
            "Frézování nelze dělat s expresním termínem !!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderResult result = Calculate(c.order, DefaultPriceData());
        // The window's labels keep what the run gives.
        ASSERT_EQ(result.Info, c.conflict);
        // The run went through and has its labels filled, so a set PocetPredloh is no sign of a
        // price. hasPrice() is what tells this case apart.
        ASSERT_TRUE(result.PocetPredloh.has_value());
        EXPECT_FALSE(result.hasPrice());
        EXPECT_EQ(NoPriceExplanation(result), c.conflict);

        const Quote quote = BuildQuote(c.order, DefaultPriceData(), fixedContext());
        EXPECT_TRUE(quote.refusal.empty());
        EXPECT_FALSE(quote.priced);
        EXPECT_EQ(quote.noPrice, c.conflict);
        EXPECT_NE(
            quote.plain.find("nelze vyrobit: " + std::string(c.conflict) + "\n"), std::string::npos)
            << quote.plain;
        for (const std::string &text : {quote.plain, quote.html}) {
            // Both the total's label and its figure must be missing, since the low amount alone,
            // under any label, could be taken for an offer.
            EXPECT_EQ(text.find("Celkem s DPH"), std::string::npos);
            EXPECT_EQ(text.find(CzechNumber(result.CenaCelkem)), std::string::npos);
        }

        const QuoteSummary summary =
            SummarizeQuote(c.order, result, DefaultPriceData(), fixedContext());
        EXPECT_FALSE(summary.priced);
        EXPECT_EQ(summary.total + summary.net + summary.vat + summary.perPiece, "");
        EXPECT_EQ(summary.noPrice, c.conflict);

        // The inquiry asks for the firm's answer rather than for the quote's prices.
        const std::string body = mailBody(BuildInquiryMail(
            "info@velmorand.example", c.order, quote.noPrice, quote.plain, OrderLine));
        EXPECT_NE(body.find("prosím o Vaši odpověď"), std::string::npos) << body;
        EXPECT_NE(body.find(std::string(c.conflict)), std::string::npos) << body;
        EXPECT_EQ(body.find("podle kalkulace níže"), std::string::npos) << body;
    }
}

// A list whose smallest band is priced by area, not at a fixed price for the order: a tiny count
// then leaves the films and the preparation to be shared out over almost nothing.
const PriceDataSet &perAreaPriceList()
{
    // Built on the first call and shared afterwards, so the loop that uses it does not copy and
    // change the whole list for each case.
    static const PriceDataSet prices = [] {
        PriceDataSet list = DefaultPriceData();
        for (int column = 1; column < list.CenikOboustranne.columnCount(); ++column)
            list.CenikOboustranne.setCell(column, 1, "40");
        return list;
    }();
    return prices;
}

// No quote for no boards, and no "INF Kč" per piece: a count of 0 (or one read as 0) is refused
// with what was typed, a count too small to divide by as such. The window's labels stay the
// calculation's.
TEST(Quote, RefusedForNoPieces)
{
    const struct
    {
        // Text that is not a number is reported as 0, while a negative count is quoted back. The
        // last count is above zero, yet even 1 divided by 1e-4940 exceeds the largest 80-bit
        // extended number, so it gets a refusal of its own.
        const char *count;
        std::string refusal;
    } cases[] = {
        {"0", "Počet kusů je 0: kalkulaci lze vystavit jen pro kladný počet kusů."},
        {"0,0", "Počet kusů je 0: kalkulaci lze vystavit jen pro kladný počet kusů."},
        {"", "Počet kusů je 0: kalkulaci lze vystavit jen pro kladný počet kusů."},
        {"kus", "Počet kusů je 0: kalkulaci lze vystavit jen pro kladný počet kusů."},
        {"-3", "Počet kusů je -3: kalkulaci lze vystavit jen pro kladný počet kusů."},
        {"1e-4940", TinyCountRefusal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        OrderInputs order = ordinaryOrder();
        order.Pocet = c.count;
        const PriceDataSet &prices = perAreaPriceList();
        const Quote quote = BuildQuote(order, prices, fixedContext());
        EXPECT_EQ(quote.refusal, c.refusal);
        EXPECT_TRUE(quote.plain.empty());
        EXPECT_TRUE(quote.html.empty());
        const QuoteSummary summary =
            SummarizeQuote(order, Calculate(order, prices), prices, fixedContext());
        EXPECT_EQ(summary.refusal, c.refusal);
        // An infinite price per piece would show up here, so the text is printed with the failure.
        EXPECT_TRUE(summary.perPiece.empty()) << summary.perPiece;
        EXPECT_TRUE(summary.total.empty()) << summary.total;
    }
}

} // namespace
