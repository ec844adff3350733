/*
 * Checks how the material and term lists are read from the price tables and which item ends up
 * selected. FillListFromTable() gives the names, FindItemIgnoringCase() looks up the previous
 * choice and DefaultMaterialPosition() reads the default setting; BoardMaterials() and
 * BoardTerms() are held to the same rules. The last test prices a new order both ways and expects
 * equal results. Positions count from 0, and -1 means that nothing is selected.
 */
#include "pricing/lists.h"

#include "pricing/calculation.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>

namespace {

TEST(FillListFromTable, SkipsEmptyAndBlankNamesAndKeepsBlanksOfOthers)
{
    PriceTable table("MaterialyJ", 3);
    table.setCell(0, 0, "Heading");
    table.setCell(0, 1, "FR4");
    table.setCell(0, 2, "  CEM1");
    table.setCell(0, 3, "   ");
    table.setCell(0, 4, "");
    table.setCell(0, 5, "\t");
    table.setCell(0, 49, "Last");
    table.setCell(1, 6, "not a name column");
    // Row 0 is the heading and gives no item. Names of spaces alone are dropped, but a lone tab
    // counts as a name and leading spaces stay. Empty rows do not end the list, so row 49 is still
    // found.
    EXPECT_EQ(FillListFromTable(table), (std::vector<std::string>{"FR4", "  CEM1", "\t", "Last"}));
    EXPECT_TRUE(FillListFromTable(PriceTable("ExJ", 2)).empty());
}

TEST(FindItemIgnoringCase, FirstMatchRegardlessOfCzechLetterCase)
{
    // Windows-1250: "Žlutý" / "ŽLUTÝ", "Červený" / "červený", "Šedý"
    const std::vector<std::string> items = {"FR4", "\x8Elut\xFD",
        "\xC8"
        "erven\xFD",
        "fr4",
        "\x8A"
        "ed\xFD"};
    struct Case
    {
        const char *name;
        std::string text;
        int position;
    };
    // Literals are split after bytes such as \xE8 because a hex escape takes in every hex digit
    // that follows, and the next letter E is one.
    const Case cases[] = {
        {"exact", "FR4", 0},
        {"first of two equal names", "Fr4", 0},
        {"Z with caron", "\x9Elut\xDD", 1},
        {"C with caron",
            "\xE8"
            "ERVEN\xDD",
            2},
        {"S with caron",
            "\x9A"
            "ED\xDD",
            4},
        {"different letter", "Sedy", -1},
        {"prefix only", "FR", -1},
        {"empty", "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindItemIgnoringCase(items, c.text), c.position);
    }
    // The multiplication and division signs are no letter pair.
    EXPECT_EQ(FindItemIgnoringCase({"\xD7"}, "\xF7"), -1);
}

TEST(DefaultMaterialPosition, NearestWholeNumberCountedFromOne)
{
    struct Case
    {
        const char *setting;
        int itemCount;
        int position;
    };
    // The setting counts from 1, the result from 0. Halves go to the even number: "2,5" becomes 2
    // and gives position 1, "3,5" becomes 4 and gives position 3. A number outside 1 to itemCount
    // gives -1, and so does 1e30, which no int can hold.
    const Case cases[] = {
        {"2", 3, 1},
        {"1", 3, 0},
        {"3", 3, 2},
        {"4", 3, -1},
        {"0", 3, -1},
        {"", 3, -1},
        {"abc", 3, -1},
        {"2,5", 4, 1},
        {"3,5", 4, 3},
        {"1", 0, -1},
        {"-1", 3, -1},
        {"1e30", 3, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(DefaultMaterialPosition(c.setting, c.itemCount), c.position);
    }
}

// The lists a board type's button fills: one rule for the window, the batch calculator and the
// page.
TEST(BoardLists, KeepThePreviousChoiceElseTheDefaultMaterialAndTheLastTerm)
{
    PriceDataSet prices;
    prices.MaterialyJ.setCell(0, 1, "FR4");
    prices.MaterialyJ.setCell(0, 2, "CEM1");
    prices.MaterialyJ.setCell(0, 3, "Pertinax");
    // Counted from 1, so the default for single-sided boards is CEM1 at position 1.
    prices.IndexJ = "2";
    prices.MaterialyO.setCell(0, 1, "FR4 oboustrann\xE1");
    prices.MaterialyO.setCell(0, 2, "cem1");
    prices.IndexO = "9"; // names no item
    prices.ExJ.setCell(0, 1, "Expres");
    prices.ExJ.setCell(0, 2, "Standard");
    prices.ExO.setCell(0, 1, "expres");
    struct Case
    {
        const char *name;
        bool doubleSided;
        std::string previousMaterial;
        std::string previousTerm;
        int material;
        int term;
    };
    // Material and term fall back differently. Pertinax is not in the double-sided list and IndexO
    // names no item, so the material is -1; Standard is missing there too, but the last term,
    // position 0, takes its place.
    const Case cases[] = {
        {"nothing before: default material, last term", false, "", "", 1, 1},
        {"kept where the list holds it", false, "Pertinax", "Expres", 2, 0},
        {"kept regardless of letter case", true, "CEM1", "EXPRES", 1, 0},
        {"not in the new list", true, "Pertinax", "Standard", -1, 0},
        {"default naming no item", true, "", "", -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardList materials = BoardMaterials(prices, c.doubleSided, c.previousMaterial);
        const BoardList terms = BoardTerms(prices, c.doubleSided, c.previousTerm);
        EXPECT_EQ(materials.items,
            FillListFromTable(c.doubleSided ? prices.MaterialyO : prices.MaterialyJ));
        EXPECT_EQ(terms.items, FillListFromTable(c.doubleSided ? prices.ExO : prices.ExJ));
        EXPECT_EQ(materials.selected, c.material);
        EXPECT_EQ(terms.selected, c.term);
    }

    // An empty term list selects nothing.
    prices.ExO = PriceTable("ExO", 2);
    EXPECT_EQ(BoardTerms(prices, true, "Expres").selected, -1);
    const ListInput none = BoardTerms(prices, true, {}).input();
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.count, 0);
    // The order gets the name as the list spells it, not as the previous choice did.
    EXPECT_EQ(BoardMaterials(prices, false, "pertinax").input().text, "Pertinax");
}

// The window's start-up prices once, after the materials are filled and before the terms are;
// "Nová zakázka" and an order line that names nothing price the whole new order. A customer must
// see the same figures either way, whatever the list's default material and terms are.
TEST(NewOrder, IsPricedAsTheStartUpShowsIt)
{
    // The setting counts from 1, so "0" leaves the new order without a material.
    PriceDataSet noDefaultMaterial = DefaultPriceData();
    noDefaultMaterial.IndexJ = "0";
    PriceDataSet noTerms = DefaultPriceData();
    noTerms.ExJ = PriceTable("ExJ", 2);
    PriceDataSet oneTerm = DefaultPriceData();
    oneTerm.ExJ = PriceTable("ExJ", 2);
    oneTerm.ExJ.setCell(0, 1, "Expres");
    oneTerm.ExJ.setCell(1, 1, "100");
    // The price lists are held by reference, so the changed ones above have to outlive this array.
    const struct
    {
        const char *name;
        const PriceDataSet &prices;
    } cases[] = {
        {"default list", DefaultPriceData()},
        {"default material naming no item", noDefaultMaterial},
        {"no terms", noTerms},
        {"one term, which is the standard one", oneTerm},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs fresh = NewOrder(c.prices);
        EXPECT_TRUE(fresh.Jednostranna && !fresh.Oboustranna);
        EXPECT_EQ(fresh.Material.index, BoardMaterials(c.prices, false, {}).selected);
        // The last term is selected; with no terms the count is 0 and the index becomes -1.
        EXPECT_EQ(fresh.Termin.index, fresh.Termin.count - 1);
        // Only the material is copied over. The term keeps its start value, as at the window's
        // start-up, where the terms are not filled yet.
        OrderInputs startUp;
        startUp.Material = fresh.Material;
        EXPECT_EQ(Calculate(fresh, c.prices), Calculate(startUp, c.prices));
        // At nought by nought every price is nought; with a size, the term has a part to play.
        fresh.X = startUp.X = "10";
        fresh.Y = startUp.Y = "8";
        const OrderResult sized = Calculate(fresh, c.prices);
        EXPECT_EQ(sized, Calculate(startUp, c.prices));
        // Without this, two runs that both gave nought would pass as equal.
        EXPECT_NE(sized.CenaCelkem, "0.00");
    }
}

} // namespace
