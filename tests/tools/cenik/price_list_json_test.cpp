/*
 * Takes price lists through exportPriceList and importPriceList and checks that nothing is lost or
 * wrongly let in. The round-trip tests go from a data file to JSON and back to a file and compare
 * bytes. The export test pins the JSON layout, and the import tests feed it other layouts, damaged
 * documents and broken syntax. A refusal is a PriceListError whose message names the place, so
 * those tests look for that place in the text.
 */
#include "tools/cenik/price_list_json.h"

#include "data/price_data_file.h"
#include "tests/support/build_paths.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Czech letters in Windows-1250, blanks, JSON specials, a byte Windows-1250 leaves undefined,
// cells at the far corners and a gap of empty rows.
PriceDataSet oddPrices()
{
    PriceDataSet prices;
    prices.MaterialyJ.setCell(0, 1, "Pertinax \x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd"); // Žluťoučký
    prices.MaterialyJ.setCell(1, 1, "1,05");
    prices.MaterialyJ.setCell(0, 2, "  ");
    prices.MaterialyJ.setCell(2, 2, " 3 ");
    prices.ExF.setCell(0, 1, "Expres \"24\" h\\d\ttab");
    prices.ExF.setCell(2, 4, "\x81\x83\x88\x90\x98");
    prices.CenikJednostranne.setCell(11, 49, "-12,5");
    prices.CenikProkovene.setCell(6, 49, "\xb9\xe8\xf8\xbe"); // ščřž
    prices.DoporucenePocty.setCell(29, 0, "0,25");
    prices.DoporucenePocty.setCell(0, 0, "x");
    prices.DoporucenePocty.setCell(29, 49, "7");
    prices.NCenikFolioveOboustranne.setCell(5, 7, "\x7f");
    prices.MinCenaLak = "";
    prices.Pri2 = "\x8a\x8c\x8d\x8e\x8f"; // ŠŚŤŽŹ
    prices.SazbaDPS = " 21";
    // Four roundings get different indexes, among them 0, which must stay distinct from no
    // selection. Those not set here are exported as null.
    prices.ZaokrDesky.setIndex(0);
    prices.ZaokrFilmu.setIndex(4);
    prices.ZaokrDrazka.setIndex(2);
    prices.NZaokrDesky.setIndex(3);
    return prices;
}

class PriceListRoundTrip : public ::testing::Test
{
protected:
    // File -> data set -> JSON -> data set -> file.
    std::string throughJson(const std::filesystem::path &original)
    {
        PriceDataSet loaded;
        LoadPriceData(loaded, original);
        const PriceDataSet imported = importPriceList(exportPriceList(loaded));
        // Comparing the data sets as well tells a loss in the JSON step from one in writing the
        // file, which only the callers' byte comparison would show.
        EXPECT_EQ(imported, loaded);
        // The copy has its own name, so the original is still there unchanged for the caller to
        // compare with.
        const auto copy = m_folder.path("copy.DAT");
        SavePriceData(imported, copy);
        return readFile(copy);
    }

    ScratchFolder m_folder;
};

TEST_F(PriceListRoundTrip, DefaultDataFileComesBackByteForByte)
{
    const std::string original = readFile(DefaultDataFile());
    // Two empty strings would also be equal, so the comparison means something only if the
    // original has content.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(throughJson(DefaultDataFile()), original);
}

TEST_F(PriceListRoundTrip, OddCellsComeBackByteForByte)
{
    const auto original = m_folder.path("odd.DAT");
    SavePriceData(oddPrices(), original);
    EXPECT_EQ(throughJson(original), readFile(original));
}

