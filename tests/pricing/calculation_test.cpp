/*
 * Checks the price calculation for circuit board orders against figures worked out by hand. A test
 * takes the small price set and the plain order that the helpers build, changes a few cells or
 * fields, runs Calculate and compares the texts and the failure reason in the OrderResult. The
 * base figures are neutral, so a changed label points to the cell or flag the test touched. Table
 * cells are addressed by column first and row second. The precision test at the end uses the
 * loaded price data instead and compares results under two processor settings.
 */
#include "pricing/calculation.h"

#include "Editace/Editace.h"
#include "data/price_data_file.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sets the cells of one table row from column 0 on; an empty string leaves a cell empty.
void setRow(PriceTable &table, int row, std::initializer_list<const char *> cells)
{
    int column = 0;
    // Columns beyond the end of the list keep what they held, so a list of one cell replaces just
    // the row's limit. The row scan test relies on this: it fills the prices first and the limits
    // afterwards.
    for (const char *text : cells)
        table.setCell(column++, row, text);
}

// A price list with only what every case needs: one material per board type with coefficient 1,
// three terms (two express, the standard last), no VAT, no rounding. Board price row 1 holds the
// column number as the price per dm2, so the price shows which column was chosen.
PriceDataSet basePrices()
{
    PriceDataSet prices;
    // The cells are the name, the coefficient and the price list index. Calculate takes the index
    // as a choice of board price table: 3 picks foil for a single-sided board and 4 for a
    // double-sided one, so the values here stay clear of both.
    setRow(prices.MaterialyJ, 1, {"FR4", "1", "1"});
    setRow(prices.MaterialyO, 1, {"FR4", "1", "2"});
    setRow(prices.MaterialyP, 1, {"FR4", "1", "5"});
    // Column 0 is the row's limit. Columns 1 to 3 are the rates for lacquered, passivated and
    // tinned boards, 4 and 5 the print surcharges, 6 and 7 the rates with mask, 8 and 9 with
    // machine drilling, 10 and 11 with both. A price of 8.00 for 1 dm2 therefore means column 8.
    setRow(prices.CenikJednostranne, 1,
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    // The offset of 100 tells the two tables apart: a passivated board of 1 dm2 costs 2.00 from
    // the single-sided table and 102.00 from this one.
    setRow(prices.CenikOboustranne, 1,
        {"0", "101", "102", "103", "104", "105", "106", "107", "108", "109", "110", "111"});
    // The second cell is the surcharge in percent. Rows count from 1 and the order's term index
    // from 0, so index 1 is the term in row 2.
    for (PriceTable *terms : {&prices.ExJ, &prices.ExO, &prices.ExP}) {
        setRow(*terms, 1, {"Expres 1", "100"});
        setRow(*terms, 2, {"Expres 2", "50"});
        setRow(*terms, 3, {"Standard", "0"});
    }
    return prices;
}

// A passivated single-sided board of 10 x 10 cm (1 dm2), one piece, on paper, standard term.
OrderInputs baseOrder()
{
    OrderInputs order;
    order.X = "10";
    order.Y = "10";
    order.Lakovani = false;
    order.Pasivace = true;
    // The three values are the selected index, the number of items in the list and the selected
    // text. Index 0 stands for table row 1.
    order.Material = {0, 1, "FR4"};
    // Index 2 of 3 is the last item, which counts as the standard term. Changing the item count
    // without the index would turn this into an express order.
    order.Termin = {2, 3, "Standard"};
    return order;
}

// The index must lie between -1 and 2, because it is used to read the array of names directly.
// With -1 nothing is selected: the text is empty while the list still has three items, which is a
// different case from an empty list.
void selectTerm(OrderInputs &order, int index)
{
    static const char *names[] = {"Expres 1", "Expres 2", "Standard"};
    order.Termin = {index, 3, index >= 0 ? names[index] : ""};
}

// The two flags are opposites of each other, so both have to change together or the order would
// describe two choices at once.
void setMask(OrderInputs &order, bool withMask)
{
    order.BezMasky = !withMask;
    order.Smaskou = withMask;
}

// Takes 0, 1 or 2 printed sides and leaves exactly one of the three flags set. Any other number
// would clear them all.
void setPrint(OrderInputs &order, int sides)
{
    order.BezPotisku = sides == 0;
    order.JednostranyPotisk = sides == 1;
    order.OboustrannyPotisk = sides == 2;
}

// A machine-drilled board on own film, the usual frame for scoring and milling.
OrderInputs machineDrilledOrder()
{
    OrderInputs order = baseOrder();
    choose(order, "StrojneVrtana");
    // The base order comes on paper, and machine drilling from paper without digitization ends the
    // run with a message. Own film avoids that and also needs no films, so the film price stays at
    // 0. With the base order's passivated finish and no mask the board rate comes from column 8,
    // which is why the tests using this order set that cell.
    choose(order, "NaFilmu");
    return order;
}

using NoPriceReason = OrderResult::NoPriceReason;

// A failed run shows the error mark, with its trailing space, in the board price and leaves the
// other price labels empty. Info and the two areas are not checked here, since they differ with
// the point at which the run ended; the callers compare them where they matter.
void expectFailed(const OrderResult &result, NoPriceReason reason)
{
    EXPECT_EQ(result.noPriceReason, reason);
    EXPECT_EQ(result.Cena, "Chyba! ");
    for (const std::string *label :
        {&result.CenaBD, &result.CenaFilm, &result.CenaFilmBD, &result.CenaDigit,
            &result.CenaDigitBD, &result.CenaCelkem, &result.CenaPriprava, &result.CenaPripravaBD})
        EXPECT_EQ(*label, "");
    EXPECT_FALSE(result.PocetPredloh.has_value());
}

TEST(Areas, DimensionsRoundToHalfCentimetreBeforeTheProduct)
{
    struct Case
    {
        const char *name, *x, *y, *pocet, *plocha, *plochaCelkem;
    };
    // Dimensions go up to the next half centimetre: 10.2 becomes 10.5, so the board has 10.5 x
    // 10.5 = 110.25 cm2, shown as 1.10 dm2. The total is taken from the unrounded area, 1.1025 x 4
    // = 4.41; from the shown 1.10 it would be 4.40. Text that is empty or no number counts as 0,
    // and a fractional piece count is kept as it is.
    const Case cases[] = {
        {"comma and point", "10,2", "10.2", "4", "1.10 dm2", "4.41 dm2"},
        {"empty width", "", "10", "4", "0.00 dm2", "0.00 dm2"},
        {"not a number", "10", "abc", "4", "0.00 dm2", "0.00 dm2"},
        {"empty count", "10", "10", "", "1.00 dm2", "0.00 dm2"},
        {"fractional count", "10", "10", "2.5", "1.00 dm2", "2.50 dm2"},
        {"10.6 becomes 11", "10.6", "10", "1", "1.10 dm2", "1.10 dm2"},
    };
    const PriceDataSet prices = basePrices();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        order.X = c.x;
        order.Y = c.y;
        order.Pocet = c.pocet;
        const OrderResult result = Calculate(order, prices);
        EXPECT_EQ(result.Plocha, c.plocha);
        EXPECT_EQ(result.PlochaCelkem, c.plochaCelkem);
    }
}

