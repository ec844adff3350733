/*
 * Checks how an order written as a line of JSON is answered by a line of JSON with labels, prices
 * and messages. The tests hand the line and a price set to AnswerOrderLine, often through a helper
 * that also parses the reply, and compare its fields with fixed texts or with what Calculate gives
 * for the same order. A small price set made here keeps the sums easy to do by hand. The later
 * tests also pass AnswerExtras, which add a quote, a table of prices or the steps of the
 * calculation to the same answer.
 */
#include "order_io/answer.h"
#include "order_io/order_line.h"

#include "pricing/calculation.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Two single-sided materials (the second the default), Czech names in Windows-1250, two terms per
// board type; a price for a passivated board of 3 per dm2, 1 for double-sided.
PriceDataSet quotePrices()
{
    // Cells are addressed by column, then row, and the first item stands in row 1. In the material
    // tables column 0 is the name and column 1 the coefficient.
    PriceDataSet prices;
    prices.MaterialyJ.setCell(0, 1, "FR4");
    // The name is split into two literals because a hex escape takes in every hex digit that
    // follows: written in one piece, the e and d after C8 would become part of the escape.
    prices.MaterialyJ.setCell(0, 2,
        "\xC8"
        "edi\xE8 \"A\""); // Čedič "A"
    prices.MaterialyJ.setCell(1, 1, "1");
    prices.MaterialyJ.setCell(1, 2, "2");
    // The default is counted from 1, while an order counts positions from 0, so this "2" is the
    // material that a line would call 1.
    prices.IndexJ = "2";
    prices.MaterialyO.setCell(0, 1, "Oboustrann\xFD");
    prices.MaterialyO.setCell(1, 1, "1");
    prices.IndexO = "1";
    prices.ExJ.setCell(0, 1, "Expres");
    prices.ExJ.setCell(0, 2, "Standard");
    prices.ExO.setCell(0, 1, "Obo expres");
    prices.ExO.setCell(0, 2, "Obo standard");
    prices.CenikJednostranne.setCell(2, 1, "3");
    prices.CenikOboustranne.setCell(2, 1, "1");
    // Byte EC is ě in Windows-1250. The answer has to show it as "dvě" in UTF-8, which the first
    // test checks.
    prices.DoporucenePocty.setCell(1, 1, "dv\xEC");
    prices.DoporucenePocty.setCell(0, 1, "1");
    return prices;
}

// Answers one line and parses the reply. A newline inside the reply would break the rule of one
// line per order, so it is checked before parsing; a reply that is not JSON makes parse throw,
// which fails the test.
json answer(const std::string &line, const PriceDataSet &prices)
{
    const std::string text = AnswerOrderLine(line, prices);
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    return json::parse(text);
}

TEST(OrderAnswer, AnswerHoldsEveryLabelInOrder)
{
    // X is given as a text and Y as a number on purpose: both forms have to be read as the same
    // 10.
    const std::string text =
        AnswerOrderLine(R"({"PovrchovaUprava": "Pasivace", "X": "10", "Y": 10})", quotePrices());
    const json result = json::parse(text);
    std::vector<std::string> keys;
    for (auto it = result.begin(); it != result.end(); ++it)
        keys.push_back(it.key());
    // nlohmann sorts its keys; the order on the line is checked on the text.
    const char *order[] = {"Plocha", "PlochaCelkem", "Cena", "CenaBD", "CenaPriprava",
        "CenaPripravaBD", "CenaDigit", "CenaDigitBD", "CenaFilm", "CenaFilmBD", "CenaCelkem",
        "PocetPredloh", "Info", "Material", "Termin"};
    // Each search starts where the previous key was found, so a key that comes too early on the
    // line is not found. The quotes and the colon belong to the searched text, otherwise "Cena"
    // would already match at "CenaBD".
    std::size_t position = 0;
    for (const char *key : order) {
        SCOPED_TRACE(key);
        const std::size_t found = text.find(std::string("\"") + key + "\":", position);
        ASSERT_NE(found, std::string::npos);
        position = found;
    }
    // The keys are 15, as many as in the list above. With all of them found, an equal count proves
    // that the answer of a priced order holds no further key, such as a reason.
    EXPECT_EQ(keys.size(), std::size(order));
    // 10 by 10 makes 1 dm2, so the price below is 1 * 3 per dm2 * the coefficient 2 = 6.00.
    EXPECT_EQ(result["Plocha"], "1.00 dm2");
    // The default material is the second item, coefficient 2.
    EXPECT_EQ(result["Cena"], "6.00");
    EXPECT_EQ(result["PocetPredloh"], "dvě");
    EXPECT_EQ(result["Info"], "");
    EXPECT_EQ(result["Material"], "Čedič \"A\"");
    EXPECT_EQ(result["Termin"], "Standard");
}

