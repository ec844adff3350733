#include "pricing/quote_text.h"

#include "data/price_data_file.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "pricing/no_price_reason.h"
#include "tests/support/board_orders.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using namespace std::chrono;

// Fixed, so the fixtures do not follow the build's vendor settings or the day of the run. Noon
// UTC keeps the file's date the same in every time zone a test machine is likely to have.
QuoteContext fixedContext()
{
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
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    order.X = "10,5";
    return order;
}

// Machine drilled and lacquered, from paper without digitization: the run ends early.
OrderInputs impossibleOrder()
{
    OrderInputs order = OrderForBoardType(DefaultPriceData(), false);
    order.X = "5";
    order.Y = "5";
    order.Pocet = "3";
    order.Nevrtana = false;
    order.StrojneVrtana = true;
    return order;
}

// Every line a quote can hold: milling, scoring, print, both digitizations, an express term that
// leaves a warning standing.
OrderInputs everyOptionOrder()
{
    OrderInputs order = ordinaryOrder();
    order.X = "5.25";
    order.Y = "4,2";
    order.Pocet = "50";
    order.PocetMotivu = "4";
    order.BezPotisku = false;
    order.OboustrannyPotisk = true;
    order.Eagle = false;
    order.Jiny = true;
    order.Frezovani = true;
    order.FR1 = "12,5";
    order.FR2 = "3";
    order.Drazkovani = true;
    order.DrazkaX = "5";
    order.DrazkaY = "2";
    order.DigitalizaceVrtacky = true;
    order.DigitalizaceVse = true;
    order.DigitalizacePocet = "140";
    order.Termin.index = order.Termin.count - 2;
    order.Termin.text =
        FillListFromTable(DefaultPriceData().ExO)[static_cast<std::size_t>(order.Termin.index)];
    return order;
}

// TESSAROQUINT_WRITE_FIXTURES=1 rewrites the fixtures after a deliberate change of the wording or
// of the default price list; read the diff before committing it.
void expectFixture(const std::string &name, const std::string &text)
{
    const std::string path = std::string(FIXTURE_DIR) + "/" + name;
    if (std::getenv("TESSAROQUINT_WRITE_FIXTURES")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, readFile(path)) << "fixture " << path;
}

