/*
 * Checks the price tables, the rounding settings and the data set that holds them. The data set's
 * entry lists pair a name with a pointer to member, so the tests loop over these lists, apply each
 * pointer to a PriceDataSet and compare the result with what the find functions return for the
 * name.
 */
#include "data/price_data_set.h"

#include <gtest/gtest.h>

#include <set>

TEST(PriceTable, ReadsOutsideGiveEmptyTextAndWritesOutsideAreIgnored)
{
    PriceTable table("CenikFilmy", 4);
    table.setCell(3, 49, "7,5");
    table.setCell(4, 1, "x");
    table.setCell(0, 50, "x");
    table.setCell(-1, 1, "x");
    table.setCell(0, -1, "x");

    EXPECT_EQ(table.cell(3, 49), "7,5");
    EXPECT_EQ(table.cell(0, 50), "");
    EXPECT_EQ(table.cell(4, 1), "");
    EXPECT_EQ(table.cell(-1, 1), "");
    EXPECT_EQ(table.cell(0, -1), "");
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < PriceTable::RowCount; ++row) {
            // The one valid write went to the last column and row, 3 and 49. Finding the remaining
            // cells empty shows that no ignored write landed in a neighbouring cell.
            if (column != 3 || row != 49) {
                EXPECT_EQ(table.cell(column, row), "") << column << "," << row;
            }
        }
    }
}

TEST(PriceDataSet, StartsWithInitialTextsAndNothingSelected)
{
    const PriceDataSet prices;
    EXPECT_EQ(prices.SazbaDPS, "Edit1");
    EXPECT_EQ(prices.Pri2, "Edit1");
    EXPECT_EQ(prices.Plus2, "Edit2");
    EXPECT_EQ(prices.IndexJ, "1");
    EXPECT_EQ(prices.NMinCenaLak, "MinCenaLak");
    for (const auto &entry : PriceDataSet::roundingEntries())
        EXPECT_EQ((prices.*entry.member).index(), -1) << entry.name;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        EXPECT_EQ((prices.*entry.member).name(), entry.name);
        EXPECT_EQ((prices.*entry.member).cell(0, 1), "") << entry.name;
    }
}

TEST(PriceDataSet, NamedAccessReachesEveryMemberOnce)
{
    PriceDataSet prices;
    std::set<std::string_view> names;
    // Addresses are gathered beside the names, so two names bound to one member would leave this
    // set short of 50.
    std::set<const void *> members;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        ASSERT_EQ(prices.findTable(entry.name), &(prices.*entry.member));
        names.insert(entry.name);
        members.insert(&(prices.*entry.member));
    }
    for (const auto &entry : PriceDataSet::textEntries()) {
        ASSERT_EQ(prices.findText(entry.name), &(prices.*entry.member));
        ASSERT_EQ(PriceDataSet::nameOf(entry.member), entry.name);
        names.insert(entry.name);
        members.insert(&(prices.*entry.member));
    }
    for (const auto &entry : PriceDataSet::roundingEntries()) {
        ASSERT_EQ(prices.findRounding(entry.name), &(prices.*entry.member));
        ASSERT_EQ(PriceDataSet::nameOf(entry.member), entry.name);
        names.insert(entry.name);
        members.insert(&(prices.*entry.member));
    }
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(members.size(), 50u);

    // The last two names exist, but in another list: a lookup does not cross from one kind of
    // member to another.
    EXPECT_EQ(prices.findTable("Cenik"), nullptr);
    EXPECT_EQ(prices.findText("ZaokrDesky"), nullptr);
    EXPECT_EQ(prices.findRounding("SazbaDPS"), nullptr);
}

TEST(RoundingSetting, IndexOutsideTheListSelectsNothing)
{
    struct Case
    {
        int index;
        int expected;
    };
    const Case cases[] = {{0, 0}, {4, 4}, {5, -1}, {-1, -1}, {255, -1}, {-7, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        RoundingSetting setting;
        // A valid index goes in first, so that -1 comes from the call under test and not from the
        // starting state: 5 must clear the 2, not leave it.
        setting.setIndex(2);
        setting.setIndex(c.index);
        EXPECT_EQ(setting.index(), c.expected);
    }
}