TEST(OrderAnswer, MatchesTheCalculationOfTheSameWindowState)
{
    const PriceDataSet prices = quotePrices();
    OrderInputs order;
    order.X = "12,5";
    order.Y = "8";
    order.Pocet = "3";
    // The choices of a radio group are separate flags here, so taking passivation means clearing
    // lacquering by hand.
    order.Lakovani = false;
    order.Pasivace = true;
    // A list input holds the chosen position from 0, the number of items and the text. The line
    // further down says "fr4", yet the answer has to give the name as the list spells it.
    order.Material = {0, 2, "FR4"};
    // The line below names no term, so this has to be the default that the reader picks by itself:
    // the second of the two terms.
    order.Termin = {1, 2, "Standard"};
    const OrderResult expected = Calculate(order, prices);
    const json result = answer(
        R"({"X": "12,5", "Y": 8, "Pocet": "3", "PovrchovaUprava": "Pasivace", "Material": "fr4"})",
        prices);
    EXPECT_EQ(result["Plocha"], expected.Plocha);
    EXPECT_EQ(result["PlochaCelkem"], expected.PlochaCelkem);
    EXPECT_EQ(result["Cena"], expected.Cena);
    EXPECT_EQ(result["CenaBD"], expected.CenaBD);
    EXPECT_EQ(result["CenaCelkem"], expected.CenaCelkem);
    EXPECT_EQ(result["Material"], "FR4");
}

TEST(OrderAnswer, ListsAndDefaultsFollowTheChosenBoardType)
{
    const PriceDataSet prices = quotePrices();
    // No material or term is named, so both have to come from the lists for double-sided boards.
    // The price is 1 dm2 * 1 per dm2 * coefficient 1 = 1.00, against 6.00 for the same size on a
    // single-sided board.
    json result = answer(
        R"({"Deska": "Oboustranna", "PovrchovaUprava": "Pasivace", "X": 10, "Y": 10})", prices);
    EXPECT_EQ(result["Material"], "Oboustranný");
    EXPECT_EQ(result["Termin"], "Obo standard");
    EXPECT_EQ(result["Cena"], "1.00");

    struct Case
    {
        const char *name, *line;
        // Held as JSON values so that nullptr can stand for the null that the answer gives when
        // nothing is selected.
        json material, termin;
    };
    // A list entry is given by position from 0, by name in any letter case, or as -1 for nothing
    // selected. The lines name no board type, so the single-sided lists apply, and a list that a
    // line leaves out takes its default.
    const Case cases[] = {
        {"position of a material", R"({"Material": 0})", "FR4", "Standard"},
        {"nothing selected", R"({"Material": -1, "Termin": -1})", nullptr, nullptr},
        {"name regardless of Czech letter case", R"({"Material": "čEDIČ \"a\""})", "Čedič \"A\"",
            "Standard"},
        {"escaped name", R"({"Material": "\u010cedi\u010d \"A\""})", "Čedič \"A\"", "Standard"},
        {"express term by name", R"({"Termin": "EXPRES", "TypPredlohy": "NaFilmu"})", "Čedič \"A\"",
            "Expres"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        result = answer(c.line, prices);
        EXPECT_EQ(result["Material"], c.material);
        EXPECT_EQ(result["Termin"], c.termin);
    }

    // A default position that names no item leaves nothing selected; an empty term list too.
    PriceDataSet empty = quotePrices();
    // The list has two materials, so a default of 7 points past its end. The answer is to be null
    // then, neither the first nor the last item.
    empty.IndexJ = "7";
    // With both names blank the term list has no items left, so there is nothing for a default to
    // select.
    for (int row = 1; row <= 2; ++row)
        empty.ExJ.setCell(0, row, "");
    result = answer("{}", empty);
    EXPECT_EQ(result["Material"], nullptr);
    EXPECT_EQ(result["Termin"], nullptr);
}

