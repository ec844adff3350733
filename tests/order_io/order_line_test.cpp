/*
 * Checks that an order written by WriteOrderLine and read by ReadOrderLine comes back the same in
 * its fields and at the same price. One helper builds orders as the window holds them, another
 * compares two orders field by field. Further tests cover the line that names nothing, list items
 * that share a name, and lines that are refused with the field at fault. Writer and reader need
 * the same price set, because materials and terms are stored as names or positions in its lists.
 */
#include "order_io/order_line.h"

#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "order_io/answer.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Orders as the window holds them: lists of the board type, texts as typed.
std::vector<std::pair<std::string, OrderInputs>> windowOrders()
{
    const PriceDataSet &prices = DefaultPriceData();
    std::vector<std::pair<std::string, OrderInputs>> orders;

    const OrderInputs start = OrderForBoardType(prices, false);
    orders.emplace_back("window after start", start);

    OrderInputs every = start;
    const auto materialsO = FillListFromTable(prices.MaterialyO);
    const auto termsO = FillListFromTable(prices.ExO);
    // Takes the second choice of the first radio group, the double-sided board. It has to go with
    // the lists below, which come from the tables for double-sided boards: a reader looks up names
    // in the lists of the board type on the line.
    every.select(OrderInputs::radioGroups()[0], OrderInputs::radioGroups()[0].choices[1]);
    every.Material =
        PickFromList(materialsO, static_cast<int>(materialsO.size()) - 1); // Czech letters
    every.Termin = PickFromList(termsO, 1);
    every.X = "12,5";
    // Texts that a number would not keep: "-0" has a sign, "abc" is no number, "2.50" ends in a
    // zero and " 4 " has blanks. They have to come back exactly as typed.
    every.Y = "-0";
    every.Pocet = "abc";
    every.PocetMotivu = "2.50";
    every.RucneVrtanaOtvoru = "7";
    every.FR1 = "1e3";
    every.FR2 = " 4 ";
    // A quote and a backslash, the two printable characters that JSON has to escape.
    every.FR3 = "\"\\";
    every.DigitalizacePocet = "120";
    every.DrazkaX = "999";
    every.DrazkaY = "";
    every.Smaskou = true;
    every.BezMasky = false;
    every.Lakovani = false;
    every.Cinovani = true;
    every.BezPotisku = false;
    every.OboustrannyPotisk = true;
    every.Nevrtana = false;
    every.StrojneVrtana = true;
    every.NaPapire = false;
    every.Jiny = true;
    every.Frezovani = true;
    every.Drazkovani = true;
    every.DigitalizaceVrtacky = true;
    every.DigitalizaceVse = true;
    orders.emplace_back("every field changed", every);

    OrderInputs nothing = start;
    // Position -1 is how a list holds no selection. It has to come back as such and not as the
    // default material.
    nothing.Material = PickFromList(FillListFromTable(prices.MaterialyJ), -1);
    orders.emplace_back("no material selected", nothing);
    return orders;
}

// Walks the field tables of OrderInputs, so a field added to one of them is compared without a
// change here. EXPECT instead of ASSERT lets one run report every field that differs.
void expectSameOrder(const OrderInputs &a, const OrderInputs &b)
{
    for (const auto &entry : OrderInputs::textEntries())
        EXPECT_EQ(a.*entry.member, b.*entry.member) << entry.name;
    for (const auto &group : OrderInputs::radioGroups()) {
        for (const auto &choice : group.choices)
            EXPECT_EQ(a.*choice.member, b.*choice.member) << choice.name;
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        EXPECT_EQ(a.*entry.member, b.*entry.member) << entry.name;
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &x = a.*entry.member;
        const ListInput &y = b.*entry.member;
        EXPECT_EQ(x.index, y.index) << entry.name;
        EXPECT_EQ(x.count, y.count) << entry.name;
        EXPECT_EQ(x.text, y.text) << entry.name;
    }
}

TEST(OrderLine, ReadsBackAsTheOrderItWasSavedFrom)
{
    for (const auto &[name, order] : windowOrders()) {
        SCOPED_TRACE(name);
        const std::string line = WriteOrderLine(order, DefaultPriceData());
        // The first newline has to be the last character, so a saved order is exactly one line and
        // ends with its line break.
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_TRUE(json::accept(line)) << line;
        const OrderFromLine read = ReadOrderLine(line, DefaultPriceData());
        ASSERT_TRUE(read.order.has_value()) << read.error << "\n" << line;
        expectSameOrder(*read.order, order);
        // The batch calculator prices the saved line as the window priced the order.
        const json answer = json::parse(AnswerOrderLine(line, DefaultPriceData()));
        // Calculated from the order in memory, not from the one read back, so a value lost on the
        // way through the line would show as a different price.
        const OrderResult result = Calculate(order, DefaultPriceData());
        EXPECT_EQ(answer["CenaCelkem"], result.CenaCelkem);
        EXPECT_EQ(answer["Info"], result.Info);
        EXPECT_EQ(answer["Cena"], result.Cena);
    }
}

