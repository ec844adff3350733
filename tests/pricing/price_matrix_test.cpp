#include "pricing/price_matrix.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>

namespace {

TEST(PriceMatrix, EveryCellIsTheSingleRunOfItsCountAndTerm)
{
    // Scoring in panels of 5 x 2 makes counts that do not fill whole panels impossible, and the
    // first, fastest term is impossible with films: the table holds both kinds of failure.
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    order.Drazkovani = true;
    order.DrazkaX = "5";
    order.DrazkaY = "2";
    const PriceMatrix matrix = BuildPriceMatrix(order, DefaultPriceData());

    const std::vector<std::string> terms = FillListFromTable(DefaultPriceData().ExO);
    ASSERT_EQ(matrix.columns.size(), terms.size());
    ASSERT_EQ(matrix.cells.size(), matrix.rows.size());
    int possible = 0;
    int impossible = 0;
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        for (std::size_t column = 0; column < terms.size(); ++column) {
            SCOPED_TRACE(matrix.rows[row].count + " / " + Cp1250ToUtf8(terms[column]));
            EXPECT_EQ(matrix.columns[column].name, Cp1250ToUtf8(terms[column]));
            OrderInputs single = order;
            single.Pocet = matrix.rows[row].count;
            single.Termin = {
                static_cast<int>(column), static_cast<int>(terms.size()), terms[column]};
            const OrderResult result = Calculate(single, DefaultPriceData());
            const PriceMatrixCell &cell = matrix.cells[row][column];
            ASSERT_EQ(cell.possible, result.PocetPredloh.has_value());
            if (cell.possible) {
                ++possible;
                EXPECT_EQ(cell.total, result.CenaCelkem);
                EXPECT_EQ(cell.perPiece,
                    Editace::NumberToText(2,
                        Editace::TextToNumber(result.CenaCelkem)
                            / Editace::TextToNumber(single.Pocet)));
            } else {
                ++impossible;
                EXPECT_EQ(cell.reason, NoPriceExplanation(result));
                EXPECT_TRUE(cell.total.empty());
            }
        }
    }
    EXPECT_GT(possible, 0);
    EXPECT_GT(impossible, 0);
    // One piece does not fill a panel; at the first term the artwork check speaks last.
    EXPECT_EQ(matrix.cells[0].back().reason.rfind("Počet kusů neodpovídá", 0), 0u);
    EXPECT_EQ(matrix.cells[0].front().reason.rfind("Ze zvolené předlohy", 0), 0u);
}