TEST(OrderAnswer, NumbersKeepTheTextTheyWereWrittenWith)
{
    const PriceDataSet prices = quotePrices();
    struct Case
    {
        const char *line, *plocha;
    };
    // The written form matters: "-0" keeps its sign down to the label, which an integer 0 would
    // lose, and a text with a blank before or after the digits counts as 0. 18446744073709551616
    // is 2 to the 64th, one more than an unsigned 64-bit integer holds. For 10.2 by 10.2 the
    // product is 1.0404 dm2 and the label 1.10, so the label is not simply rounded to two
    // decimals.
    const Case cases[] = {
        {R"({"X": 10, "Y": 10})", "1.00 dm2"},
        {R"({"X": 1e1, "Y": 1E1})", "1.00 dm2"},
        {R"({"X": 10.2, "Y": "10,2"})", "1.10 dm2"},
        {R"({"X": -0, "Y": 10})", "-0.00 dm2"},
        {R"({"X": 0, "Y": -10})", "-0.00 dm2"},
        {R"({"X": -0.0, "Y": 10})", "-0.00 dm2"},
        {R"({"X": " 10", "Y": "10 "})", "0.00 dm2"},
        {R"({"X": 18446744073709551616, "Y": 1e-400})", "0.00 dm2"},
        // Beyond the extended range the text reads as 0, as typed into the window; the rest of
        // the line still counts.
        {R"({"X": 1e5000, "Y": 10})", "0.00 dm2"},
        {R"({"Y": 10, "X": -1e5000 })", "0.00 dm2"},
        {R"({"X": 1e5000 , "Y": 1e5000, "Pocet": 2})", "0.00 dm2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(answer(c.line, prices)["Plocha"], c.plocha);
    }

    // A number gives the answer of its text typed into the field.
    const std::pair<const char *, const char *> sameAsText[] = {
        {R"({"X": 1e400, "Y": 10})", R"({"X": "1e400", "Y": "10"})"},
        {R"({"X": 10, "Y": 8, "Pocet": 1e5000})", R"({"X": 10, "Y": 8, "Pocet": "1e5000"})"},
        {R"({"X": 12.25, "FR1": 1E2, "Frezovani": true, "TypVrtani": "StrojneVrtana"})",
            R"({"X": "12.25", "FR1": "1E2", "Frezovani": true, "TypVrtani": "StrojneVrtana"})"},
    };
    // nlohmann refuses a number that overflows a double, such as 1e400, while the same digits in
    // quotes are an ordinary string. Comparing the two whole replies shows that the number took
    // the path of the text in every label, not just in the area.
    for (const auto &[number, text] : sameAsText) {
        SCOPED_TRACE(number);
        EXPECT_EQ(AnswerOrderLine(number, prices), AnswerOrderLine(text, prices));
    }
}

TEST(OrderAnswer, EarlyEndGivesTheErrorMarkAndNoRecommendation)
{
    // Milling without machine drilling ends the calculation early: the price label gets the error
    // mark, the total stays empty and the recommended count is null. The chosen term is still
    // reported, since it comes from the order and not from the result.
    const json result = answer(R"({"Termin": 0, "Frezovani": true})", quotePrices());
    EXPECT_EQ(result["Cena"], "Chyba! ");
    EXPECT_EQ(result["CenaCelkem"], "");
    EXPECT_EQ(result["PocetPredloh"], nullptr);
    EXPECT_EQ(result["Info"], "Frézování nelze dělat bez strojního vrtání !!");
    EXPECT_EQ(result["Termin"], "Expres");
}

// The window shows the error mark and no message for these; the answer says why besides.
TEST(OrderAnswer, OrderWithoutPriceOrMessageCarriesAReason)
{
    const PriceDataSet prices = quotePrices();
    // A price set with nothing filled in stands for an empty data file. It has to end in a stated
    // reason, not in a price of zero.
    const PriceDataSet empty;
    const struct
    {
        const char *name;
        // A reference to one of the two sets above, which therefore have to stay declared before
        // the table and live as long as it does.
        const PriceDataSet &prices;
        const char *line;
        const char *reason;
    } cases[] = {
        {"figures beyond the range", prices,
            R"({"X": "1e3000", "Y": "1e3000", "PovrchovaUprava": "Pasivace"})", "beyond the range"},
        {"no price for lacquered boards", prices, R"({"X": 10, "Y": 10})", "no price per dm2"},
        {"empty data file", empty, R"({"X": 10, "Y": 10})", "no price per dm2"},
        {"no term selected", prices, R"({"X": 10, "Y": 10, "PovrchovaUprava": "Pasivace",
            "Termin": -1})",
            "no production term"},
        {"first term with digitization", prices,
            R"({"X": 10, "Y": 10, "PovrchovaUprava": "Pasivace", "Termin": 0,
            "TypPredlohy": "NaPauzaku", "DigitalizaceVrtacky": true, "DigitalizacePocet": 5})",
            "first term"},
    };
    // The cases reach the error mark by different ways. In the first, each side of 1e3000 fits the
    // extended range, which ends near 1e4932, but their product of 1e6000 does not. In the second
    // the order names no surface, so it is lacquered, and the test prices cover only passivated
    // boards.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const json result = answer(c.line, c.prices);
        EXPECT_EQ(result["Cena"], "Chyba! ");
        EXPECT_EQ(result["Info"], "");
        // The default of "" turns an absent reason into a failed check that prints the whole
        // answer, instead of an exception.
        EXPECT_NE(result.value("reason", "").find(c.reason), std::string::npos) << result;
    }

    // With a message or a price there is nothing to add.
    for (const char *line : {R"({"Termin": 0, "Frezovani": true})",
             R"({"X": 10, "Y": 10, "PovrchovaUprava": "Pasivace"})"}) {
        // The first line ends with the error mark but has its message in Info, the second has a
        // price. Neither may carry a reason.
        SCOPED_TRACE(line);
        EXPECT_FALSE(answer(line, prices).contains("reason"));
    }
}

