/*
 * Checks that tracing a price calculation records the right steps and leaves the result itself
 * unchanged. Small builders make orders with known options, and TraceCalculation runs each one,
 * returning the steps and filling an OrderResult through its pointer argument. The steps are then
 * compared with stored text, with the result's own message and price, or with the shortened list
 * from ExplainCalculation. Prices start from DefaultPriceData, so the expected words and amounts
 * depend on that data.
 */
#include "pricing/calculation_trace.h"

#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "tests/pricing/fixture.h"
#include "tests/support/board_orders.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Single-sided, lacquered, drilled by hand from paper: the lacquer minimum and the hand drilling.
OrderInputs singleSidedOrder()
{
    OrderInputs order = OrderForBoardType(DefaultPriceData(), false);
    order.X = "4";
    // Sizes are text with a decimal comma, so this is three and a half.
    order.Y = "3,5";
    order.Pocet = "6";
    choose(order, "RucneVrtana");
    order.RucneVrtanaOtvoru = "24";
    return order;
}

// Plated-through, tinned, from design files: the board type's own table and columns.
OrderInputs platedThroughOrder()
{
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "25");
    choose(order, "Prokovena");
    choose(order, "BezMasky");
    order.X = "16";
    return order;
}

// One line per step: the figure, the words, the cell read and the value after.
std::string stepsText(const CalculationTrace &steps)
{
    std::string text;
    for (const CalculationStep &step : steps) {
        text += step.field + ": " + step.text;
        // A step with a table shows table, row, column and value read in brackets; one with only a
        // value read shows that value alone, and one with neither gets no brackets. The fixtures
        // are compared with this layout, so changing it means renewing them.
        if (!step.table.empty())
            text += " [" + step.table + " | " + step.row + " | " + step.column + " | " + step.read
                + "]";
        else if (!step.read.empty())
            text += " [" + step.read + "]";
        text += " -> " + step.after + "\n";
    }
    return text;
}

TEST(CalculationTrace, StepTextsMatchTheirFixtures)
{
    const struct
    {
        // Labels the case in failure messages and, with .txt added, names its fixture, so a new
        // case needs a fixture of that name.
        const char *name;
        OrderInputs order;
    } cases[] = {
        {"trace_single_sided", singleSidedOrder()},
        {"trace_double_sided", DesignFileOrder(DefaultPriceData(), "12")},
        {"trace_plated_through", platedThroughOrder()},
        {"trace_every_option",
            AtExpressTerm(EveryOptionOrder(DefaultPriceData()), DefaultPriceData())},
        {"trace_impossible", ImpossibleOrder(DefaultPriceData())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrderResult traced;
        const CalculationTrace steps = TraceCalculation(c.order, DefaultPriceData(), &traced);
        // Tracing must not influence the calculation: the result filled in along with the steps
        // has to equal that of a plain Calculate on the same input.
        EXPECT_EQ(traced, Calculate(c.order, DefaultPriceData()));
        expectFixture(std::string(c.name) + ".txt", stepsText(steps));
    }
}

TEST(CalculationTrace, FailedRunEndsWithTheCheckThatFailedAndItsMessage)
{
    OrderResult result;
    const CalculationTrace steps =
        TraceCalculation(ImpossibleOrder(DefaultPriceData()), DefaultPriceData(), &result);
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().op, TraceOp::Fail);
    EXPECT_EQ(steps.back().text, result.Info);
    EXPECT_EQ(steps.back().after, result.Cena);
    // The order fails before it is fully priced, so steps for any figure beyond the two areas and
    // the price would be wrong here.
    for (const CalculationStep &step : steps)
        EXPECT_TRUE(step.field == "Plocha" || step.field == "PlochaCelkem" || step.field == "Cena")
            << step.field << ": " << step.text;
}