TEST(PriceListExport, ShowsCzechTextEscapesOddBytesAndKeepsRowPositions)
{
    const std::string json = exportPriceList(oddPrices());
    EXPECT_NE(json.find("\"Pertinax Žluťoučký\""), std::string::npos);
    EXPECT_NE(json.find("\"Expres \\\"24\\\" h\\\\d\\ttab\""), std::string::npos);
    EXPECT_NE(json.find("\"\\u0081\\u0083\\u0088\\u0090\\u0098\""), std::string::npos);
    // The value stands in column 5, so five empty cells are written before it to hold its
    // position.
    EXPECT_NE(json.find("[\"\", \"\", \"\", \"\", \"\", \"\\u007f\"]"), std::string::npos);
    EXPECT_NE(json.find("\"Pri2\": \"ŠŚŤŽŹ\""), std::string::npos);
    EXPECT_NE(json.find("\"ZaokrDesky\": \"Haléře\""), std::string::npos);
    EXPECT_NE(json.find("\"ZaokrTech\": null"), std::string::npos);
    // Trailing empty cells are left out, empty rows inside the table are kept as [].
    EXPECT_NE(json.find("\"MaterialyJ\": [\n      [\"Pertinax Žluťoučký\", \"1,05\"],\n"
                        "      [\"  \", \"\", \" 3 \"]\n    ]"),
        std::string::npos);
    EXPECT_NE(json.find("\"ExF\": [\n      [\"Expres"), std::string::npos);
    // ExF has cells in rows 1 and 4 only, so two empty arrays stand for rows 2 and 3.
    EXPECT_NE(json.find("      [],\n      [],\n      [\"\", \"\", \"\\u0081"), std::string::npos);
    EXPECT_NE(json.find("\"ExJ\": [],"), std::string::npos);

    // Rows start at 1, DoporucenePocty at 0; 49 rows (50) at most.
    const auto document = nlohmann::json::parse(json);
    const auto &tables = document["tables"];
    // In a table whose rows start at 1, array index 48 is row 49. In DoporucenePocty the index is
    // the row itself, so index 49 is the last row and the array has 50 entries.
    ASSERT_EQ(tables["CenikJednostranne"].size(), 49u);
    EXPECT_EQ(tables["CenikJednostranne"][48].size(), 12u);
    EXPECT_EQ(tables["CenikJednostranne"][48][11], "-12,5");
    ASSERT_EQ(tables["DoporucenePocty"].size(), 50u);
    EXPECT_EQ(tables["DoporucenePocty"][0][0], "x");
    EXPECT_EQ(tables["DoporucenePocty"][0][29], "0,25");
    EXPECT_EQ(tables["DoporucenePocty"][49][29], "7");
}

TEST(PriceListImport, AcceptsAnyLayoutOfTheSameDocument)
{
    const PriceDataSet prices = oddPrices();
    auto document = nlohmann::json::parse(exportPriceList(prices));
    // Compact, every non-ASCII character escaped, and trailing empty cells written out.
    document["tables"]["MaterialyJ"][0].push_back("");
    const std::string compact =
        document.dump(-1, ' ', true, nlohmann::json::error_handler_t::strict);
    ASSERT_NE(compact.find("Pertinax \\u017d"), std::string::npos);
    EXPECT_EQ(importPriceList(compact), prices);
}

// Only the first occurrence of the searched fragment is replaced, so it must be specific enough to
// hit the intended place.
struct RefusalCase
{
    const char *what;
    std::string from; // replaced in the exported JSON of basePrices()
    std::string to;
    std::string message; // part of the refusal
};

// One filled row in one table keeps the exported text simple, so short fragments such as "0"] find
// the cell in ExJ. The settings keep their initial texts and the roundings are null, as the cases
// expect.
PriceDataSet basePrices()
{
    PriceDataSet prices;
    prices.ExJ.setCell(0, 1, "Standard");
    prices.ExJ.setCell(1, 1, "0");
    return prices;
}

// Joins the copies with commas and adds no outer brackets: three times [] gives [],[],[].
std::string allRows(int count, const std::string &row)
{
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += (i ? "," : "") + row;
    return rows;
}

