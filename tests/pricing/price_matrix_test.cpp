/*
 * Holds the price table, with counts as rows and terms as columns, to the single runs of
 * Calculate() that its cells stand for. BuildPriceMatrix() comes first; FindCheaperCounts() then
 * writes its hints into the same matrix and adds rows for the counts they name, so row indexes
 * taken before that call may no longer fit. Some tests pin figures on the default list or on the
 * small one from bandedPrices(). The widest one compares the hints with exhaustiveCheaperCounts()
 * over lists from shuffledPrices().
 */
#include "pricing/price_matrix.h"

#include "Editace/Editace.h"
#include "bench/random_orders.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>

namespace {

TEST(PriceMatrix, EveryCellIsTheSingleRunOfItsCountAndTerm)
{
    // Scoring in panels of 5 x 2 makes counts that do not fill whole panels impossible, and the
    // first, fastest term is impossible with films: the table holds both kinds of failure.
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    // A panel holds 5 x 2 = 10 pieces, so 10 and 20 fill whole panels while 1, 2, 3, 5 and 12 do
    // not.
    order.Drazkovani = true;
    order.DrazkaX = "5";
    order.DrazkaY = "2";
    const PriceMatrix matrix = BuildPriceMatrix(order, DefaultPriceData());

    // The columns must follow ExO, the term list of double-sided boards. Its names are in
    // Windows-1250 and those of the matrix in UTF-8, hence the conversions below.
    const std::vector<std::string> terms = FillListFromTable(DefaultPriceData().ExO);
    ASSERT_EQ(matrix.columns.size(), terms.size());
    ASSERT_EQ(matrix.cells.size(), matrix.rows.size());
    int possible = 0;
    int impossible = 0;
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        for (std::size_t column = 0; column < terms.size(); ++column) {
            SCOPED_TRACE(matrix.rows[row].count + " / " + Cp1250ToUtf8(terms[column]));
            EXPECT_EQ(matrix.columns[column].name, Cp1250ToUtf8(terms[column]));
            // A fresh copy for each cell, so that only the count and the term differ from the
            // order behind the matrix.
            OrderInputs single = order;
            single.Pocet = matrix.rows[row].count;
            // The term goes in as the price list spells it, not in the converted form shown as the
            // column's name.
            single.Termin = {
                static_cast<int>(column), static_cast<int>(terms.size()), terms[column]};
            const OrderResult result = Calculate(single, DefaultPriceData());
            const PriceMatrixCell &cell = matrix.cells[row][column];
            ASSERT_EQ(cell.possible, result.hasPrice());
            if (cell.possible) {
                ++possible;
                EXPECT_EQ(cell.total, result.CenaCelkem);
                // The price per piece comes from the total as printed, so it agrees with the
                // figure shown beside it, and is itself rounded to two decimals.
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
    // If one kind of cell were missing, its branch above would have checked nothing.
    EXPECT_GT(possible, 0);
    EXPECT_GT(impossible, 0);
    // One piece does not fill a panel; at the first term the artwork check speaks last.
    EXPECT_EQ(matrix.cells[0].back().reason.rfind("Počet kusů neodpovídá", 0), 0u);
    // rfind() from position 0 can match only at the start, so the reason may go on after these
    // words.
    EXPECT_EQ(matrix.cells[0].front().reason.rfind("Ze zvolené předlohy", 0), 0u);
}

// Scoring at an express term lets the run finish with the board at nothing per dm2: a total far
// below the standard term's. Such a cell is no price, and no hint comes from it or leads to it.
TEST(PriceMatrix, ExpressConflictCellsHaveNoPriceAndGiveNoHint)
{
    // 50 pieces fill five panels of 10, so the count itself is no obstacle and the clash of
    // scoring and term comes to light.
    OrderInputs order = DesignFileOrder(DefaultPriceData(), "50");
    order.Drazkovani = true;
    order.DrazkaX = "5";
    order.DrazkaY = "2";
    PriceMatrix matrix = BuildPriceMatrix(order, DefaultPriceData());
    FindCheaperCounts(matrix, order, DefaultPriceData());
    // The last column is the standard term; the columns before it are the express ones.
    const std::size_t standard = matrix.columns.size() - 1;
    ASSERT_GT(standard, 0u);
    int conflicts = 0;
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        SCOPED_TRACE(matrix.rows[row].count);
        for (std::size_t column = 0; column < standard; ++column) {
            const PriceMatrixCell &cell = matrix.cells[row][column];
            EXPECT_FALSE(cell.possible);
            EXPECT_TRUE(cell.total.empty());
            // CellOrder() turns a row and a column back into an order, so the bare run can be set
            // against what the cell shows. This also covers rows added by the search for hints.
            const OrderResult result =
                Calculate(CellOrder(order, matrix, static_cast<int>(row), static_cast<int>(column)),
                    DefaultPriceData());
            // A run that got to its end has set PocetPredloh even where the cell shows no price.
            // That tells the conflict apart from runs that stopped earlier for another reason,
            // whose texts are not pinned here.
            if (result.PocetPredloh.has_value()) {
                ++conflicts;
                EXPECT_EQ(cell.reason, "Drážkování nelze dělat s expresním termínem !!");
            }
        }
    }
    EXPECT_GT(conflicts, 0);
    for (const CheaperCount &hint : matrix.cheaper)
        EXPECT_EQ(static_cast<std::size_t>(hint.column), standard) << hint.text;
}

TEST(PriceMatrix, RowsAreTheTypedCountAndTheStandardOnesOnce)
{
    // The standard counts make 12 rows. A typed count that is not among them adds a thirteenth at
    // its place by value, so 12 lands at index 5 and 2000 at index 12. "10,0" equals 10 and shares
    // its row. A text that is no positive number adds nothing and leaves typedRow at -1.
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
        // Strictly ascending values also rule out two rows for one count.
        for (std::size_t i = 1; i < matrix.rows.size(); ++i)
            EXPECT_LT(matrix.rows[i - 1].value, matrix.rows[i].value);
    }
    // The typed row prices exactly what was typed.
    const PriceMatrix matrix =
        BuildPriceMatrix(DesignFileOrder(DefaultPriceData(), "2.5"), DefaultPriceData());
    // The row keeps two spellings: `shown` has the decimal comma, while `count` keeps the typed
    // text that goes into the calculation.
    EXPECT_EQ(matrix.rows[2].count, "2.5");
}

// A count so small that the total divided by it overflows, on a list whose smallest band is
// priced by area: the typed row says why it has no price rather than showing "INF" per piece.
TEST(PriceMatrix, NoPricePerPieceOfInfinity)
{
    PriceDataSet prices = DefaultPriceData();
    // Starts at column 1 because column 0 holds the band's limit, which has to stay.
    for (int column = 1; column < prices.CenikOboustranne.columnCount(); ++column)
        prices.CenikOboustranne.setCell(column, 1, "40");
    // The count has to be read as a number above zero. A double would turn 1e-4940 into 0 and the
    // order would get no typed row; in extended precision it survives, and dividing an ordinary
    // total by it overflows.
    const OrderInputs order = DesignFileOrder(prices, "1e-4940");
    PriceMatrix matrix = BuildPriceMatrix(order, prices);
    FindCheaperCounts(matrix, order, prices);
    ASSERT_EQ(matrix.typedRow, 0);
    int tooSmall = 0;
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        for (const PriceMatrixCell &cell : matrix.cells[row]) {
            SCOPED_TRACE(matrix.rows[row].count);
            EXPECT_EQ(cell.perPiece.find("INF"), std::string::npos) << cell.perPiece;
            // Row 0 is the typed count, so none of its cells may have a price. The other rows are
            // free to have one.
            EXPECT_TRUE(row > 0 || !cell.possible);
            tooSmall += cell.reason == TinyCountRefusal;
        }
    }
    // Every term whose run has a price says so; express terms may have reasons of their own.
    EXPECT_GT(tooSmall, 0);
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
    // Other rows and terms may have hints of their own, so the one for the typed count at the
    // standard term is looked up rather than expected at a fixed place.
    const auto hint = std::find_if(matrix.cheaper.begin(), matrix.cheaper.end(),
        [&](const CheaperCount &c) { return c.row == matrix.typedRow && c.column == standard; });
    ASSERT_NE(hint, matrix.cheaper.end());
    EXPECT_EQ(hint->text, "13 ks vyjde levněji než 12 ks");
    // The total of 13 pieces is 5174.00, against 5762.00 for the 12 that were typed.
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
    // Column 0 is the area from which a band applies and column 2 the price per dm2 that the
    // test's order uses: 10 from 0 on, 5 from 5 dm2 on.
    prices.CenikJednostranne.setCell(0, 1, "0");
    prices.CenikJednostranne.setCell(2, 1, "10");
    prices.CenikJednostranne.setCell(0, 2, "5");
    prices.CenikJednostranne.setCell(2, 2, "5");
    for (std::string *rate :
        {&prices.SazbaDPS, &prices.SazbaTech, &prices.SazbaDigit, &prices.SazbaFilm})
        *rate = "0";
    // With these charges at nought the total is the board price alone, which keeps the sums easy
    // to check by hand.
    for (std::string *text : {&prices.MinCenaLak, &prices.CenaRucnihoVrtani, &prices.MinCenaFilmu,
             &prices.TechPripDraz, &prices.TechPripFrez, &prices.Pri1, &prices.Plus1, &prices.Pri2,
             &prices.Plus2, &prices.Pri3, &prices.Plus3})
        *text = "0";
    return prices;
}

