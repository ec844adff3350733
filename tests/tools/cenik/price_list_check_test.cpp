/*
 * Checks checkPriceList through the texts it returns. The fixture loads the default data file
 * before each test; the first test shows that this list gives no finding, and the second relies on
 * that when it applies one change at a time to a copy and expects one finding or none. A separate
 * test takes a data set that no file was loaded into. Findings are UTF-8 texts, while the cells
 * changed here hold Windows-1250 bytes.
 */
#include "tools/cenik/price_list_check.h"

#include "data/price_data_file.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PriceListCheck : public ::testing::Test
{
protected:
    void SetUp() override { LoadPriceData(m_prices, DefaultDataFile()); }

    PriceDataSet m_prices;
};

// Puts each finding on its own line, so an empty result means no findings, and a failed comparison
// with "" prints their texts instead of a bare count.
std::string joined(const std::vector<std::string> &findings)
{
    std::string text;
    for (const auto &finding : findings)
        text += finding + "\n";
    return text;
}

// The baseline for the table of cases below: a finding on the untouched list would turn up in the
// cases too and upset their expected counts.
TEST_F(PriceListCheck, DefaultPriceListIsClean)
{
    EXPECT_EQ(joined(checkPriceList(m_prices)), "");
}

// Empties the prices but keeps column 0 and row 0. Column 0 of a price table holds the band
// limits, so they stay in rising order and the table is reported for its missing prices alone.
void clearPrices(PriceTable &table)
{
    for (int column = 1; column < table.columnCount(); ++column)
        for (int row = 1; row < PriceTable::RowCount; ++row)
            table.setCell(column, row, "");
}

// The finding is matched as the beginning of the reported text, so a case can give the whole
// sentence or stop once the place is clear, as "IndexO: výchozí" does.
struct Case
{
    const char *what;
    std::function<void(PriceDataSet &)> change;
    std::string finding; // "" when the change must pass the check
};