TEST(OrderAnswer, BadLinesGetAnErrorNamingTheField)
{
    struct Case
    {
        const char *line, *fieldInMessage;
    };
    // Each case is a line and a part of the message it must cause. A fault of JSON itself names no
    // field, any other names the field first. Names of choices are matched exactly, so
    // "jednostranna" fails although list items are found in any letter case. With two materials
    // the valid positions are -1, 0 and 1, and they must be written as integers: 2 and 1.0 both
    // fail. The 1e5000 lines make sure that a number too large for a double does not hide another
    // fault on the same line.
    const Case cases[] = {
        {"nope", "řádek není objekt JSON"},
        {"[1]", "řádek není objekt JSON"},
        {R"({"X": 1,})", "řádek není objekt JSON"},
        {R"({"X": 01})", "řádek není objekt JSON"},
        {R"({"X": "\ud800"})", "řádek není objekt JSON"},
        {"{\"X\": \"\xC8\"}", "řádek není objekt JSON"}, // a Windows-1250 byte is not UTF-8
        {R"({"X": 1} {})", "řádek není objekt JSON"},
        {"\xEF\xBB\xBF{}", "řádek není objekt JSON"},
        {R"({"X": 1e5000,})", "řádek není objekt JSON"},
        {R"({"X": 1e5000} x)", "řádek není objekt JSON"},
        {R"({"X": 1e5000 "Y": 1})", "řádek není objekt JSON"},
        {R"({"X": 1e5000, "X": 1})", "X: "},
        {R"({"Deska": 1e5000})", "Deska: "},
        {R"([1e5000])", "řádek není objekt JSON"},
        {R"({"Foo": 1})", "Foo: "},
        {R"({"X": true})", "X: "},
        {R"({"Y": null})", "Y: "},
        {R"({"Pocet": [1, 2]})", "Pocet: "},
        {R"({"DrazkaX": 1.5})", "DrazkaX: "},
        {R"({"DrazkaY": 2e0})", "DrazkaY: "},
        {R"({"Deska": "jednostranna"})", "Deska: "},
        {R"({"Maska": 1})", "Maska: "},
        {R"({"Potisk": "Oboustranna"})", "Potisk: "},
        {R"({"Frezovani": "true"})", "Frezovani: "},
        {R"({"DigitalizaceVse": 1})", "DigitalizaceVse: "},
        {R"({"Material": "xyz"})", "Material: "},
        {R"({"Material": "日本"})", "Material: "},
        {R"({"Material": 2})", "Material: "},
        {R"({"Material": 1.0})", "Material: "},
        {R"({"Material": 99999999999999999999})", "Material: "},
        {R"({"Termin": -2})", "Termin: "},
        {R"({"Termin": true})", "Termin: "},
        {R"({"X": 1, "X": 2})", "X: "},
        // Reading stops at the first unknown or repeated field, whatever follows.
        {R"({"Foo": 1, "X": nope)", "Foo: zakázka takovou položku nemá"},
        {R"({"X": 1, "X": 2 [[[[)", "X: je zadána víckrát"},
    };
    const PriceDataSet prices = quotePrices();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const json result = answer(c.line, prices);
        // A refused line gets the error and nothing else: no labels, not even empty ones.
        ASSERT_EQ(result.size(), 1u);
        const std::string message = result.value("error", "");
        EXPECT_NE(message.find(c.fieldInMessage), std::string::npos) << message;
    }
}