TEST(Quote, TextsMatchTheirFixtures)
{
    const struct
    {
        const char *name;
        OrderInputs order;
        bool priced;
    } cases[] = {
        {"quote_ordinary", ordinaryOrder(), true},
        {"quote_impossible", impossibleOrder(), false},
        {"quote_every_option", everyOptionOrder(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Quote quote = BuildQuote(c.order, DefaultPriceData(), fixedContext());
        EXPECT_EQ(quote.priced, c.priced);
        expectFixture(std::string(c.name) + ".txt", quote.plain);
        expectFixture(std::string(c.name) + ".html", quote.html);
    }
}

TEST(Quote, FiguresAreThoseOfTheCalculation)
{
    const OrderInputs order = everyOptionOrder();
    const OrderResult result = Calculate(order, DefaultPriceData());
    ASSERT_TRUE(result.PocetPredloh.has_value());
    const std::string plain = BuildQuote(order, DefaultPriceData(), fixedContext()).plain;
    for (const std::string *figure : {&result.Cena, &result.CenaBD, &result.CenaPriprava,
             &result.CenaPripravaBD, &result.CenaDigit, &result.CenaDigitBD, &result.CenaFilm,
             &result.CenaFilmBD, &result.CenaCelkem, &result.Plocha, &result.PlochaCelkem})
        EXPECT_NE(plain.find(*figure), std::string::npos) << *figure;
    EXPECT_NE(
        plain.find("Zakázka celkem: " + result.CenaCelkem + " Kč s DPH\n"), std::string::npos);
    EXPECT_NE(plain.find("Upozornění: " + result.Info + "\n"), std::string::npos);
    EXPECT_FALSE(result.Info.empty());
}

// The quote is priced from the inputs it is given; a window whose labels still show an earlier
// run cannot lend it figures.
TEST(Quote, ImpossibleOrderCarriesNoFigures)
{
    const OrderInputs order = impossibleOrder();
    const Quote quote = BuildQuote(order, DefaultPriceData(), fixedContext());
    EXPECT_FALSE(quote.priced);
    EXPECT_NE(
        quote.plain.find("nelze vyrobit: " + Calculate(order, DefaultPriceData()).Info + "\n"),
        std::string::npos);
    for (const char *absent : {"Kč", "Zakázka celkem", "Doporučený počet"}) {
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
        void (*change)(OrderInputs &);
        OrderResult::NoPriceReason reason;
        std::string_view explanation;
    } cases[] = {
        {"no term", [](OrderInputs &order) { order.Termin.index = -1; },
            OrderResult::NoPriceReason::NoTerm, "Není zvolen termín výroby."},
        {"beyond the range",
            [](OrderInputs &order) {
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
    for (const Reason reason : {Reason::OutOfRange, Reason::NoBoardRate, Reason::ScoringLayout,
             Reason::NoTerm, Reason::FirstTermNeedsOwnMasters}) {
        const auto count = std::count_if(NoPriceReasonTexts.begin(), NoPriceReasonTexts.end(),
            [reason](const NoPriceReasonText &text) { return text.reason == reason; });
        EXPECT_EQ(count, 1) << static_cast<int>(reason);
        const NoPriceReasonText *text = FindNoPriceReasonText(reason);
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
    prices.MaterialyJ.setCell(0, 1, "<b>A&B</b>");
    OrderInputs order = OrderForBoardType(DefaultPriceData(), false);
    order.Material = PickFromList(FillListFromTable(prices.MaterialyJ), 0);
    const Quote quote = BuildQuote(order, prices, context);
    EXPECT_NE(quote.plain.find("Ceník: nenačten"), std::string::npos);
    EXPECT_NE(quote.plain.find("Materiál: <b>A&B</b>\n"), std::string::npos);
    EXPECT_NE(quote.html.find("&lt;b&gt;A&amp;B&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(quote.html.find("<b>A&B"), std::string::npos);
}

TEST(Quote, TypedNumbersReadAsTheCalculationReadsThem)
{
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"10,5", "10,5"},
        {"10.50", "10,5"},
        {"12", "12"},
        {"0,25", "0,25"},
        {"abc", "0"},
        {"", "0"},
        {"-3", "-3"},
        {"1e3", "1000"},
        {" 7 ", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TypedNumber(c.typed), c.shown);
    }
}

std::string percentDecode(std::string_view encoded)
{
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            decoded +=
                static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    return decoded;
}

std::string withoutCr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST(InquiryMail, LinkDecodesBackToTheQuote)
{
    const std::string quote = BuildQuote(ordinaryOrder(), DefaultPriceData(), fixedContext()).plain;
    const InquiryMail mail = BuildInquiryMail("info@velmorand.example", quote);
    ASSERT_TRUE(mail.wholeQuote) << mail.link.size();
    EXPECT_LT(mail.link.size(), MailLinkLimit);

    const std::string head = "mailto:info@velmorand.example?subject=";
    ASSERT_EQ(mail.link.substr(0, head.size()), head);
    const std::size_t body = mail.link.find("&body=");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(percentDecode(mail.link.substr(head.size(), body - head.size())), "Plošný spoj");
    const std::string encodedBody = mail.link.substr(body + 6);
    // Nothing but unreserved characters and escapes, so no mail program splits it anew.
    EXPECT_EQ(encodedBody.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    const std::string decoded = percentDecode(encodedBody);
    EXPECT_NE(decoded.find("\r\n"), std::string::npos);
    EXPECT_EQ(decoded.find("\n\n"), std::string::npos);
    EXPECT_EQ(withoutCr(decoded), quote);
}

TEST(InquiryMail, QuoteTooLongForALinkAsksToPasteIt)
{
    std::string quote = BuildQuote(everyOptionOrder(), DefaultPriceData(), fixedContext()).plain;
    while (PercentEncode(quote).size() < MailLinkLimit)
        quote += "Poznámka: ještě jedna řádka.\n";
    const InquiryMail mail = BuildInquiryMail("info@velmorand.example", quote);
    EXPECT_FALSE(mail.wholeQuote);
    EXPECT_LT(mail.link.size(), MailLinkLimit);
    const std::string decoded = percentDecode(mail.link.substr(mail.link.find("&body=") + 6));
    EXPECT_NE(decoded.find("schránky"), std::string::npos) << decoded;
    EXPECT_EQ(decoded.find("Rozměr"), std::string::npos);
}

TEST(InquiryMail, LinkLimitIsAStrictBound)
{
    // The longest body that fits leaves the link at 1999 characters; one more byte tips it over.
    const std::string head = "mailto:a@b.c?subject=" + PercentEncode("Plošný spoj") + "&body=";
    const std::string fits(MailLinkLimit - 1 - head.size(), 'x');
    EXPECT_TRUE(BuildInquiryMail("a@b.c", fits).wholeQuote);
    EXPECT_EQ(BuildInquiryMail("a@b.c", fits).link.size(), MailLinkLimit - 1);
    EXPECT_FALSE(BuildInquiryMail("a@b.c", fits + "x").wholeQuote);
}

} // namespace
