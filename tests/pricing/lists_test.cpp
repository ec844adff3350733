#include "pricing/lists.h"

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

} // namespace