TEST(PriceMatrix, HintNamesTheSmallestLargerCountThatCostsLess)
{
    // The board is 1 dm2, so a count of 3 costs 3 x 10 = 30, 4 costs 40 and 5 costs 5 x 5 = 25.
    // Counts 1 and 2 cost 10 and 20, less than any larger count, and get no hint.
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
    // The typed 4 takes index 3 between the standard 3 and 5, which moves 5 to index 4.
    ASSERT_EQ(matrix.rows[4].shown, "5");
    EXPECT_EQ(matrix.cells[2][0].total, "30.00");
    EXPECT_EQ(matrix.cells[3][0].total, "40.00");
    EXPECT_EQ(matrix.cells[3][0].perPiece, "10.00");
    EXPECT_EQ(matrix.cells[4][0].total, "25.00");
    // Hints come in the order of the rows, and each names 5, the first count at the lower price.
    ASSERT_EQ(matrix.cheaper.size(), 2u);
    EXPECT_EQ(matrix.cheaper[0].row, 2);
    EXPECT_EQ(matrix.cheaper[0].text, "5 ks vyjde levněji než 3 ks");
    EXPECT_EQ(matrix.cheaper[1].row, matrix.typedRow);
    EXPECT_EQ(matrix.cheaper[1].text, "5 ks vyjde levněji než 4 ks");
    EXPECT_EQ(matrix.cheaper[1].total, "25.00");
}