TEST(PriceMatrix, RowsAreTheTypedCountAndTheStandardOnesOnce)
{
    const struct
    {
        const char *typed;
        std::vector<std::string> firstRows;
        std::size_t rowCount;
        int typedRow;
    } cases[] = {
        {"12", {"1", "2", "3", "5", "10", "12", "20"}, 13, 5},
        {"10", {"1", "2", "3", "5", "10", "20"}, 12, 4},
        {"10,0", {"1", "2", "3", "5", "10", "20"}, 12, 4},
        {"2.5", {"1", "2", "2,5", "3"}, 13, 2},
        {"0", {"1", "2", "3"}, 12, -1},
        {"abc", {"1", "2", "3"}, 12, -1},
        {"-4", {"1", "2", "3"}, 12, -1},
        {"2000", {"1", "2"}, 13, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const PriceMatrix matrix =
            BuildPriceMatrix(DesignFileOrder(DefaultPriceData(), c.typed), DefaultPriceData());
        ASSERT_EQ(matrix.rows.size(), c.rowCount);
        for (std::size_t i = 0; i < c.firstRows.size(); ++i)
            EXPECT_EQ(matrix.rows[i].shown, c.firstRows[i]);
        EXPECT_EQ(matrix.typedRow, c.typedRow);
        for (std::size_t i = 1; i < matrix.rows.size(); ++i)
            EXPECT_LT(matrix.rows[i - 1].value, matrix.rows[i].value);
    }
    // The typed row prices exactly what was typed.
    const PriceMatrix matrix =
        BuildPriceMatrix(DesignFileOrder(DefaultPriceData(), "2.5"), DefaultPriceData());
    EXPECT_EQ(matrix.rows[2].count, "2.5");
}

TEST(PriceMatrix, ThirteenPiecesCostLessThanTwelveOnTheDefaultPriceList)
{
    const OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    PriceMatrix matrix = BuildPriceMatrix(order, DefaultPriceData());
    FindCheaperCounts(matrix, order, DefaultPriceData());
    const int standard = static_cast<int>(matrix.columns.size()) - 1;
    EXPECT_EQ(
        matrix.cells[static_cast<std::size_t>(matrix.typedRow)][static_cast<std::size_t>(standard)]
            .total,
        "5762.00");
    const auto hint = std::find_if(matrix.cheaper.begin(), matrix.cheaper.end(),
        [&](const CheaperCount &c) { return c.row == matrix.typedRow && c.column == standard; });
    ASSERT_NE(hint, matrix.cheaper.end());
    EXPECT_EQ(hint->text, "13 ks vyjde levněji než 12 ks");
    EXPECT_EQ(hint->count, "13");
    EXPECT_EQ(hint->total, "5174.00");
}

// One material, one term, no VAT, no rounding; 1 dm2 boards cost 10 each below 5 dm2 in all
// and 5 each from there on. So 5 pieces (25) cost less than 3 (30) and than 4 (40), and nothing
// else is cheaper than a smaller count.
PriceDataSet bandedPrices()
{
    PriceDataSet prices;
    prices.MaterialyJ.setCell(0, 1, "FR4");
    prices.MaterialyJ.setCell(1, 1, "1");
    prices.ExJ.setCell(0, 1, "Standard");
    prices.CenikJednostranne.setCell(0, 1, "0");
    prices.CenikJednostranne.setCell(2, 1, "10");
    prices.CenikJednostranne.setCell(0, 2, "5");
    prices.CenikJednostranne.setCell(2, 2, "5");
    for (std::string *rate :
        {&prices.SazbaDPS, &prices.SazbaTech, &prices.SazbaDigit, &prices.SazbaFilm})
        *rate = "0";
    for (std::string *text : {&prices.MinCenaLak, &prices.CenaRucnihoVrtani, &prices.MinCenaFilmu,
             &prices.TechPripDraz, &prices.TechPripFrez, &prices.Pri1, &prices.Plus1, &prices.Pri2,
             &prices.Plus2, &prices.Pri3, &prices.Plus3})
        *text = "0";
    return prices;
}

TEST(PriceMatrix, HintNamesTheSmallestLargerCountThatCostsLess)
{
    const PriceDataSet prices = bandedPrices();
    OrderInputs order;
    order.X = "10";
    order.Y = "10";
    order.Pocet = "4";
    order.Lakovani = false;
    order.Pasivace = true;
    order.NaFilmu = true;
    order.NaPapire = false;
    order.Material = {0, 1, "FR4"};
    order.Termin = {0, 1, "Standard"};
    PriceMatrix matrix = BuildPriceMatrix(order, prices);
    FindCheaperCounts(matrix, order, prices);

    ASSERT_EQ(matrix.columns.size(), 1u);
    ASSERT_EQ(matrix.rows[4].shown, "5");
    EXPECT_EQ(matrix.cells[2][0].total, "30.00");
    EXPECT_EQ(matrix.cells[3][0].total, "40.00");
    EXPECT_EQ(matrix.cells[3][0].perPiece, "10.00");
    EXPECT_EQ(matrix.cells[4][0].total, "25.00");
    ASSERT_EQ(matrix.cheaper.size(), 2u);
    EXPECT_EQ(matrix.cheaper[0].row, 2);
    EXPECT_EQ(matrix.cheaper[0].text, "5 ks vyjde levněji než 3 ks");
    EXPECT_EQ(matrix.cheaper[1].row, matrix.typedRow);
    EXPECT_EQ(matrix.cheaper[1].text, "5 ks vyjde levněji než 4 ks");
    EXPECT_EQ(matrix.cheaper[1].total, "25.00");
}

TEST(PriceMatrix, EmptyTermListGivesOneColumnOfTheOrdersOwnTerm)
{
    PriceDataSet prices = bandedPrices();
    prices.ExJ.setCell(0, 1, "");
    OrderInputs order;
    order.X = "10";
    order.Y = "10";
    order.Lakovani = false;
    order.Pasivace = true;
    order.Material = {0, 1, "FR4"};
    const PriceMatrix matrix = BuildPriceMatrix(order, prices);
    ASSERT_EQ(matrix.columns.size(), 1u);
    EXPECT_EQ(matrix.columns[0].term.index, -1);
    EXPECT_EQ(matrix.cells[0][0].total, Calculate(order, prices).CenaCelkem);
}

} // namespace