TEST(BoardPriceTable, PriceListIndexChoosesFoilOnlyForItsOwnBoardType)
{
    PriceDataSet prices = basePrices();
    // The foil prices stand in column 2, the rate of the passivated base order, and differ from
    // the ordinary 2 and 102, so the price names the table that was read.
    setRow(prices.CenikFolioveJednostranne, 1, {"0", "", "40"});
    setRow(prices.CenikFolioveOboustranne, 1, {"0", "", "400"});
    struct Case
    {
        const char *name;
        const char *type;
        const char *index;
        const char *cena;
    };
    const Case cases[] = {
        {"3 on single-sided loads foil", "Jednostranna", "3", "40.00"},
        {"4 on single-sided has no effect", "Jednostranna", "4", "2.00"},
        {"empty index loads the ordinary table", "Jednostranna", "", "2.00"},
        {"4 on double-sided loads foil", "Oboustranna", "4", "400.00"},
        {"3 on double-sided has no effect", "Oboustranna", "3", "102.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both material tables get the same index, so a row of the cases differs from another only
        // by board type and index. Index 4 on a single-sided board leaves the ordinary 2.00,
        // though the same 4 gives 400.00 on a double-sided one.
        prices.MaterialyJ.setCell(2, 1, c.index);
        prices.MaterialyO.setCell(2, 1, c.index);
        OrderInputs order = baseOrder();
        choose(order, c.type);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(BoardPriceTable, PlatedThroughColumnsLandInTheMachineDrilledColumns)
{
    PriceDataSet prices = basePrices();
    // This table has its own layout: the limit, the surcharges for one and two printed sides, then
    // the rates for passivated, tinned, passivated with mask and tinned with mask. The last four
    // are used as the machine-drilled columns 8 to 11 of the other tables.
    setRow(prices.CenikProkovene, 1, {"0", "1", "2", "30", "40", "50", "60"});
    OrderInputs order = machineDrilledOrder();
    choose(order, "Prokovena");
    struct Case
    {
        const char *finish;
        bool mask;
        const char *cena;
    };
    for (const Case &c : {Case{"Pasivace", false, "30.00"}, Case{"Cinovani", false, "40.00"},
             Case{"Pasivace", true, "50.00"}, Case{"Cinovani", true, "60.00"}}) {
        SCOPED_TRACE(std::string(c.finish) + (c.mask ? " with mask" : " without mask"));
        // The same order serves all four cases, so finish and mask are both set on every pass.
        choose(order, c.finish);
        setMask(order, c.mask);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
    // Its two print columns are the surcharges of one and of both sides.
    choose(order, "Pasivace");
    // The loop ends with the mask on. Left on, it would select the rate of 50 and the print prices
    // would come out as 51.00 and 52.00 instead of 30 + 1 and 30 + 2.
    setMask(order, false);
    setPrint(order, 1);
    EXPECT_EQ(Calculate(order, prices).Cena, "31.00");
    setPrint(order, 2);
    EXPECT_EQ(Calculate(order, prices).Cena, "32.00");
    // Print is taken off again so that the missing drilling is the one thing left that can stop
    // the next run.
    setPrint(order, 0);

    // Not machine drilled, a plated-through board has no price at all.
    choose(order, "Nevrtana");
    const OrderResult result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::NoBoardRate);
    EXPECT_EQ(result.Info, "Prokovená deska se musí strojně vrtat !!");
}

TEST(BoardPriceTable, RateColumnFollowsFinishMaskAndDrilling)
{
    struct Case
    {
        const char *finish;
        bool mask;
        const char *drilling;
        const char *cena;
    };
    // A passivated board starts at column 2 and a tinned one at 3; the mask adds 4, machine
    // drilling 6 and both together 8. Tinned with mask and machine drilling is thus 3 + 8 = 11.
    // Hand drilling uses the same column as no drilling.
    const Case cases[] = {
        {"Lakovani", false, "Nevrtana", "1.00"},
        {"Pasivace", false, "Nevrtana", "2.00"},
        {"Cinovani", false, "Nevrtana", "3.00"},
        {"Pasivace", true, "RucneVrtana", "6.00"},
        {"Cinovani", true, "Nevrtana", "7.00"},
        {"Pasivace", false, "StrojneVrtana", "8.00"},
        {"Cinovani", false, "StrojneVrtana", "9.00"},
        {"Pasivace", true, "StrojneVrtana", "10.00"},
        {"Cinovani", true, "StrojneVrtana", "11.00"},
        {"Lakovani", false, "RucneVrtana", "1.00"},
    };
    PriceDataSet prices = basePrices();
    // The hand-drilled cases order one hole. At a price of 0 for a hole the result remains the
    // bare column number.
    prices.CenaRucnihoVrtani = "0";
    for (const Case &c : cases) {
        SCOPED_TRACE(
            std::string(c.finish) + (c.mask ? " with mask, " : " without mask, ") + c.drilling);
        OrderInputs order = baseOrder();
        choose(order, c.finish);
        setMask(order, c.mask);
        choose(order, c.drilling);
        order.RucneVrtanaOtvoru = "1";
        choose(order, "Eagle");
        // Machine drilling needs a suitable master, so those cases order digitization of the
        // drilling with one pin. Wrapping the text in a string_view compares the characters;
        // comparing two char pointers would compare addresses.
        order.DigitalizaceVrtacky = std::string_view(c.drilling) == "StrojneVrtana";
        order.DigitalizacePocet = "1";
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(BoardPriceRow, ScanStopsAtTheFirstRowThatDoesNotQualify)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(0, 1, "1000"); // row 1's own limit is never compared
    // Here the price in column 2 equals the row number, so for rows 3 to 5 the result shows where
    // the scan stopped.
    for (int row = 2; row <= 5; ++row)
        prices.CenikJednostranne.setCell(2, row, std::to_string(row));
    setRow(prices.CenikJednostranne, 2, {"5"});
    setRow(prices.CenikJednostranne, 3, {"10"});
    setRow(prices.CenikJednostranne, 5, {"30"});
    prices.CenikJednostranne.setCell(0, 4, "");

    struct Case
    {
        const char *name, *pocet, *cena;
    };
    // The board has 1 dm2, so the piece count equals the order's total area. At 40 dm2 the limits
    // 5 and 10 of rows 2 and 3 qualify, the empty limit of row 4 ends the scan, and row 5 is not
    // reached although its limit is 30.
    const Case cases[] = {
        {"below row 2", "4", "2.00"},
        {"equal to the limit of row 3", "10", "3.00"},
        {"stops at the empty limit of row 4", "40", "3.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        order.Pocet = c.pocet;
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
    // The band search of the other steps skips the gap and takes row 5.
    EXPECT_EQ(FindBandRow(prices.CenikJednostranne, 40), 5);

    // With no limit in row 2 the scan ends right away, so 40 dm2 no longer gets as far as the 3.00
    // of row 3.
    prices.CenikJednostranne.setCell(0, 2, "");
    OrderInputs order = baseOrder();
    order.Pocet = "40";
    EXPECT_EQ(Calculate(order, prices).Cena, "2.00");
}

TEST(FindBandRow, TakesTheLastQualifyingRowAndSkipsEmptyLimits)
{
    // Row 1 is the fallback: the amount 1 gets row 1 although its limit is 100. The limit 0 in row
    // 4 counts as empty, otherwise it would win for the amounts 1, 5 and 19.99. For 40 both 30 and
    // 20 qualify, and the later row 7 is taken.
    PriceTable table("CenikDrazkovani", 2);
    table.setCell(0, 1, "100");
    table.setCell(0, 2, "5");
    table.setCell(0, 3, "10");
    table.setCell(0, 4, "0");
    table.setCell(0, 6, "30");
    table.setCell(0, 7, "20"); // not ascending: the highest qualifying row wins
    EXPECT_EQ(FindBandRow(table, 1), 1);
    EXPECT_EQ(FindBandRow(table, 5), 2);
    EXPECT_EQ(FindBandRow(table, Editace::TextToNumber("19.99")), 3);
    EXPECT_EQ(FindBandRow(table, 20), 7);
    EXPECT_EQ(FindBandRow(table, 40), 7);
    // A table without any limits still yields row 1, so a caller gets a usable row number for an
    // amount of any size.
    EXPECT_EQ(FindBandRow(PriceTable("CenikFilmy", 4), Editace::Extended(1000000000)), 1);
}

TEST(BoardUnitPrice, FixedPricePrintAndPieceCount)
{
    PriceDataSet prices = basePrices();
    // Boards of 2.5 dm2 (10 x 25 cm).
    struct Case
    {
        const char *name, *cell, *printCell, *pocet;
        int printSides;
        const char *cena;
    };
    // A rate of 0 or more is multiplied by the area, 40 x 2.5 = 100, while a negative one is a
    // price for the whole order and is not. The print surcharge times the area is added before the
    // sign is tested: -600 + 20 x 2.5 = -550, shared by 4 pieces, is 137.50. With -40 + 50 = 10
    // the sum is no longer negative, so it is not divided.
    const Case cases[] = {
        {"price per dm2", "40", "0", "2", 0, "100.00"},
        {"fixed price shared by the pieces", "-600", "0", "4", 0, "150.00"},
        {"print surcharge before the sign test", "-600", "20", "4", 1, "137.50"},
        {"negative double-sided print raises the fixed price", "-600", "-20", "4", 2, "162.50"},
        {"sum of 0 or more is one piece's price", "-40", "20", "4", 1, "10.00"},
        // Piece count 0 leaves the fixed price undivided, and the board price shows 0.
        {"no division by a piece count of 0", "-600", "0", "0", 0, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prices.CenikJednostranne.setCell(2, 1, c.cell);
        // One and two printed sides read different columns. Giving both the same surcharge lets a
        // case choose either number of sides.
        prices.CenikJednostranne.setCell(4, 1, c.printCell);
        prices.CenikJednostranne.setCell(5, 1, c.printCell);
        OrderInputs order = baseOrder();
        order.Y = "25";
        order.Pocet = c.pocet;
        setPrint(order, c.printSides);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(BoardUnitPrice, ExpressSmallOrderPaysForOneSquareDecimetre)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(1, 1, "80");
    // A lacquered board can be raised to a minimum price; 0 keeps that out of these figures.
    prices.MinCenaLak = "0";
    struct Case
    {
        const char *name;
        int term;
        const char *pocet, *cena;
    };
    // Boards of 0.5 dm2 (10 x 5 cm); the term surcharge comes on top: 50 % for "Expres 2" on film.
    const Case cases[] = {
        {"one piece, standard term", 2, "1", "40.00"},
        {"one piece, express", 1, "1", "120.00"},
        {"two pieces, 1 dm2 in all", 1, "2", "60.00"},
        {"three pieces, 1.5 dm2: ordinary rule", 1, "3", "60.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        choose(order, "Lakovani");
        // On paper the second term would take the surcharge of the row above, 100 % instead of 50
        // %, and the single express piece would cost 160.00.
        choose(order, "NaFilmu");
        order.Y = "5";
        order.Pocet = c.pocet;
        selectTerm(order, c.term);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(BoardUnitPrice, LacquerMinimumThenHandDrillingThenCoefficient)
{
    PriceDataSet prices = basePrices();
    prices.MinCenaLak = "50";
    prices.CenaRucnihoVrtani = "0,5";
    prices.MaterialyJ.setCell(1, 1, "1,25");
    struct Case
    {
        const char *name, *cell;
        const char *drilling;
        const char *holes, *cena;
    };
    // Order of the steps: 30 is raised to 50, 12 holes at 0.5 add 6, and the coefficient 1.25
    // applies to the sum, giving 56 x 1.25 = 70. Were drilling added before the minimum, 36 would
    // be raised to 50 and the holes would cost nothing.
    const Case cases[] = {
        {"raised to the minimum", "30", "Nevrtana", "0", "62.50"},
        {"above the minimum", "100", "Nevrtana", "0", "125.00"},
        {"hand drilling after the minimum", "30", "RucneVrtana", "12", "70.00"},
        {"hand drilling on top", "100", "RucneVrtana", "12", "132.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prices.CenikJednostranne.setCell(1, 1, c.cell);
        OrderInputs order = baseOrder();
        choose(order, "Lakovani");
        choose(order, c.drilling);
        order.RucneVrtanaOtvoru = c.holes;
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }

    // The minimum belongs to lacquered boards only.
    prices.CenikJednostranne.setCell(2, 1, "30");
    // The passivated board keeps its 30 below the minimum of 50: 30 x 1.25 = 37.50.
    EXPECT_EQ(Calculate(baseOrder(), prices).Cena, "37.50");

    // An empty coefficient makes the board free without a message.
    prices.MaterialyJ.setCell(1, 1, "");
    const OrderResult result = Calculate(baseOrder(), prices);
    EXPECT_EQ(result.Cena, "0.00");
    EXPECT_EQ(result.Info, "");
}

TEST(BoardUnitPrice, CoefficientAndTermSurchargeComeFromTheBoardTypesOwnTables)
{
    PriceDataSet prices = basePrices();
    // The three board types get the same rate of 10, each in the cell that a passivated,
    // machine-drilled board reads. What differs is then the coefficient and the surcharge: 10 x 1
    // x 1.5 = 15, 10 x 2 x 1.2 = 24 and 10 x 3 x 1.3 = 39.
    prices.CenikJednostranne.setCell(8, 1, "10");
    prices.CenikOboustranne.setCell(8, 1, "10");
    setRow(prices.CenikProkovene, 1, {"0", "", "", "10"});
    prices.MaterialyO.setCell(1, 1, "2");
    prices.MaterialyP.setCell(1, 1, "3");
    prices.ExO.setCell(1, 2, "20");
    prices.ExP.setCell(1, 2, "30");
    struct Case
    {
        const char *type;
        const char *cena;
    };
    // Own film and the second term: the surcharge of the term's own row, 50, 20 or 30 %.
    for (const Case &c :
        {Case{"Jednostranna", "15.00"}, Case{"Oboustranna", "24.00"}, Case{"Prokovena", "39.00"}}) {
        SCOPED_TRACE(c.type);
        OrderInputs order = machineDrilledOrder();
        choose(order, c.type);
        selectTerm(order, 1);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(OptionConflicts, EarlyEndShowsTheLastMessageAndTheErrorMark)
{
    struct Case
    {
        const char *name;
        // Lambdas without captures convert to a plain function pointer, so a case can carry its
        // own change of the order. A lambda that captured something would not fit this field.
        void (*setUp)(OrderInputs &);
        const char *info;
    };
    // A later check overwrites the message of an earlier one, so Info holds the last conflict
    // found. Several cases use a lacquered board with print, a combination that has no rate and no
    // message: it stops the run and leaves Info to the check being tested.
    const Case cases[] = {
        {"lacquered and machine drilled",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                choose(o, "StrojneVrtana");
                choose(o, "NaFilmu");
            },
            "Strojně vrtanou desku nelze lakovat! Došlo by k zalepení otvorů lakem! Zvolte jinou "
            "povrchovou "
            "úpravu."},
        {"mask replaces the drilling message",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                choose(o, "StrojneVrtana");
                setMask(o, true);
                choose(o, "NaFilmu");
            },
            "Desku s nepájivou maskou nelze lakovat! Zvolte jiný druh povrchové úpravy."},
        {"paper without digitization replaces the lacquer message",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                choose(o, "StrojneVrtana");
            },
            "Ze zvolené předlohy bez digitalizace nelze desku strojně vrtat!"},
        {"scoring after milling",
            [](OrderInputs &o) {
                o.Frezovani = true;
                o.Drazkovani = true;
            },
            "Drážkování nelze dělat bez strojního vrtání !!"},
        {"milling alone", [](OrderInputs &o) { o.Frezovani = true; },
            "Frézování nelze dělat bez strojního vrtání !!"},
        {"lacquered with print has no message of its own",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                setPrint(o, 1);
            },
            ""},
        {"missing hole count is told when something else stops the run",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                setPrint(o, 1);
                choose(o, "RucneVrtana");
                o.RucneVrtanaOtvoru = "-1";
            },
            "Není zadán počet otvorů !"},
        {"missing pin count",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                setPrint(o, 2);
                o.DigitalizaceVse = true;
                o.DigitalizacePocet = "abc";
            },
            "Není zadán počet otvorů k digitalizaci!"},
        {"first term on paper",
            [](OrderInputs &o) {
                choose(o, "Lakovani");
                setPrint(o, 1);
                selectTerm(o, 0);
            },
            "Ze zvolené předlohy nelze v tomto terminu desku vyrobit bez předchozí domluvy !"},
    };
    const PriceDataSet prices = basePrices();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        c.setUp(order);
        const OrderResult result = Calculate(order, prices);
        expectFailed(result, NoPriceReason::NoBoardRate);
        EXPECT_EQ(result.Info, c.info);
        // The area is worked out before the option checks and stays visible when they end the run.
        EXPECT_EQ(result.Plocha, "1.00 dm2");
    }
}

TEST(OptionConflicts, HandDrillingWithoutHolesStillPrices)
{
    OrderInputs order = baseOrder();
    choose(order, "RucneVrtana");
    // Unlike the count of -1 used among the conflicts, 0 holes gives no message here. Drilling
    // adds nothing, and the board keeps its rate of 2.
    order.RucneVrtanaOtvoru = "0";
    const OrderResult result = Calculate(order, basePrices());
    EXPECT_EQ(result.Cena, "2.00");
    EXPECT_EQ(result.Info, "");
}

TEST(OptionConflicts, ExpressScoringAndMillingLeaveAMessageAndAFreeBoard)
{
    PriceDataSet prices = basePrices();
    prices.TechPripFrez = "10";
    OrderInputs order = machineDrilledOrder();
    order.Drazkovani = true;
    selectTerm(order, 1);
    OrderResult result = Calculate(order, prices);
    EXPECT_EQ(result.Info, "Drážkování nelze dělat s expresním termínem !!");
    EXPECT_EQ(result.Cena, "0.00");
    // A number of masters is present because this conflict lets the run go on to its end. The
    // board shows 0.00 and not the error mark.
    EXPECT_TRUE(result.PocetPredloh.has_value());

    // Scoring stays switched on, so both conflicts apply and the milling message replaces the
    // scoring one.
    order.Frezovani = true;
    result = Calculate(order, prices);
    EXPECT_EQ(result.Info, "Frézování nelze dělat s expresním termínem !!");
    // The preparation of milling is still charged although the board itself is free.
    EXPECT_EQ(result.CenaPriprava, "10.00");
}

TEST(Scoring, EachPieceCarriesTheScoringOfItsOwnPanel)
{
    PriceDataSet prices = basePrices();
    prices.TechPripDraz = "100";
    // 23 x 25 cm boards: A = 5.75 dm2, board rate 2 in column 8 gives 11.50 a piece.
    prices.CenikJednostranne.setCell(8, 1, "2");
    // The band is looked up with the length of the whole order, while a piece pays for its own
    // panel. Two panels make 6 m, which is past the limit of 5 and short of 6.5, so the rate is 4.
    // Looking up one panel's 3 m would find row 1 and its rate of 1000.
    setRow(prices.CenikDrazkovani, 1, {"0", "1000"});
    setRow(prices.CenikDrazkovani, 2, {"5", "4"});
    setRow(prices.CenikDrazkovani, 3, {"6,5", "100"});
    OrderInputs order = machineDrilledOrder();
    order.X = "23";
    order.Y = "25";
    order.Drazkovani = true;
    order.DrazkaX = "2";
    order.DrazkaY = "2";
    // 8 pieces are two panels of 300 cm each, 6 m in all: the band of 5 m, 4 a metre. One panel
    // costs 12, shared by its 4 pieces: 3 a piece (the whole order's 24 would make it 6).
    order.Pocet = "8";
    OrderResult result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "14.50");
    // The preparation of 100 comes out as 200 for this 2 x 2 layout, and it is the same below with
    // no pieces, so it does not depend on the piece count. The total is 8 x 14.50 + 200 = 316.
    EXPECT_EQ(result.CenaPriprava, "200.00");
    EXPECT_EQ(result.CenaCelkem, "316.00");
    EXPECT_EQ(result.Info, "");

    // A single panel: unchanged from the plain per-order formula. 300 cm = 3 m, band of row 1.
    order.Pocet = "4";
    result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "761.50"); // 11.5 + 1000 x 3 / 4

    // No pieces: zero panels are whole, the scoring costs nothing, the preparation remains.
    order.Pocet = "0";
    result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "0.00");
    // The preparation belongs to the order and not to the pieces, so it is charged even for a
    // count of 0.
    EXPECT_EQ(result.CenaPriprava, "200.00");
}

TEST(Scoring, PanelLengthAndRounding)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(8, 1, "0,0001"); // keeps the run going, shows as 0.00
    setRow(prices.CenikDrazkovani, 1, {"0", "1"});
    // This setting rounds the scoring up to whole crowns before it joins the board price. Index -1
    // further down means no rounding, which lets the exact 38.00 show.
    prices.ZaokrDrazka.setIndex(3); // Koruny
    OrderInputs order = machineDrilledOrder();
    order.X = "10";
    order.Y = "5";
    order.Drazkovani = true;
    // 1 x 1: 2 x 5 + 2 x 10 + 8 = 38 cm at 1 a metre: 0.38, rounded to whole crowns: 1.
    EXPECT_EQ(Calculate(order, prices).Cena, "1.00");
    prices.ZaokrDrazka.setIndex(-1);
    prices.CenikDrazkovani.setCell(1, 1, "100");
    EXPECT_EQ(Calculate(order, prices).Cena, "38.00");
    // Width and height are used as typed here, not rounded to the half centimetre.
    order.X = "10,2";
    // 2 x 5 + 2 x 10.2 + 8 = 38.4 cm. With the width taken up to 10.5, as for the area, the result
    // would be 39.00.
    EXPECT_EQ(Calculate(order, prices).Cena, "38.40");
}

TEST(Scoring, PieceCountThatDoesNotFillPanelsEndsTheRun)
{
    const std::string message = "Počet kusů neodpovídá rozložení pro drážkování. Nejblíže : ";
    struct Case
    {
        const char *name, *nx, *ny, *pocet, *nearest;
    };
    // The nearest count is the number of panels, rounded to whole with ties to even, times the
    // pieces on a panel. 10 / 6 = 1.67 gives 2 panels or 12 pieces, 3 / 2 = 1.5 gives 2 panels or
    // 4 pieces, and 5 / 2 = 2.5 gives 2 panels or 4 pieces again. In the largest layout 1e20
    // pieces come to 21.7 panels, so 22 panels, a count that needs more than 64 bits.
    const Case cases[] = {
        {"10 in 2 x 3", "2", "3", "10", "12"},
        {"1.5 panels tie to even", "2", "1", "3", "4"},
        {"2.5 panels tie to even", "2", "1", "5", "4"},
        {"1 in 2 x 2", "2", "2", "1", "0"},
        {"negative count", "2", "1", "-3", "-4"},
        {"large layout", "500", "500", "1", "0"},
        {"nearest count beyond 64 bits", "2147483647", "2147483647", "1e20",
            "101457092310913253398"},
    };
    const PriceDataSet prices = basePrices();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = machineDrilledOrder();
        order.Drazkovani = true;
        order.DrazkaX = c.nx;
        order.DrazkaY = c.ny;
        order.Pocet = c.pocet;
        const OrderResult result = Calculate(order, basePrices());
        // The layout has a failure reason of its own, so it can be told apart from a missing board
        // rate even though the labels look the same.
        expectFailed(result, NoPriceReason::ScoringLayout);
        EXPECT_EQ(result.Info, message + c.nearest);
    }

    // A conflict of the option check replaces the layout message.
    OrderInputs order = machineDrilledOrder();
    choose(order, "Eagle");
    order.DigitalizaceVrtacky = true;
    order.DigitalizacePocet = "10";
    order.Drazkovani = true;
    order.DrazkaX = "2";
    // 3 pieces cannot fill panels that are two boards wide, so the layout message is due as well.
    // The first term chosen below adds the conflict that has to win.
    order.Pocet = "3";
    selectTerm(order, 0);
    EXPECT_EQ(Calculate(order, prices).Info,
        "Ze zvolené předlohy nelze v tomto terminu desku vyrobit bez předchozí domluvy !");
}

TEST(Scoring, LayoutCountBelowOneCountsAsOne)
{
    PriceDataSet prices = basePrices();
    setRow(prices.CenikDrazkovani, 1, {"0", "100"});
    // A board price a little above 4 keeps 4 + 38 from being cut below a whole hundredth.
    prices.CenikJednostranne.setCell(8, 1, "8,0002");
    OrderInputs order = machineDrilledOrder();
    order.X = "10";
    order.Y = "5";
    order.Drazkovani = true;
    order.Pocet = "3";
    // 1 x 1 panels of 38 cm at 100 a metre, plus the board's 8 x 0.5.
    for (const char *text : {"1", "0", "-0", "-5", "", " ", "+", "1,0", "x", "99999999999"}) {
        SCOPED_TRACE(std::string("DrazkaX \"") + text + "\"");
        order.DrazkaX = text;
        order.DrazkaY = text;
        const OrderResult result = Calculate(order, prices);
        EXPECT_EQ(result.Cena, "42.00");
        EXPECT_EQ(result.Info, "");
    }
}

TEST(SpinField, CountsAnyTextThatIsNoWholeNumberAsOne)
{
    struct Case
    {
        const char *text;
        std::int32_t value;
    };
    // Whole numbers come back unchanged, even 0 and negative ones; raising them to 1 is left to
    // the scoring. A number beyond 32 bits, a decimal or a leading blank makes the text count as
    // no whole number, and the result is 1.
    const Case cases[] = {
        {"12", 12},
        {"-3", -3},
        {"0", 0},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 1},
        {"", 1},
        {"1,5", 1},
        {" 5", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpinFieldValue(c.text), c.value);
    }
}

TEST(Milling, EachCutterFindsItsOwnBand)
{
    PriceDataSet prices = basePrices();
    prices.TechPripFrez = "250";
    prices.CenikJednostranne.setCell(8, 1, "0,0001");
    // Columns 1 to 3 are the rates for FR1, FR2 and FR3. Each travel is multiplied by the piece
    // count to find its band, but a piece pays for its own travel: 5 + 500 + 30 = 535. A common
    // band for the 17.5 m in all would give 5 + 5 + 30 = 40.
    setRow(prices.CenikFrezovani, 1, {"0", "1000", "2000", "3000"});
    setRow(prices.CenikFrezovani, 2, {"5", "10", "20", "30"});
    OrderInputs order = machineDrilledOrder();
    order.Frezovani = true;
    order.Pocet = "10";
    order.FR1 = "50"; // 5 m over the order: band of 5 m, 0.5 x 10
    order.FR2 = "25"; // 2.5 m: band of row 1, 0.25 x 2000
    order.FR3 = "100"; // 10 m: 1 x 30
    OrderResult result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "535.00");
    EXPECT_EQ(result.CenaPriprava, "250.00");

    // No travel costs nothing on the board, yet the milling was ordered, so its preparation
    // remains.
    order.FR1 = order.FR2 = order.FR3 = "0";
    result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "0.00");
    EXPECT_EQ(result.CenaPriprava, "250.00");

    // Rounded on its own before it joins the board price: 0.5 x 10.4 = 5.2 up to 6 crowns.
    order.FR1 = "50";
    prices.CenikFrezovani.setCell(1, 2, "10,4");
    // The other two travels are still 0 here, so the rounded amount comes from FR1 alone.
    prices.ZaokrFreza.setIndex(3);
    EXPECT_EQ(Calculate(order, prices).Cena, "6.00");
}