// The search as it was first written: every whole count after the row's, in turn. The search
// from the price steps must name the very same counts.
std::vector<CheaperCount> exhaustiveCheaperCounts(
    const PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices)
{
    std::vector<CheaperCount> hints;
    const Editace::ExtendedPrecision precision;
    const Editace::Extended largest = matrix.rows.back().value;
    // The largest row is compared before it is converted, so a huge typed count never has to fit
    // an int.
    const int limit = largest >= CheaperCountSearchLimit
        ? CheaperCountSearchLimit
        : static_cast<int>(Editace::ToInt64(largest));
    // The terms form the outer loop so that runs can be shared, but hints are wanted row by row.
    // They are gathered per row here and joined at the end.
    std::vector<std::vector<CheaperCount>> found(matrix.rows.size());
    for (std::size_t column = 0; column < matrix.columns.size(); ++column) {
        // Runs of one term, indexed by count, so each count is calculated at most once however
        // many rows look at it. The extra element makes `limit` itself a valid index.
        std::vector<std::optional<OrderResult>> runs(static_cast<std::size_t>(limit) + 1);
        OrderInputs countOrder = order;
        countOrder.Termin = matrix.columns[column].term;
        for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
            const PriceMatrixCell &cell = matrix.cells[row][column];
            // A cell without a price has nothing to undercut, and a row at or above the limit has
            // no larger count left to try.
            if (!cell.possible || matrix.rows[row].value >= limit)
                continue;
            const Editace::Extended total = Editace::TextToNumber(cell.total);
            // The search starts at the next whole count: for a row of 12 at 13.
            const int first = static_cast<int>(Editace::ToInt64(matrix.rows[row].value)) + 1;
            for (int count = first; count <= limit; ++count) {
                std::optional<OrderResult> &run = runs[static_cast<std::size_t>(count)];
                if (!run) {
                    countOrder.Pocet = std::to_string(count);
                    run = Calculate(countOrder, prices);
                }
                // A run that stopped early has no PocetPredloh, and its total must not pass for a
                // low price. Equal totals do not count as cheaper.
                if (run->PocetPredloh && Editace::TextToNumber(run->CenaCelkem) < total) {
                    found[row].push_back({static_cast<int>(row), static_cast<int>(column),
                        std::to_string(count), run->CenaCelkem,
                        std::to_string(count) + " ks vyjde levněji než " + matrix.rows[row].shown
                            + " ks"});
                    // Counts go upwards, so the first hit is the smallest cheaper count and the
                    // only one named for this row and term.
                    break;
                }
            }
        }
    }
    for (const std::vector<CheaperCount> &rowHints : found)
        hints.insert(hints.end(), rowHints.begin(), rowHints.end());
    return hints;
}