TEST(OrderAnswer, PlatedThroughGivesTheNotice)
{
    // Plated-through boards are a known type without prices, so the error is a notice to the
    // customer. Its line break is a carriage return, and the helper makes sure that no raw newline
    // gets into the reply.
    const json result = answer(R"({"Deska": "Prokovena"})", quotePrices());
    EXPECT_EQ(result["error"],
        "Deska: Ceny prokovených desek zatím nejsou v tomto ceníku obsaženy,\r"
        "rádi Vám je sdělíme na dotaz.");
}

// A program that runs across midnight: each quote asks for the day when it is made.
TEST(OrderAnswer, EachQuoteIsDatedWhenItIsMade)
{
    using namespace std::chrono;
    // The answers to the two calls of today. The date set in the context below is a day earlier
    // than both, so a quote that used it would show up as 30. 12.
    std::vector<year_month_day> days = {2026y / December / 31d, 2027y / January / 1d};
    std::size_t asked = 0;
    AnswerExtras extras;
    extras.quote = true;
    extras.context.date = 2026y / December / 30d;
    // Counts the calls as it answers them. The index stops at the last day, so a call too many
    // does not throw here but shows in the count checked at the end.
    extras.today = [&] { return days.at(std::min(asked++, days.size() - 1)); };
    const PriceDataSet prices = quotePrices();
    std::vector<std::string> dated;
    for (int i = 0; i < 2; ++i) {
        const json result = json::parse(AnswerOrderLine(R"({"X": 10, "Y": 10})", prices, extras));
        const std::string quote = result.value("Kalkulace", "");
        const std::size_t at = quote.find("Datum: ");
        ASSERT_NE(at, std::string::npos) << quote;
        // Cuts out the text from "Datum: " to the end of its line, so the comparison does not
        // depend on the rest of the quote.
        dated.push_back(quote.substr(at, quote.find('\n', at) - at));
    }
    EXPECT_EQ(dated, (std::vector<std::string>{"Datum: 31. 12. 2026", "Datum: 1. 1. 2027"}));
    // An order that is refused asks for no date.
    EXPECT_EQ(json::parse(AnswerOrderLine(R"({"Sirka": 1})", prices, extras)).count("error"), 1u);
    // Still two after three lines: each quote asked exactly once and the refused order not at all.
    EXPECT_EQ(asked, 2u);
}

TEST(OrderAnswer, BlankLines)
{
    EXPECT_TRUE(IsBlankLine(""));
    // A carriage return counts as blank, so an empty line from a file with Windows line ends is
    // still empty after the newline is cut off.
    EXPECT_TRUE(IsBlankLine(" \t\r"));
    EXPECT_FALSE(IsBlankLine(" {} "));
}

} // namespace

