#include "data/price_list_names.h"

#include "data/price_data_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every table and every setting of the data set has a place in the editor, and no two share one:
// a place named in a message leads to one thing only.
TEST(PriceListNames, EveryTableAndSettingHasItsOwnPlace)
{
    std::set<std::string> places;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(FindTablePlace(entry.name), nullptr);
        const std::string place = TablePlaceText(entry.name, " › ");
        EXPECT_TRUE(place.starts_with(FindTablePlace(entry.name)->parts[0]));
        EXPECT_TRUE(places.insert(place).second) << place;
    }
    std::size_t settings = 0;
    const auto setting = [&](std::string_view name) {
        SCOPED_TRACE(name);
        ++settings;
        const std::string_view caption = SettingCaption(name);
        EXPECT_FALSE(caption.empty());
        EXPECT_TRUE(places.insert(std::string(SettingsTab) + " › " + std::string(caption)).second)
            << caption;
    };
    for (const auto &entry : PriceDataSet::textEntries())
        setting(entry.name);
    for (const auto &entry : PriceDataSet::roundingEntries())
        setting(entry.name);
    // Nothing named that the data set does not have.
    EXPECT_EQ(TablePlaces.size(), PriceDataSet::tableEntries().size());
    EXPECT_EQ(SettingPlaces.size(), settings);
    EXPECT_EQ(FindTablePlace("Ostatni"), nullptr);
    EXPECT_EQ(TablePlaceText("Ostatni", ", "), "Ostatni");
    EXPECT_TRUE(SettingCaption("CenikFilmy").empty());
}

// Within a table, each column has its own words, and a face may join the parts as it likes.
TEST(PriceListNames, ColumnsRowsAndSeparators)
{
    const PriceDataSet prices;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        const PriceTable &table = prices.*entry.member;
        SCOPED_TRACE(entry.name);
        std::set<std::string> columns;
        for (int column = 0; column < table.columnCount(); ++column)
            EXPECT_TRUE(columns.insert(ColumnWords(table, column)).second) << column;
    }
    EXPECT_EQ(
        TablePlaceText("CenikFolioveJednostranne", ", "), "Prodejní ceny, Fóliové, Jednostranné");
    EXPECT_EQ(TablePlaceText("ExF", " › "), "Termíny › Filmové přelohy");

    PriceTable bands("CenikProkovene", PlatedThroughColumnCount);
    bands.setCell(0, 3, "5");
    EXPECT_EQ(RowWords(bands, 3), "řádek 3 „5“");
    EXPECT_EQ(RowWords(bands, 4), "řádek 4");
    EXPECT_EQ(RowWords(bands, PriceTable::RowCount), "řádek 50");
    // The plated-through table has the drilled columns only.
    EXPECT_EQ(ColumnWords(bands, 1), "přirážka za jednostranný potisk");
    EXPECT_EQ(
        ColumnWords(bands, PlatedThroughColumnCount - 1), "cínovaná, s maskou, strojně vrtaná");
    EXPECT_EQ(ColumnWords(bands, PlatedThroughColumnCount), "sloupec 7");

    PriceTable named("MaterialyJ", 3);
    named.setCell(0, 1, "Pertinax FR2 1,5 mm");
    EXPECT_EQ(RowWords(named, 1), "řádek 1 „Pertinax FR2 1,5 mm“");
    EXPECT_EQ(ColumnWords(named, 1), "koeficient");

    PriceTable counts("DoporucenePocty", 30, PriceTable::HeadingRow::HoldsData);
    counts.setCell(0, 2, "10");
    counts.setCell(3, 0, "0,5");
    EXPECT_EQ(RowWords(counts, 2), "řádek 2 (od 10 ks)");
    EXPECT_EQ(ColumnWords(counts, 3), "sloupec 3 (od 0,5 dm²)");
    EXPECT_EQ(ColumnWords(counts, 0), "mez počtu kusů");
}

} // namespace