// Writes hints for a failure message as row count, column, cheaper count and total, such as "4/0
// -> 5 25.00; ". The matrix must be the one whose rows the hints index, or wrong counts are
// printed.
std::string describe(const std::vector<CheaperCount> &hints, const PriceMatrix &matrix)
{
    std::string text;
    for (const CheaperCount &hint : hints) {
        text += matrix.rows[static_cast<std::size_t>(hint.row)].count + "/"
            + std::to_string(hint.column) + " -> " + hint.count + " " + hint.total + "; ";
    }
    return text;
}

// The default price list with its band limits moved, its rates scaled (now and then below zero),
// other roundings and VAT rates, so that prices step at other counts; now and then a material
// coefficient or a term surcharge that turns a shared-out price round.
PriceDataSet shuffledPrices(std::mt19937 &random)
{
    // The order of the draws from `random` decides every later list and order, so a draw added or
    // moved here changes all the cases that follow.
    PriceDataSet prices = DefaultPriceData();
    // Scaled in the project's own number type, which the software build keeps apart from double.
    std::uniform_int_distribution<int> percent(30, 250);
    const auto number = [](Editace::Extended value) { return Editace::NumberToText(2, value); };
    for (PriceTable *table : {&prices.CenikJednostranne, &prices.CenikOboustranne,
             &prices.CenikProkovene, &prices.CenikFolioveJednostranne,
             &prices.CenikFolioveOboustranne, &prices.CenikDrazkovani, &prices.CenikFrezovani}) {
        for (int row = 1; row <= PriceTable::LastRow; ++row) {
            const Editace::Extended limit = Editace::TextToNumber(table->cell(0, row));
            // Rows whose limit reads as 0 stay as they are; scaling would not move such a limit
            // anyway.
            if (limit == 0)
                continue;
            for (int column = 0; column < table->columnCount(); ++column) {
                const Editace::Extended value = Editace::TextToNumber(table->cell(column, row));
                // Each cell gets a factor of its own, limits included, so a limit of 5 may end
                // anywhere from 1.5 to 12.5 and the bands need not stay in ascending order.
                Editace::Extended changed =
                    value * Editace::Extended(percent(random)) / Editace::Extended(100);
                // Only prices change sign, about one in 40. The test of the column comes first, so
                // a limit uses up no draw here.
                if (column > 0 && random() % 40 == 0)
                    changed = -changed;
                table->setCell(column, row, number(changed));
            }
        }
    }
    for (std::string *rate :
        {&prices.SazbaDPS, &prices.SazbaTech, &prices.SazbaDigit, &prices.SazbaFilm})
        *rate = std::to_string(std::array{0, 10, 15, 21}[random() % 4]);
    // Gives an index from -1 to 4. The cast comes before the subtraction because the generator's
    // numbers are unsigned and 0 - 1 would wrap round.
    for (RoundingSetting *rounding : {&prices.ZaokrDesky, &prices.ZaokrFilmu, &prices.ZaokrTech,
             &prices.ZaokrDig, &prices.ZaokrDrazka, &prices.ZaokrFreza})
        rounding->setIndex(static_cast<int>(random() % 6) - 1);
    // About one list in four gets a negative coefficient for the first material of each board
    // type.
    if (random() % 4 == 0) {
        for (PriceTable *materials : {&prices.MaterialyJ, &prices.MaterialyO, &prices.MaterialyP})
            materials->setCell(MaterialColumn::Coefficient, 1, "-0,8");
    }
    if (random() % 4 == 0) {
        for (PriceTable *terms : {&prices.ExJ, &prices.ExO, &prices.ExP})
            terms->setCell(TermColumn::Surcharge, 1, "-180");
    }
    return prices;
}