TEST(Digitization, BothKindsAddUpEachFromItsOwnBand)
{
    PriceDataSet prices = basePrices();
    setRow(prices.CenikDigitalizaceVrtacky, 1, {"50", "1"});
    setRow(prices.CenikDigitalizaceVrtacky, 2, {"100", "0,5"});
    setRow(prices.CenikDigitalizace, 1, {"0", "4"});
    setRow(prices.CenikDigitalizace, 2, {"200", "2"});
    struct Case
    {
        const char *name;
        bool drill, whole;
        const char *pins, *cenaDigit;
    };
    // The pin count is looked up in each table on its own. With 120 pins drilling has passed its
    // limit of 100 and costs 120 x 0.5 = 60; the whole board has not reached 200 and costs 120 x 4
    // = 480, together 540. Row 1 applies even below its own limit, so 20 pins cost 20 x 1.
    const Case cases[] = {
        {"none ordered", false, false, "120", "0.00"},
        {"below every limit takes row 1", true, false, "20", "20.00"},
        {"equal to a limit takes its row", true, false, "100", "50.00"},
        {"both with 120 pins", true, true, "120", "540.00"},
        {"decimal comma", false, true, "2,5", "10.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        order.DigitalizaceVrtacky = c.drill;
        order.DigitalizaceVse = c.whole;
        order.DigitalizacePocet = c.pins;
        const OrderResult result = Calculate(order, prices);
        EXPECT_EQ(result.CenaDigit, c.cenaDigit);
        // No VAT rate is set, so the figures with and without VAT are equal.
        EXPECT_EQ(result.CenaDigitBD, c.cenaDigit);
    }
}

TEST(Films, AreaAndColumnFollowTheOrder)
{
    PriceDataSet prices = basePrices();
    setRow(prices.CenikFilmy, 1, {"0", "1", "2", "3"});
    setRow(prices.CenikFilmy, 2, {"10", "0,5", "0,25", "0,125"});
    prices.CenikOboustranne.setCell(7, 1, "1");
    struct Case
    {
        const char *name;
        const char *type;
        bool mask;
        int print;
        const char *motifs;
        const char *artwork;
        bool digitization;
        const char *cenaFilm;
    };
    // The master decides the column: 1 for another format, 2 for paper or digitized tracing paper,
    // 3 for design files. The area counts copper, mask and print for each side, times the motifs:
    // 1 dm2 x (2 + 2 + 2) x 2 = 12. That passes the limit of 10, so the rate is 0.25 and the films
    // cost 3.00. With one printed side and 3 motifs it is (1 + 1) x 3 = 6 at rate 1.
    const Case cases[] = {
        {"paper, 1 dm2", "Jednostranna", false, 0, "1", "NaPapire", false, "2.00"},
        {"other format", "Jednostranna", false, 0, "1", "Jiny", false, "1.00"},
        {"design files", "Jednostranna", false, 0, "1", "Eagle", false, "3.00"},
        {"tracing paper with digitization", "Jednostranna", false, 0, "1", "NaPauzaku", true,
            "2.00"},
        {"own tracing paper", "Jednostranna", false, 0, "1", "NaPauzaku", false, "0.00"},
        {"own film", "Jednostranna", false, 0, "1", "NaFilmu", false, "0.00"},
        {"double, mask, both prints, 2 motifs: 12 dm2", "Oboustranna", true, 2, "2", "NaPapire",
            false, "3.00"},
        {"single print adds one motif area", "Jednostranna", false, 1, "3", "Jiny", false, "6.00"},
        {"no motifs", "Jednostranna", false, 0, "0", "NaPapire", false, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        choose(order, c.type);
        if (std::string_view(c.type) == "Oboustranna")
            choose(order, "Cinovani");
        setMask(order, c.mask);
        setPrint(order, c.print);
        order.PocetMotivu = c.motifs;
        choose(order, c.artwork);
        order.DigitalizaceVse = c.digitization;
        // One pin keeps the check for a missing pin count quiet in the digitized case; the other
        // cases ignore the field.
        order.DigitalizacePocet = "1";
        const OrderResult result = Calculate(order, prices);
        EXPECT_EQ(result.CenaFilm, c.cenaFilm);
        EXPECT_EQ(result.Info, "");
    }
}

TEST(Films, MinimumPriceAppliesOnlyToOrdersThatNeedFilms)
{
    PriceDataSet prices = basePrices();
    setRow(prices.CenikFilmy, 1, {"0", "1", "2", "3"});
    prices.MinCenaFilmu = "150";
    OrderInputs order = baseOrder();
    // 1 dm2 at rate 2 would cost 2, which the minimum raises to 150.
    EXPECT_EQ(Calculate(order, prices).CenaFilm, "150.00");
    // Own film with digitization needs films but gets no rate: the minimum still applies.
    choose(order, "NaFilmu");
    order.DigitalizaceVse = true;
    order.DigitalizacePocet = "5";
    EXPECT_EQ(Calculate(order, prices).CenaFilm, "150.00");
    order.DigitalizaceVse = false;
    EXPECT_EQ(Calculate(order, prices).CenaFilm, "0.00");
    // From here on the film area is 0, first through the motif count and then through the width.
    // Without an area the minimum is not charged either.
    order = baseOrder();
    order.PocetMotivu = "0";
    EXPECT_EQ(Calculate(order, prices).CenaFilm, "0.00");
    order = baseOrder();
    order.X = "0";
    EXPECT_EQ(Calculate(order, prices).CenaFilm, "0.00");
}

TEST(SmallAreaSurcharges, AddUpBelowEachLimit)
{
    PriceDataSet prices = basePrices();
    prices.Pri1 = "1";
    prices.Plus1 = "10";
    prices.Pri2 = "2";
    prices.Plus2 = "20";
    // An empty limit counts as 0. No area is below 0, so the 1000 beside it must not show up in
    // any result.
    prices.Pri3 = "";
    prices.Plus3 = "1000";
    struct Case
    {
        const char *name, *y;
        bool milling;
        const char *cena;
    };
    // An area has to lie below a limit, not on it. With 1 dm2 the board costs 2 and gets just the
    // second surcharge, 2 + 20 = 22; with 0.5 dm2 it gets both, 1 + 10 + 20 = 31.
    const Case cases[] = {
        {"equal to the first limit", "10", false, "22.00"},
        {"below the first two", "5", false, "31.00"},
        {"at or above every limit", "20", false, "4.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        order.Y = c.y;
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
    // Not with milling or scoring.
    OrderInputs order = machineDrilledOrder();
    prices.CenikJednostranne.setCell(8, 1, "4");
    order.Frezovani = true;
    EXPECT_EQ(Calculate(order, prices).Cena, "4.00");
    order.Frezovani = false;
    // Without milling the same board gets the second surcharge, 4 + 20, which shows that milling
    // alone had kept it away.
    EXPECT_EQ(Calculate(order, prices).Cena, "24.00");
    // Not on a board price of 0.
    prices.MaterialyJ.setCell(1, 1, "0");
    EXPECT_EQ(Calculate(order, prices).Cena, "0.00");
}

TEST(ProductionTerm, SurchargeRowDependsOnOwnMasters)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(2, 1, "100");
    struct Case
    {
        const char *name, *artwork;
        bool digitization;
        int term;
        const char *cena;
    };
    // An order with own masters takes the row of its term, here 50 % for the second one. An order
    // that needs films takes the row above, so the second term costs 100 %. The standard term
    // takes no surcharge; otherwise the paper case would pick up the 50 % above it and cost
    // 150.00.
    const Case cases[] = {
        {"own film, second term: its own row", "NaFilmu", false, 1, "150.00"},
        {"own film, first term", "NaFilmu", false, 0, "200.00"},
        {"paper, second term: the row above", "NaPapire", false, 1, "200.00"},
        {"tracing paper with digitization: the row above", "NaPauzaku", true, 1, "200.00"},
        {"standard term", "NaPapire", false, 2, "100.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        choose(order, c.artwork);
        order.DigitalizaceVse = c.digitization;
        order.DigitalizacePocet = "1";
        selectTerm(order, c.term);
        EXPECT_EQ(Calculate(order, prices).Cena, c.cena);
    }
}

TEST(ProductionTerm, FirstTermOrNoneWithFilmsEndsTheRun)
{
    const PriceDataSet prices = basePrices();
    OrderInputs order = baseOrder();
    choose(order, "NaPauzaku");
    order.DigitalizaceVrtacky = true;
    order.DigitalizacePocet = "10";
    // Orders that need films use the row above their term, and the first term stands in row 1 with
    // no term above it. The run ends with a reason of its own.
    selectTerm(order, 0);
    OrderResult result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::FirstTermNeedsOwnMasters);
    EXPECT_EQ(result.Info, ""); // tracing paper: check 1 does not hold

    // Nothing selected in a list that has items is an express term as well.
    order = baseOrder();
    // The item count decides between the two cases with index -1: with three items a choice is
    // missing, with none there is nothing to choose.
    order.Termin = {-1, 3, ""};
    result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::NoTerm);
    EXPECT_EQ(result.Info, "");

    // An empty list is the standard term.
    order.Termin = {-1, 0, ""};
    EXPECT_EQ(Calculate(order, prices).Cena, "2.00");
}

TEST(ProductionTerm, FilmTermsMatchByNameWithoutBlanks)
{
    PriceDataSet prices = basePrices();
    setRow(prices.CenikFilmy, 1, {"0", "", "100"});
    setRow(prices.CenikDigitalizace, 1, {"0", "10"});
    // After the name come a percentage and a fixed amount. The names are compared without their
    // blanks, so this row and the next are the same term for the comparison.
    setRow(prices.ExF, 1, {" Expres1 ", "50", "7"});
    setRow(prices.ExF, 2, {"Expres 1", "100", "0"});
    setRow(prices.ExF, 3, {"expres 1", "1000", "1000"}); // letter case counts
    setRow(prices.ExF, 4, {"Standard", "100", "100"});
    OrderInputs order = baseOrder();
    choose(order, "Eagle");
    // Design files take the film rate from column 3, which the row set above leaves empty.
    prices.CenikFilmy.setCell(3, 1, "100");
    order.DigitalizaceVse = true;
    order.DigitalizacePocet = "10";
    // The second term: both "Expres 1" rows of ExF do not match "Expres 2".
    selectTerm(order, 1);
    OrderResult result = Calculate(order, prices);
    EXPECT_EQ(result.CenaFilm, "100.00");
    EXPECT_EQ(result.CenaDigit, "100.00");

    // Rename the second term so that rows 1 and 2 both match, one after the other.
    order.Termin.text = "Expres 1";
    result = Calculate(order, prices);
    // The matching rows apply in table order; the other way round the film would cost 200 x 1.5 +
    // 7 = 307. Digitization takes the percentages but not the fixed amount: 100 x 1.5 x 2 = 300.
    EXPECT_EQ(result.CenaFilm, "314.00"); // (1.5 x 100 + 7) x 2
    EXPECT_EQ(result.CenaDigit, "300.00");

    // The standard term takes nothing from ExF.
    selectTerm(order, 2);
    result = Calculate(order, prices);
    EXPECT_EQ(result.CenaFilm, "100.00");
    EXPECT_EQ(result.CenaDigit, "100.00");
}

TEST(Result, VatRoundingAndTotal)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(2, 1, "100");
    prices.SazbaDPS = "21";
    // Settings -1 to 3 round to whole crowns at the coarsest, so 121.00 is the same under all of
    // them.
    for (int mode = -1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        prices.ZaokrDesky.setIndex(mode);
        const OrderResult result = Calculate(baseOrder(), prices);
        EXPECT_EQ(result.Cena, "121.00");
        EXPECT_EQ(result.CenaBD, "100.00");
    }

    // The figure without VAT comes back from the rounded one.
    prices.ZaokrDesky.setIndex(4);
    OrderResult result = Calculate(baseOrder(), prices);
    EXPECT_EQ(result.Cena, "130.00");
    // 121 goes up to 130, and the net figure follows from that: 130 / 1.21 = 107.44. The unrounded
    // net price of 100 no longer appears, so the two labels agree with each other.
    EXPECT_EQ(result.CenaBD, "107.44");

    // Pieces times board price, then preparation, film and digitization, each rounded.
    prices.ZaokrDesky.setIndex(-1);
    prices.TechPripFrez = "50";
    prices.SazbaTech = "0";
    setRow(prices.CenikFilmy, 1, {"0", "", "200"});
    prices.CenikJednostranne.setCell(8, 1, "100");
    setRow(prices.CenikDigitalizace, 1, {"0", "0"});
    OrderInputs order = baseOrder();
    choose(order, "StrojneVrtana");
    // The order is on paper, which allows machine drilling only with digitization. Its price is
    // set to 0, so it permits the drilling without adding to the total.
    order.DigitalizaceVse = true;
    order.DigitalizacePocet = "1";
    order.Frezovani = true;
    order.Pocet = "3";
    result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "121.00");
    EXPECT_EQ(result.CenaPriprava, "50.00");
    EXPECT_EQ(result.CenaFilm, "200.00");
    EXPECT_EQ(result.CenaDigit, "0.00");
    // 3 x 121 + 50 + 200 + 0 = 613.
    EXPECT_EQ(result.CenaCelkem, "613.00");

    // No pieces: the board shows 0, the other figures still count.
    order.Pocet = "0";
    result = Calculate(order, prices);
    EXPECT_EQ(result.Cena, "0.00");
    EXPECT_EQ(result.CenaBD, "0.00");
    // The total loses the 3 x 121 for the boards and keeps 50 + 200.
    EXPECT_EQ(result.CenaCelkem, "250.00");

    // No area: hand drilling alone would give the board a price, it shows 0 all the same.
    order = baseOrder();
    choose(order, "RucneVrtana");
    order.RucneVrtanaOtvoru = "10";
    prices.CenaRucnihoVrtani = "1";
    // 100 for the board and 10 holes at 1 make 110, with 21 % VAT 133.10.
    EXPECT_EQ(Calculate(order, prices).Cena, "133.10");
    order.X = "0";
    EXPECT_EQ(Calculate(order, prices).Cena, "0.00");
}