namespace {

TEST(OrderAnswer, ExplainAddsTheStepsAndChangesNothingElse)
{
    const PriceDataSet prices = quotePrices();
    AnswerExtras explain;
    explain.explain = true;
    // The first line is priced to the end. The second asks for machine drilling and ends with the
    // error mark, so the rules for the steps are tried on a calculation that breaks off too.
    for (const char *line : {R"({"X": 10, "Y": "8,5", "Pocet": 4, "PovrchovaUprava": "Pasivace"})",
             R"({"X": 10, "Y": 10, "TypVrtani": "StrojneVrtana"})"}) {
        SCOPED_TRACE(line);
        json explained = json::parse(AnswerOrderLine(line, prices, explain));
        const json steps = explained.at("Rozpis");
        explained.erase("Rozpis");
        // With the steps taken out, the answer has to equal the plain one in every field. This
        // catches an explained calculation that comes to another price.
        EXPECT_EQ(explained, json::parse(AnswerOrderLine(line, prices)));

        ASSERT_TRUE(steps.is_array());
        ASSERT_FALSE(steps.empty());
        // The full set of keys a step may have. Field, text and after are required below; the
        // others are left out when the step read no cell.
        const std::vector<std::string> keys = {
            "field", "text", "table", "row", "column", "read", "after"};
        for (const json &step : steps) {
            for (const auto &[key, value] : step.items()) {
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
                EXPECT_TRUE(value.is_string()) << key;
            }
            EXPECT_TRUE(step.contains("field") && step.contains("text") && step.contains("after"));
            // A cell is named in full or not at all.
            EXPECT_EQ(step.contains("table"), step.contains("row")) << step.dump();
        }
        // The last step of each figure holds the figure's label; an error mark ends the steps.
        for (const char *field : {"Plocha", "PlochaCelkem", "Cena", "CenaBD", "CenaCelkem"}) {
            const std::string label = explained.at(field).get<std::string>();
            // After an error mark the later labels stay empty, and no step is expected for them.
            if (label.empty())
                continue;
            std::string last;
            for (const json &step : steps) {
                // Later steps of the same field overwrite the text, so after the loop it holds the
                // final one. If a field has a label but no step, it stays empty and the check
                // below fails.
                if (step.at("field") == field)
                    last = step.at("after").get<std::string>();
            }
            EXPECT_EQ(last, label) << field;
        }
    }
    const json impossible = json::parse(
        AnswerOrderLine(R"({"X": 10, "Y": 10, "TypVrtani": "StrojneVrtana"})", prices, explain));
    // The step that stops the calculation is the last one, and its text is the same message that
    // the window shows.
    EXPECT_EQ(impossible.at("Rozpis").back().at("text"), impossible.at("Info"));
    EXPECT_EQ(impossible.at("Rozpis").back().at("after"), "Chyba! ");
    // A refused line stays an error without steps.
    EXPECT_EQ(json::parse(AnswerOrderLine(R"({"Sirka": 1})", prices, explain)).count("Rozpis"), 0u);
}

// Scoring at an express term: the labels keep what the run gives, while the quote, the prices by
// count and term and the steps answer as for an order without a price.
TEST(OrderAnswer, ExpressConflictHasNoPriceInTheExtras)
{
    const std::string conflict = "Drážkování nelze dělat s expresním termínem !!";
    const std::string line = R"({"Deska": "Oboustranna", "X": 10, "Y": 8, "Pocet": 50, )"
                             R"("Maska": "Smaskou", "PovrchovaUprava": "Cinovani", )"
                             R"("TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle", )"
                             R"("Drazkovani": true, "DrazkaX": 5, "DrazkaY": 2, )"
                             R"("Termin": "Zrychlený 7 dnů"})";
    // All extras are asked for at once, so quote, table and steps have to agree about the same
    // order. The default price data are used because the line names a term from their list.
    AnswerExtras extras;
    extras.quote = true;
    extras.priceMatrix = true;
    extras.explain = true;
    extras.context.date = std::chrono::year{2027} / std::chrono::January / 5;
    const json answer = json::parse(AnswerOrderLine(line, DefaultPriceData(), extras));
    ASSERT_EQ(answer.count("error"), 0u) << answer.dump();
    EXPECT_EQ(answer.at("Info"), conflict);
    // The total label is filled in spite of the conflict, so the labels alone do not show that the
    // order cannot be made. The checks below are about the extras, which must say so.
    EXPECT_NE(answer.at("CenaCelkem"), "");

    const std::string quote = answer.at("Kalkulace");
    EXPECT_NE(quote.find("nelze vyrobit: " + conflict + "\n"), std::string::npos) << quote;
    EXPECT_EQ(quote.find("Celkem s DPH"), std::string::npos) << quote;

    const json &table = answer.at("CenyPodlePoctu");
    const std::size_t terms = table.at("Terminy").size();
    // The checks below use the last term and the one before it, so at least two are needed; terms
    // - 2 would wrap around with fewer.
    ASSERT_GT(terms, 1u);
    for (const json &row : table.at("Radky")) {
        // Runs over all the terms but the last. Scoring rules these out, so no count may show a
        // total there.
        for (std::size_t term = 0; term + 1 < terms; ++term)
            EXPECT_EQ(row.at("Ceny").at(term).count("CenaCelkem"), 0u) << row.dump();
        if (row.at("Zadano") == true) {
            EXPECT_EQ(row.at("Ceny").at(terms - 2).at("Chyba"), conflict);
        }
    }
    // A hint at something cheaper may name only the last term, because the others cannot be had
    // with scoring.
    for (const json &hint : table.at("Levneji"))
        EXPECT_EQ(hint.at("Termin"), table.at("Terminy").back()) << hint.dump();

    const json &steps = answer.at("Rozpis");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().at("text"), conflict);
    // The steps end with this text and not with the usual "Chyba! ", since the calculation itself
    // did run through to a total.
    EXPECT_EQ(steps.back().at("after"), "nelze – na dotaz");
}

} // namespace