TEST(PriceMatrix, SearchFromPriceStepsNamesTheCountsOfTheExhaustiveSearch)
{
    // A fixed seed makes a failure repeatable with the same standard library. The distribution
    // used for the percentages may give other numbers with another one.
    std::mt19937 random(20261216);
    int hints = 0;
    int orders = 0;
    // 12 lists of 14 orders make 168 comparisons. The exhaustive search is slow, so a sanitized
    // build runs 3 lists, or 42 orders.
    const int lists = TESSAROQUINT_SANITIZED ? 3 : 12;
    for (int list = 0; list < lists; ++list) {
        const PriceDataSet prices = list == 0 ? DefaultPriceData() : shuffledPrices(random);
        for (int i = 0; i < 14; ++i) {
            OrderInputs order = randomOrder(prices, random);
            // A size that gives no area still prices the rest of the order.
            if (i % 7 == 6)
                order.X = i % 2 == 0 ? "0" : "-3";
            PriceMatrix matrix = BuildPriceMatrix(order, prices);
            // Has to run before FindCheaperCounts(), while the matrix holds only the rows it was
            // built with.
            const std::vector<CheaperCount> expected =
                exhaustiveCheaperCounts(matrix, order, prices);
            // The expected hints index the rows as they are now. The copy keeps those rows
            // readable after the search has added its own.
            const PriceMatrix before = matrix;
            FindCheaperCounts(matrix, order, prices);
            SCOPED_TRACE("list " + std::to_string(list) + ", " + order.X + " x " + order.Y + ", "
                + order.Pocet + " ks");
            // Stops here on a difference, because the loop below uses one index for both lists.
            ASSERT_EQ(matrix.cheaper.size(), expected.size())
                << "found: " << describe(matrix.cheaper, matrix)
                << "\nexpected: " << describe(expected, before);
            for (std::size_t h = 0; h < expected.size(); ++h) {
                const CheaperCount &got = matrix.cheaper[h];
                // Rows are compared by their count, not by index: a row added further up shifts
                // those below it.
                EXPECT_EQ(matrix.rows[static_cast<std::size_t>(got.row)].count,
                    before.rows[static_cast<std::size_t>(expected[h].row)].count);
                EXPECT_EQ(got.column, expected[h].column);
                EXPECT_EQ(got.count, expected[h].count);
                EXPECT_EQ(got.total, expected[h].total);
                EXPECT_EQ(got.text, expected[h].text);
            }
            hints += static_cast<int>(expected.size());
            ++orders;
        }
    }
    // The comparison means something only where hints were found.
    EXPECT_GT(hints, orders);
}

TEST(PriceMatrix, EveryCheaperCountHasItsOwnRow)
{
    const OrderInputs order = DesignFileOrder(DefaultPriceData(), "12");
    PriceMatrix matrix = BuildPriceMatrix(order, DefaultPriceData());
    FindCheaperCounts(matrix, order, DefaultPriceData());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(matrix.cheaper.empty());
    for (const CheaperCount &hint : matrix.cheaper) {
        const auto row = std::find_if(matrix.rows.begin(), matrix.rows.end(),
            [&hint](const PriceMatrixRow &r) { return r.count == hint.count; });
        ASSERT_NE(row, matrix.rows.end()) << hint.count;
        const auto index = static_cast<std::size_t>(row - matrix.rows.begin());
        // The added row is priced like the others, so its cell at the hint's term must show the
        // very total the hint promises.
        EXPECT_EQ(matrix.cells[index][static_cast<std::size_t>(hint.column)].total, hint.total);
    }
    ASSERT_EQ(matrix.cells.size(), matrix.rows.size());
    for (std::size_t row = 1; row < matrix.rows.size(); ++row)
        EXPECT_LT(matrix.rows[row - 1].value, matrix.rows[row].value);
    // typedRow has to move along when rows are added before the typed one.
    EXPECT_EQ(matrix.rows[static_cast<std::size_t>(matrix.typedRow)].count, "12");
}

TEST(PriceMatrix, EmptyTermListGivesOneColumnOfTheOrdersOwnTerm)
{
    PriceDataSet prices = bandedPrices();
    // Blanks the only name in the list, which leaves no terms at all.
    prices.ExJ.setCell(0, 1, "");
    OrderInputs order;
    order.X = "10";
    order.Y = "10";
    order.Lakovani = false;
    order.Pasivace = true;
    order.Material = {0, 1, "FR4"};
    const PriceMatrix matrix = BuildPriceMatrix(order, prices);
    ASSERT_EQ(matrix.columns.size(), 1u);
    // Index -1 is the order's own term, with nothing selected. The single column is priced with
    // it, so the first cell equals the plain run of the order.
    EXPECT_EQ(matrix.columns[0].term.index, -1);
    EXPECT_EQ(matrix.cells[0][0].total, Calculate(order, prices).CenaCelkem);
}

} // namespace