// What an explanation shows of an order without a price: the steps up to the one that leaves it
// without a price, and no figure that the order was not given.
TEST(ExplainedSteps, EndAtWhatLeavesTheOrderWithoutAPrice)
{
    OrderInputs late = DesignFileOrder(DefaultPriceData(), "12");
    // Films are priced before the first term turns down design files: the run ends in the term
    // step.
    late.Termin = PickFromList(FillListFromTable(DefaultPriceData().ExO), 0);
    const struct
    {
        const char *name;
        OrderInputs order;
        std::string last;
    } cases[] = {
        {"express conflict",
            AtExpressTerm(EveryOptionOrder(DefaultPriceData()), DefaultPriceData()),
            "Frézování nelze dělat s expresním termínem !!"},
        {"first term", late,
            "Ze zvolené předlohy nelze v tomto terminu desku vyrobit bez předchozí domluvy !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrderResult result;
        const CalculationTrace all = TraceCalculation(c.order, DefaultPriceData(), &result);
        ASSERT_FALSE(result.hasPrice());
        const CalculationTrace shown = ExplainCalculation(c.order, DefaultPriceData());
        // The short way and the long way must agree: ExplainCalculation gives what ExplainedSteps
        // makes of the full trace and its result.
        EXPECT_EQ(shown, ExplainedSteps(all, result));
        ASSERT_FALSE(shown.empty());
        // Strictly fewer, since both orders record steps that the explanation has to drop.
        EXPECT_LT(shown.size(), all.size());
        EXPECT_EQ(shown.back().op, TraceOp::Fail);
        EXPECT_EQ(shown.back().text, c.last);
        EXPECT_EQ(shown.back().field, "Cena");
        for (const CalculationStep &step : shown) {
            EXPECT_TRUE(
                step.field == "Plocha" || step.field == "PlochaCelkem" || step.field == "Cena")
                << step.field << ": " << step.text << " " << step.after;
            // Conflict steps may stand in the full trace but not in what is shown; the closing
            // Fail step carries the message instead.
            EXPECT_NE(step.op, TraceOp::Conflict);
        }
    }
    // A priced order is explained whole.
    const OrderInputs priced = DesignFileOrder(DefaultPriceData(), "12");
    EXPECT_EQ(ExplainCalculation(priced, DefaultPriceData()),
        TraceCalculation(priced, DefaultPriceData()));
}

TEST(CalculationTrace, CellsAreNamedAsTheEditorNamesThem)
{
    // The order and the trace must both use this changed set, not the default one.
    PriceDataSet prices = DefaultPriceData();
    // What the editor's column holds names it, whatever its heading cell says.
    prices.CenikOboustranne.setCell(BoardColumn::DrilledTinnedMasked, 0, "x");
    const CalculationTrace steps = TraceCalculation(DesignFileOrder(prices, "12"), prices);
    // Counts the steps that reached the checks below. Without it, a reworded step would match no
    // prefix, its checks would be skipped and the test would still pass.
    int named = 0;
    for (const CalculationStep &step : steps) {
        if (step.text.starts_with("sazba za dm2")) {
            ++named;
            // The amount is pinned, so a new default rate in this cell has to be entered here too.
            EXPECT_EQ(step.text, "sazba za dm2 (cínovaná, s maskou, strojně vrtaná): 461,00 Kč");
            EXPECT_EQ(step.table, "Prodejní ceny, Oboustranné");
            EXPECT_EQ(step.row, "řádek 3 „5“");
            EXPECT_EQ(step.column, "cínovaná, s maskou, strojně vrtaná");
        }
        if (step.text.starts_with("× koeficient materiálu")) {
            ++named;
            EXPECT_EQ(step.table, "Materiály, Oboustranné");
            EXPECT_EQ(step.row, "řádek 1 „FR4 1,5 mm“");
            EXPECT_EQ(step.column, "koeficient");
        }
        if (step.text.starts_with("s DPH") && step.field == "Cena") {
            ++named;
            EXPECT_EQ(step.table, "Ostatní");
            EXPECT_EQ(step.row, "Sazba DPH pro plošné spoje");
        }
    }
    EXPECT_EQ(named, 3);
}

} // namespace