// Several cases stand on either side of a rule: IndexO "5,5" is reported but "4,5" passes,
// SazbaFilm "121" is reported but SazbaDigit "0" passes, and 1e99999 is no number but 1e-99999
// counts as 0.
TEST_F(PriceListCheck, ListsEachFaultOnceAndPassesHarmlessChanges)
{
    // setCell takes the column first, while a finding names the row first: MaterialyO.setCell(1,
    // 3, "0") is reported as řádek 3, sloupec 1. A Windows-1250 byte comes back as its letter, so
    // the cell "150 K\xe8" is quoted as "150 Kč".
    const Case cases[] = {
        {"term missing from ExF", [](PriceDataSet &p) { p.ExF.setCell(0, 3, "Expres 3dny!"); },
            "ExJ, řádek 2, sloupec 0: termín \"Expres 3 dny\" chybí v tabulce ExF"},
        {"term differs in case", [](PriceDataSet &p) { p.ExF.setCell(0, 4, "expres 4 dny"); },
            "ExO, řádek 2, sloupec 0: termín \"Expres 4 dny\" chybí"},
        {"term differs only in blanks",
            [](PriceDataSet &p) { p.ExF.setCell(0, 3, " Expres3 dny "); }, ""},
        {"gap in materials", [](PriceDataSet &p) { p.MaterialyJ.setCell(0, 2, "   "); },
            "MaterialyJ, řádek 2: řádek je bez názvu, ale řádek 3 název má"},
        {"gap in terms", [](PriceDataSet &p) { p.ExO.setCell(0, 1, ""); },
            "ExO, řádek 1: řádek je bez názvu, ale řádek 2 název má"},
        {"falling band limit", [](PriceDataSet &p) { p.CenikFilmy.setCell(0, 3, "1,5"); },
            "CenikFilmy, řádek 3, sloupec 0: mez \"1,5\" není větší než mez \"2\""},
        {"repeated band limit", [](PriceDataSet &p) { p.CenikFrezovani.setCell(0, 8, "50"); },
            "CenikFrezovani, řádek 8, sloupec 0: mez \"50\" není větší než mez \"50\""},
        {"gap before the last limit",
            [](PriceDataSet &p) { p.CenikJednostranne.setCell(0, 4, ""); },
            "CenikJednostranne, řádek 4, sloupec 0: chybí mez pásma"},
        {"gap in plated-through limits",
            [](PriceDataSet &p) { p.CenikProkovene.setCell(0, 2, "0"); },
            "CenikProkovene, řádek 2, sloupec 0: chybí mez pásma"},
        {"last limit removed", [](PriceDataSet &p) { p.CenikDrazkovani.setCell(0, 8, ""); }, ""},
        {"motif area limits falling",
            [](PriceDataSet &p) { p.DoporucenePocty.setCell(4, 0, "0,2"); },
            "DoporucenePocty, řádek 0, sloupec 4: mez \"0,2\" není větší než mez \"0,5\""},
        {"piece count limits falling",
            [](PriceDataSet &p) { p.DoporucenePocty.setCell(0, 1, "7"); },
            "DoporucenePocty, řádek 2, sloupec 0: mez \"5\" není větší než mez \"7\""},
        {"default material past the list", [](PriceDataSet &p) { p.IndexJ = "6"; },
            "IndexJ: výchozí materiál \"6\" nemá v seznamu MaterialyJ (5 materiálů) žádnou "
            "položku"},
        {"default material rounds past the list", [](PriceDataSet &p) { p.IndexO = "5,5"; },
            "IndexO: výchozí materiál \"5,5\""},
        {"default material rounds into the list", [](PriceDataSet &p) { p.IndexO = "4,5"; }, ""},
        {"default material zero", [](PriceDataSet &p) { p.IndexJ = "0"; }, "IndexJ: výchozí"},
        {"default material not a number", [](PriceDataSet &p) { p.IndexO = "prvn\xed"; },
            "IndexO: výchozí"},
        {"coefficient zero", [](PriceDataSet &p) { p.MaterialyO.setCell(1, 3, "0"); },
            "MaterialyO, řádek 3, sloupec 1: koeficient materiálu \"0\" není kladný"},
        {"coefficient empty", [](PriceDataSet &p) { p.MaterialyP.setCell(1, 1, ""); },
            "MaterialyP, řádek 1, sloupec 1: koeficient"},
        {"price list index 6", [](PriceDataSet &p) { p.MaterialyJ.setCell(2, 4, "6"); },
            "MaterialyJ, řádek 4, sloupec 2: index ceníku \"6\" není celé číslo 1 až 5"},
        {"price list index not whole", [](PriceDataSet &p) { p.MaterialyO.setCell(2, 1, "2,5"); },
            "MaterialyO, řádek 1, sloupec 2: index ceníku"},
        {"price list index empty", [](PriceDataSet &p) { p.MaterialyJ.setCell(2, 1, ""); },
            "MaterialyJ, řádek 1, sloupec 2: index ceníku \"\""},
        {"price with trailing blank",
            [](PriceDataSet &p) { p.CenikOboustranne.setCell(11, 10, "155 "); },
            "CenikOboustranne, řádek 10, sloupec 11: text \"155 \" není číslo, počítá se jako 0"},
        {"price with thousands blank",
            [](PriceDataSet &p) { p.CenikFolioveOboustranne.setCell(6, 1, "-1 120"); },
            "CenikFolioveOboustranne, řádek 1, sloupec 6: text \"-1 120\" není číslo"},
        {"surcharge with unit", [](PriceDataSet &p) { p.ExF.setCell(2, 1, "150 K\xe8"); },
            "ExF, řádek 1, sloupec 2: text \"150 Kč\" není číslo"},
        {"setting not a number", [](PriceDataSet &p) { p.MinCenaFilmu = "MinCenaFilmu"; },
            "nastavení MinCenaFilmu: text \"MinCenaFilmu\" není číslo"},
        {"zeros written every way",
            [](PriceDataSet &p) {
                // Seven spellings of zero, each in its own cell or setting, so that a finding for
                // one of them would show by its place which spelling was refused.
                p.ExJ.setCell(1, 4, "-0");
                p.ExO.setCell(1, 4, "0,00");
                p.ExF.setCell(1, 9, " 0");
                p.ExF.setCell(2, 9, "0e3");
                p.ExF.setCell(2, 10, ".");
                // Blank settings count as zero here without a finding, unlike a blank VAT rate,
                // which the cases "VAT empty" and "VAT blank" expect to be reported.
                p.Plus3 = "";
                p.Pri3 = "   ";
            },
            ""},
        {"purchase table is not read",
            [](PriceDataSet &p) { p.NcenikJednostranne.setCell(3, 2, "?"); }, ""},
        {"VAT not whole", [](PriceDataSet &p) { p.SazbaDPS = "21,5"; },
            "nastavení SazbaDPS: sazba DPH \"21,5\" není celé číslo 0 až 100"},
        {"VAT above 100", [](PriceDataSet &p) { p.SazbaFilm = "121"; },
            "nastavení SazbaFilm: sazba"},
        {"VAT negative", [](PriceDataSet &p) { p.SazbaTech = "-21"; },
            "nastavení SazbaTech: sazba"},
        {"VAT zero", [](PriceDataSet &p) { p.SazbaDigit = "0"; }, ""},
        {"rounding not selected", [](PriceDataSet &p) { p.ZaokrFreza.setIndex(-1); },
            "nastavení ZaokrFreza: není vybrán způsob zaokrouhlení"},
        {"positive print on a fixed price row",
            [](PriceDataSet &p) { p.CenikJednostranne.setCell(5, 1, "70"); },
            "CenikJednostranne, řádek 1, sloupec 5: kladná přirážka za potisk v řádku s pevnou "
            "cenou"},
        {"number below the extended range reads as 0",
            [](PriceDataSet &p) { p.ExF.setCell(2, 9, "1e-99999"); }, ""},
        {"number beyond the extended range", [](PriceDataSet &p) { p.Plus3 = "1e99999"; },
            "nastavení Plus3: text \"1e99999\" není číslo, počítá se jako 0"},
        {"VAT empty", [](PriceDataSet &p) { p.SazbaDPS = ""; },
            "nastavení SazbaDPS: sazba DPH není vyplněna, počítá se 0 %"},
        {"VAT blank", [](PriceDataSet &p) { p.SazbaFilm = "  "; },
            "nastavení SazbaFilm: sazba DPH není vyplněna"},
        {"term list empty",
            [](PriceDataSet &p) {
                // The whole list has to go. Blanking row 1 alone would be a gap above a named row,
                // as in the case "gap in terms"; with no name left below, the empty list is the
                // one thing to report.
                for (int row = 1; row < PriceTable::RowCount; ++row)
                    p.ExO.setCell(0, row, "");
            },
            "ExO: seznam termínů je prázdný"},
        {"board price table empty", [](PriceDataSet &p) { clearPrices(p.CenikOboustranne); },
            "CenikOboustranne: tabulka cen desek je prázdná"},
        {"foil price table empty", [](PriceDataSet &p) { clearPrices(p.CenikFolioveJednostranne); },
            "CenikFolioveJednostranne: tabulka cen desek je prázdná"},
        {"foil price table empty but no foil material",
            [](PriceDataSet &p) {
                // The case before this one clears the same table and gets a finding. Here the
                // material in row 5 is also moved to price list index 1, after which an empty foil
                // table must pass, since no material draws its prices from it.
                clearPrices(p.CenikFolioveJednostranne);
                p.MaterialyJ.setCell(2, 5, "1");
            },
            ""},
        {"name in UTF-8",
            [](PriceDataSet &p) { p.MaterialyO.setCell(0, 5, "Polyimidov\xc3\xa1 f\xc3\xb3lie"); },
            "MaterialyO, řádek 5, sloupec 0: text \"Polyimidová fólie\" je zapsán v UTF-8, ne ve "
            "Windows-1250; okno ukáže \"PolyimidovĂˇ fĂłlie\""},
        {"byte order mark",
            [](PriceDataSet &p) {
                // The literal is split after \xbf because a hex escape takes in as many hex digits
                // as follow it, and the F of FR4 would be read as one more.
                p.MaterialyJ.setCell(0, 1,
                    "\xef\xbb\xbf"
                    "FR4 1,5 mm");
            },
            "MaterialyJ, řádek 1, sloupec 0: text \"\xef\xbb\xbf"
            "FR4 1,5 mm\" je zapsán v UTF-8"},
        {"materials that differ only in case",
            [](PriceDataSet &p) { p.MaterialyJ.setCell(0, 4, "fr4 1,0 MM"); },
            "MaterialyJ, řádek 4, sloupec 0: název \"fr4 1,0 MM\" se liší jen velikostí písmen "
            "od názvu na řádku 2; podle názvu se najde vždy řádek 2"},
        {"terms that differ only in Czech capitals",
            [](PriceDataSet &p) {
                p.ExO.setCell(0, 1, "\xc8ty\xf8i dny");
                p.ExO.setCell(0, 2, "\xe8TY\xd8I DNY");
                // Both spellings go into ExF as well, because a term of ExO that ExF lacks is a
                // finding of its own, and that lookup minds case (see "term differs in case"). The
                // one finding expected is for ExO, so the same pair in ExF must add none.
                p.ExF.setCell(0, 20, "\xc8ty\xf8i dny");
                p.ExF.setCell(0, 21, "\xe8TY\xd8I DNY");
            },
            "ExO, řádek 2, sloupec 0: název \"čTYŘI DNY\" se liší jen velikostí písmen od názvu "
            "na řádku 1"},
        {"the same name twice", [](PriceDataSet &p) { p.MaterialyO.setCell(0, 2, "FR4 1,5 mm"); },
            "MaterialyO, řádek 2, sloupec 0: název \"FR4 1,5 mm\" je stejný jako názvu na řádku 1"},
        {"the same name in both board types",
            [](PriceDataSet &p) { p.MaterialyO.setCell(0, 2, "FR4 1,0 mm"); }, ""},
        {"Windows-1250 letters in a row",
            [](PriceDataSet &p) { p.MaterialyJ.setCell(0, 1, "\xc8\xe1st \xdd\xfd \xe8\xed"); },
            ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the loaded list, so the changes do not add up.
        PriceDataSet prices = m_prices;
        c.change(prices);
        const auto findings = checkPriceList(prices);
        if (c.finding.empty()) {
            EXPECT_EQ(joined(findings), "");
            continue;
        }
        // Exactly one finding is required, so a change that also sets off a second check fails
        // here with the findings printed. It is an ASSERT because findings[0] is read next; it
        // ends the test, and the cases after it do not run.
        ASSERT_EQ(findings.size(), 1u) << joined(findings);
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // test for a prefix.
        EXPECT_EQ(findings[0].rfind(c.finding, 0), 0u) << findings[0];
    }
}

TEST(PriceListCheckEmpty, DataSetBeforeAnyFileListsEveryMissingPart)
{
    // A new data set has placeholder texts such as "Edit1" in its settings, no rounding selected
    // and no materials, so many checks report at once. The test therefore looks for four chosen
    // texts in the joined findings and leaves their number and order open.
    const std::string findings = joined(checkPriceList(PriceDataSet{}));
    for (const char *expected : {
             "IndexJ: výchozí materiál \"1\" nemá v seznamu MaterialyJ (0 materiálů)",
             "nastavení SazbaDPS: text \"Edit1\" není číslo",
             "nastavení ZaokrDesky: není vybrán způsob zaokrouhlení",
             "nastavení Pri2: text \"Edit1\" není číslo",
         })
        EXPECT_NE(findings.find(expected), std::string::npos) << expected;
}

} // namespace