TEST(PriceListImport, RefusesWhatTheDataFileCannotHoldAndNamesThePlace)
{
    const std::string base = exportPriceList(basePrices());
    const std::string exJ = "\"ExJ\": [\n      [\"Standard\", \"0\"]\n    ]";
    // Several cases replace this whole block, so a changed export layout is reported here once,
    // before any of them runs.
    ASSERT_NE(base.find(exJ), std::string::npos);
    // The limits are overstepped by exactly one. ExJ holds rows 1 to 49, so its 50th entry is row
    // 50; DoporucenePocty starts at row 0, so it takes 51 entries to reach row 50. The extra
    // column is refused although its cell is empty, while an empty cell within the table's columns
    // is accepted.
    const RefusalCase cases[] = {
        {"not Windows-1250", "[\"Standard\"", "[\"Standard ø\"",
            "tabulka ExJ, řádek 1, sloupec 0: text obsahuje znak \"ø\" (U+00F8)"},
        {"emoji", "\"SazbaDPS\": \"Edit1\"", "\"SazbaDPS\": \"21 \\ud83d\\ude00\"",
            "nastavení SazbaDPS: text obsahuje znak"},
        {"CR", "\"0\"]", "\"0\\r\"]", "tabulka ExJ, řádek 1, sloupec 1: text obsahuje znak CR"},
        {"LF", "\"0\"]", "\"0\\n1\"]", "tabulka ExJ, řádek 1, sloupec 1: text obsahuje znak LF"},
        {"0x1A", "\"Pri1\": \"Pri1\"", "\"Pri1\": \"\\u001a\"",
            "nastavení Pri1: text obsahuje bajt 0x1A"},
        {"number cell", "\"0\"]", "0]", "tabulka ExJ, řádek 1, sloupec 1: očekáván text"},
        {"null setting", "\"Pri1\": \"Pri1\"", "\"Pri1\": null", "nastavení Pri1: očekáván text"},
        {"row not an array", "[\"Standard\", \"0\"]", "\"Standard\"",
            "tabulka ExJ, řádek 1: očekáváno pole buněk"},
        {"unknown table", "\"ExJ\":", "\"ExX\": [], \"ExJ\":", "tabulka \"ExX\" neexistuje"},
        {"unknown setting",
            "\"Pri1\":", "\"Pri4\": \"1\", \"Pri1\":", "nastavení \"Pri4\" neexistuje"},
        {"rounding under settings", "\"Pri1\":", "\"ZaokrDesky\": \"Koruny\", \"Pri1\":",
            "nastavení \"ZaokrDesky\" neexistuje"},
        {"unknown rounding", "\"ZaokrDesky\":", "\"Zaokr\": null, \"ZaokrDesky\":",
            "nastavení zaokrouhlení \"Zaokr\" neexistuje"},
        {"unknown part",
            "\"rounding\":", "\"notes\": {}, \"rounding\":", "část \"notes\" neexistuje"},
        {"missing table", exJ + ",", "", "chybí tabulka ExJ"},
        {"missing setting", "\"Pri1\": \"Pri1\",", "", "chybí nastavení Pri1"},
        {"missing rounding", "\"ZaokrFreza\": null,", "", "chybí nastavení ZaokrFreza"},
        {"missing part", base, "{\"tables\": {}, \"settings\": {}}", "chybí část \"rounding\""},
        {"too many rows", exJ, "\"ExJ\": [" + allRows(50, "[\"a\"]") + "]",
            "tabulka ExJ, řádek 50: tabulka má jen řádky 1 až 49"},
        {"too many rows from row 0", "\"DoporucenePocty\": []",
            "\"DoporucenePocty\": [" + allRows(51, "[]") + "]",
            "tabulka DoporucenePocty, řádek 50: tabulka má jen řádky 0 až 49"},
        {"too many columns", "\"0\"]", "\"0\", \"\"]",
            "tabulka ExJ, řádek 1, sloupec 2: tabulka má jen sloupce 0 až 1"},
        {"label in other case", "\"ZaokrDesky\": null", "\"ZaokrDesky\": \"koruny\"",
            "nastavení ZaokrDesky: \"koruny\" není způsob zaokrouhlení"},
        {"index instead of label", "\"ZaokrDig\": null", "\"ZaokrDig\": 3",
            "nastavení ZaokrDig: 3 není způsob zaokrouhlení"},
        {"name twice", "\"ExJ\":", "\"ExF\": [], \"ExJ\":",
            "název \"ExF\" je v jednom objektu uveden dvakrát"},
        {"not an object", base, "[]", "dokument musí být objekt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = base;
        const auto at = json.find(c.from);
        // If the fragment were not found, the untouched document would be imported and the case
        // would seem to show a missing refusal.
        ASSERT_NE(at, std::string::npos);
        json.replace(at, c.from.size(), c.to);
        try {
            importPriceList(json);
            // Reached only when the import did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const PriceListError &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(PriceListImport, NamesLineAndColumnOfAJsonSyntaxError)
{
    const struct
    {
        const char *what;
        std::string json;
        std::string message;
    } cases[] = {
        {"missing comma", "{\n  \"tables\": {\n    \"ExJ\": [[\"a\"] [\"b\"]]",
            "řádku 3, ve sloupci 19"},
        {"bad literal", "{\"tables\": tru}", "řádku 1, ve sloupci 15"},
        {"cut short", "{\n  \"tables\": {\n", "řádku 3, ve sloupci 1"},
        {"empty file", "", "řádku 1, ve sloupci 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            importPriceList(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const PriceListError &error) {
            EXPECT_NE(
                std::string(error.what()).find("neplatný JSON na " + c.message), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