// A swap of two figures' rates or rounding settings shows in the texts.
TEST(Result, EachFigureHasItsOwnVatRateAndRounding)
{
    struct Case
    {
        const char *name, *net;
        std::array<const char *, 4> rates; // board, preparation, digitization, film
        std::array<int, 4> modes;
        std::array<const char *, 4> gross;
        std::array<const char *, 4> netShown;
    };
    // The first case gives the four figures different VAT rates on the same net price. The second
    // uses 4.23, which lies on none of the rounding steps: it goes up to 10.00, 4.30, 4.50 or 5.00
    // depending on the setting. With a rate of 0 the figure without VAT equals the rounded one.
    const Case cases[] = {
        {"rates", "100", {"10", "20", "30", "40"}, {-1, -1, -1, -1},
            {"110.00", "120.00", "130.00", "140.00"}, {"100.00", "100.00", "100.00", "100.00"}},
        {"rounding modes", "4,23", {"0", "0", "0", "0"}, {4, 1, 2, 3},
            {"10.00", "4.30", "4.50", "5.00"}, {"10.00", "4.30", "4.50", "5.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PriceDataSet prices = basePrices();
        prices.CenikJednostranne.setCell(8, 1, c.net);
        prices.TechPripFrez = c.net;
        setRow(prices.CenikDigitalizace, 1, {"0", c.net});
        setRow(prices.CenikFilmy, 1, {"0", "", "", c.net});
        prices.SazbaDPS = c.rates[0];
        prices.SazbaTech = c.rates[1];
        prices.SazbaDigit = c.rates[2];
        prices.SazbaFilm = c.rates[3];
        prices.ZaokrDesky.setIndex(c.modes[0]);
        prices.ZaokrTech.setIndex(c.modes[1]);
        prices.ZaokrDig.setIndex(c.modes[2]);
        prices.ZaokrFilmu.setIndex(c.modes[3]);
        // Machine drilled with milling of no travel, design files, one pin, 1 dm2, one motif:
        // each of the four figures without VAT is the net price.
        OrderInputs order = machineDrilledOrder();
        choose(order, "Eagle");
        order.Frezovani = true;
        order.DigitalizaceVse = true;
        order.DigitalizacePocet = "1";
        const OrderResult result = Calculate(order, prices);
        EXPECT_EQ(result.Cena, c.gross[0]);
        EXPECT_EQ(result.CenaPriprava, c.gross[1]);
        EXPECT_EQ(result.CenaDigit, c.gross[2]);
        EXPECT_EQ(result.CenaFilm, c.gross[3]);
        EXPECT_EQ(result.CenaBD, c.netShown[0]);
        EXPECT_EQ(result.CenaPripravaBD, c.netShown[1]);
        EXPECT_EQ(result.CenaDigitBD, c.netShown[2]);
        EXPECT_EQ(result.CenaFilmBD, c.netShown[3]);
        EXPECT_EQ(result.Info, "");
    }
}

TEST(Result, VatRateOutsideAByteIsBroughtToTheNearerEnd)
{
    PriceDataSet prices = basePrices();
    prices.CenikJednostranne.setCell(2, 1, "100");
    // A rate below 0 is taken as 0, so the price stays at 100.
    prices.SazbaDPS = "-21";
    EXPECT_EQ(Calculate(baseOrder(), prices).Cena, "100.00");
    // Not wrapped round to 44 %.
    prices.SazbaDPS = "300";
    EXPECT_EQ(Calculate(baseOrder(), prices).Cena,
        Editace::NumberToText(2, Editace::GrossFromNet(255, 100)));
    EXPECT_NE(Calculate(baseOrder(), prices).Cena,
        Editace::NumberToText(2, Editace::GrossFromNet(44, 100)));
    prices.SazbaDPS = "20,5"; // ties to even
    EXPECT_EQ(Calculate(baseOrder(), prices).Cena,
        Editace::NumberToText(2, Editace::GrossFromNet(20, 100)));
}

TEST(Result, RecommendedNumberOfMasters)
{
    PriceDataSet prices = basePrices();
    // The reference matters: the cells have to be set in the data set that is passed to Calculate,
    // not in a copy.
    PriceTable &masters = prices.DoporucenePocty;
    // Row 0 holds the area limits of the columns and column 0 the piece limits of the rows; the
    // recommended number stands where the two meet.
    masters.setCell(1, 0, "0,5");
    masters.setCell(2, 0, "1");
    masters.setCell(3, 0, "4");
    masters.setCell(5, 0, "5"); // column 4's limit is empty
    masters.setCell(5, 1, "p");
    masters.setCell(0, 1, "2");
    masters.setCell(0, 2, "10");
    masters.setCell(0, 3, "");
    masters.setCell(0, 4, "20");
    masters.setCell(1, 1, "a");
    // The cell holds a single Windows-1250 byte, while the expected text below contains the letter
    // itself, so this case also covers the conversion of the text.
    masters.setCell(2, 1, "dv\xEC"); // Windows-1250 e with caron
    masters.setCell(2, 2, "2-3");
    masters.setCell(2, 4, "4");
    masters.setCell(3, 1, "x");
    struct Case
    {
        const char *name, *y, *pocet, *pocetPredloh;
    };
    // The column follows the area of one board, not of the order: 10 pieces of 1 dm2 stay in
    // column 2 and give 2-3. An empty limit is passed over in both directions, so 25 pieces reach
    // row 4 and 5 dm2 reaches column 5. Below the first limit the first row or column is used.
    const Case cases[] = {
        {"area equal to a column limit", "10", "2", "dvě"},
        {"piece count equal to a row limit", "10", "10", "2-3"},
        {"empty row limit is passed over", "10", "25", "4"},
        {"area below every column limit", "4", "2", "a"},
        {"empty column limit is passed over", "50", "2", "p"},
        {"count below every row limit uses row 1", "10", "1", "dvě"},
        {"no pieces uses row 1", "10", "0", "dvě"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = baseOrder();
        order.Y = c.y;
        order.Pocet = c.pocet;
        EXPECT_EQ(
            Calculate(order, prices).PocetPredloh, std::optional<std::string>(c.pocetPredloh));
    }
}

TEST(Calculation, ReadsThePricesAfreshAtEveryRun)
{
    PriceDataSet prices = basePrices();
    const OrderInputs order = baseOrder();
    EXPECT_EQ(Calculate(order, prices).Cena, "2.00");
    EXPECT_EQ(Calculate(order, prices).noPriceReason, NoPriceReason::None);
    prices.CenikJednostranne.setCell(2, 1, "2,5");
    EXPECT_EQ(Calculate(order, prices).Cena, "2.50");
    // 2.5 with 25 % VAT is 3.125, shown as 3.12.
    prices.SazbaDPS = "25";
    EXPECT_EQ(Calculate(order, prices).Cena, "3.12");
}

TEST(Calculation, EmptyDataSetEndsEveryRunWithTheErrorMark)
{
    // Neither the order nor the prices are filled in, so no rate can be found. The run has to end
    // in the normal failure result, without a message.
    const OrderResult result = Calculate(OrderInputs{}, PriceDataSet{});
    expectFailed(result, NoPriceReason::NoBoardRate);
    EXPECT_EQ(result.Plocha, "0.00 dm2");
    EXPECT_EQ(result.Info, "");
}

} // namespace

namespace {

TEST(Calculation, FiguresBeyondTheExtendedRangeHaveNoPrice)
{
    PriceDataSet prices = basePrices();
    OrderInputs order = baseOrder();
    // 1e3000 fits the extended range, which ends near 1e4932, but the product of the two sides
    // does not. The areas fail first, so even they stay empty.
    order.X = "1e3000";
    order.Y = "1e3000";
    OrderResult result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::OutOfRange);
    EXPECT_EQ(result.Plocha, "");
    EXPECT_EQ(result.PlochaCelkem, "");

    // The areas fit, the board price overflows.
    order.X = "1e1000";
    order.Y = "1";
    // The area is 1e1000 cm2 or 1e998 dm2 and can be shown. Times the rate of 1e4000 it goes
    // beyond the range, so the run fails after the areas are already filled in.
    prices.CenikJednostranne.setCell(2, 1, "1e4000");
    result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::OutOfRange);
    EXPECT_EQ(result.Plocha.substr(0, 4), "1000");

    // Whole figures that add up beyond the range.
    prices.CenikJednostranne.setCell(2, 1, "1e4930");
    order.X = "10";
    order.Y = "10";
    order.Pocet = "1e4000";
    result = Calculate(order, prices);
    expectFailed(result, NoPriceReason::OutOfRange);
}

#if defined(TESSAROQUINT_NATIVE_EXTENDED)

// Reads the control word of the x87 unit, which holds its precision setting. The volatile keeps
// the compiler from dropping the read or merging two reads into one.
std::uint16_t controlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Loads the whole control word, including rounding mode and exception masks. Pass a word derived
// from controlWord(), so that just the intended bits change.
void setControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

// Windows starts a program at 53-bit precision; a run must give the same figures as at 64 bits,
// and leave the caller's setting as it found it.
TEST(Calculation, SameFiguresAtWhateverPrecisionTheCallerSet)
{
    PriceDataSet prices;
    LoadPriceData(prices);
    // The fixed seed repeats the same orders at each run, so a failure can be looked at again.
    std::mt19937 random(11);
    // Gives a number from 0 to n - 1; n must be above 0.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Joins a whole part, a comma or a point and a number up to 99, so that both separators occur.
    // The fraction has no leading zero: 7 and 5 become 7,5 and not 7,05.
    const auto decimal = [&](int whole) {
        return std::to_string(pick(whole)) + (pick(2) ? "," : ".") + std::to_string(pick(100));
    };
    std::vector<OrderInputs> orders;
    for (int i = 0; i < 500; ++i) {
        OrderInputs order;
        order.X = decimal(40);
        order.Y = decimal(30);
        order.Pocet = std::to_string(1 + pick(300));
        order.PocetMotivu = std::to_string(1 + pick(3));
        order.Jednostranna = pick(2) != 0;
        order.Oboustranna = !order.Jednostranna;
        // One finish is picked for each order: lacquer in about a third, and the rest split
        // between the other two. The flags exclude one another, as the option groups require.
        order.Lakovani = pick(3) == 0;
        order.Pasivace = !order.Lakovani && pick(2) != 0;
        order.Cinovani = !order.Lakovani && !order.Pasivace;
        order.BezPotisku = pick(2) != 0;
        order.JednostranyPotisk = !order.BezPotisku;
        order.NaPapire = pick(2) != 0;
        order.Eagle = !order.NaPapire;
        order.DigitalizaceVrtacky = pick(4) == 0;
        order.DigitalizacePocet = std::to_string(pick(400));
        const PriceTable &materials = order.Jednostranna ? prices.MaterialyJ : prices.MaterialyO;
        const PriceTable &terms = order.Jednostranna ? prices.ExJ : prices.ExO;
        const int material = pick(3);
        // The index counts from 0 and the table rows from 1, hence the row one higher for the
        // text.
        order.Material = {material, 5, materials.cell(0, material + 1)};
        // Index 2 or 3 of four leaves out the first term, which would end the runs that need films
        // and reduce the number of priced orders.
        const int term = 2 + pick(2);
        order.Termin = {term, 4, terms.cell(0, term + 1)};
        orders.push_back(order);
    }
    std::vector<OrderResult> full;
    for (const OrderInputs &order : orders)
        full.push_back(Calculate(order, prices));

    const std::uint16_t saved = controlWord();
    // Bits 8 and 9 select the precision: both set means 64 bits, the upper one alone 53 bits. A
    // word of 0x037F becomes 0x027F, and the other settings stay. The cast is needed because the
    // bit operations yield an int.
    const std::uint16_t reduced = static_cast<std::uint16_t>((saved & ~0x0300) | 0x0200);
    setControlWord(reduced);
    // Volatile operands force the division to happen at run time. With constants the compiler
    // could work it out itself, without regard to the control word.
    volatile long double one = 1;
    volatile long double three = 3;
    const long double thirdAtReduced = one / three;
    std::vector<OrderResult> atReduced;
    for (const OrderInputs &order : orders)
        atReduced.push_back(Calculate(order, prices));
    // Read before the setting is restored, since this value shows whether Calculate left the
    // caller's precision as it was.
    const std::uint16_t after = controlWord();
    // Restored before the first check, so that the test library and the division below run at the
    // original precision again.
    setControlWord(saved);

    // Confirms that the experiment worked: one third has different bits at 53 and at 64 bits.
    // Without a difference, equal results would say nothing about precision.
    EXPECT_NE(Editace::BitsOf(thirdAtReduced), Editace::BitsOf(one / three))
        << "53-bit precision did not take effect";
    EXPECT_EQ(after, reduced);
    int priced = 0;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(orders[i].X + " x " + orders[i].Y + ", " + orders[i].Pocet);
        EXPECT_EQ(atReduced[i], full[i]);
        // Adds 1 for an order without the error mark.
        priced += full[i].Cena != "Chyba! ";
    }
    // More than half of the 500 orders must have a price. Failed runs would match each other as
    // well, so a set made up mostly of those would compare few figures.
    EXPECT_GT(priced, 250);
}

#endif

} // namespace