// The batch calculator and the page start from the order the window starts from.
TEST(OrderLine, LineNamingNothingIsTheNewOrder)
{
    // A board type alone has to be enough to choose the right lists and defaults; the empty object
    // has to give the single-sided start.
    for (const bool doubleSided : {false, true}) {
        SCOPED_TRACE(doubleSided);
        const OrderFromLine read =
            ReadOrderLine(doubleSided ? R"({"Deska": "Oboustranna"})" : "{}", DefaultPriceData());
        ASSERT_TRUE(read.order.has_value()) << read.error;
        expectSameOrder(*read.order,
            doubleSided ? OrderForBoardType(DefaultPriceData(), true)
                        : NewOrder(DefaultPriceData()));
    }
}

// Names that differ only in letter case, or not at all: found by name, the later item would
// reopen as the earlier one, at another price.
TEST(OrderLine, ItemThatItsNameDoesNotFindIsKeptByPosition)
{
    PriceDataSet prices = DefaultPriceData();
    // Row 2 is list position 1. Its new name differs from "FR4 1,5 mm" at position 0 only in
    // letter case, which the lookup by name ignores.
    prices.MaterialyJ.setCell(0, 2, "fr4 1,5 MM");
    prices.MaterialyJ.setCell(1, 2, "1,6");
    // Gives position 2 exactly the name of position 1, so only the position can tell the two terms
    // apart.
    prices.ExJ.setCell(0, 3, prices.ExJ.cell(0, 2));
    OrderInputs order = OrderForBoardType(prices, false);
    order.X = "10";
    order.Y = "10";
    order.Pocet = "5";
    const auto materials = FillListFromTable(prices.MaterialyJ);
    const auto terms = FillListFromTable(prices.ExJ);
    // Tries the four pairs of earlier and later items, so that each list is seen to choose between
    // name and position on its own.
    for (const int material : {0, 1}) {
        for (const int term : {1, 2}) {
            SCOPED_TRACE(std::to_string(material) + " " + std::to_string(term));
            order.Material = PickFromList(materials, material);
            order.Termin = PickFromList(terms, term);
            const std::string line = WriteOrderLine(order, prices);
            const json written = json::parse(line);
            // The first of equal names keeps its name.
            EXPECT_EQ(written["Material"], material == 0 ? json("FR4 1,5 mm") : json(1)) << line;
            // Term 1 is written by its name, turned into UTF-8 as JSON needs. Term 2 is written as
            // the number 2, because its name would lead back to position 1.
            EXPECT_EQ(written["Termin"], term == 1 ? json(Cp1250ToUtf8(terms[1])) : json(2))
                << line;
            const OrderFromLine read = ReadOrderLine(line, prices);
            ASSERT_TRUE(read.order.has_value()) << read.error;
            expectSameOrder(*read.order, order);
            EXPECT_EQ(json::parse(AnswerOrderLine(line, prices))["CenaCelkem"],
                Calculate(order, prices).CenaCelkem);
        }
    }
}

TEST(OrderLine, ReaderNamesTheFieldAtFault)
{
    // Each line has one fault and the name expected in the field member. A cut-off line or an
    // array fails as a whole, so the name stays empty there and only the error text explains it.
    const struct
    {
        const char *line;
        const char *field;
    } cases[] = {
        {R"({"X": "10", "Sirka": 4})", "Sirka"},
        {R"({"Material": "Zlato 2 mm"})", "Material"},
        {R"({"Deska": "Oboustranna", "Termin": "Standard 10 dnů"})", "Termin"},
        {R"({"Frezovani": "ano"})", "Frezovani"},
        {R"({"X": 1, "X": 2})", "X"},
        {R"({"X": 1,)", ""},
        {"[1, 2]", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const OrderFromLine read = ReadOrderLine(c.line, DefaultPriceData());
        EXPECT_FALSE(read.order.has_value());
        EXPECT_EQ(read.field, c.field);
        EXPECT_FALSE(read.error.empty());
    }
}

} // namespace
