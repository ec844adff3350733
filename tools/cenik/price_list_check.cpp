/*
 * Looks through a loaded price list for entries that would make the window or the pricing
 * misbehave and returns them as Czech sentences. checkPriceList runs small checks one after
 * another; they append to the same Findings vector and leave the prices unchanged, so the order of
 * the calls is simply the order of the report. Cells and most settings are text, and text that is
 * no number counts as 0, so several checks treat 0 as a missing value. The row loops mostly start
 * at 1, since row 0 is not an ordinary item or band.
 */
#include "tools/cenik/price_list_check.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/lists.h"

#include <cmath>
#include <initializer_list>

namespace {

using Findings = std::vector<std::string>;

std::string at(const PriceTable &table, int row)
{
    return table.name() + ", řádek " + std::to_string(row);
}

std::string at(const PriceTable &table, int column, int row)
{
    return at(table, row) + ", sloupec " + std::to_string(column);
}

// Cells hold Windows-1250 bytes while the findings are UTF-8, so a quoted value has to pass
// through here.
std::string shown(const std::string &bytes)
{
    return "\"" + Cp1250ToUtf8(bytes) + "\"";
}

bool isNamed(const std::string &name)
{
    return !Editace::RemoveSpaces(name).empty();
}

// A cell that only holds blanks looks empty in the grid and counts as 0 like an empty one.
void checkNumber(Findings &findings, const std::string &where, const std::string &text)
{
    if (isNamed(text) && !Editace::ParseNumber(text))
        findings.push_back(where + ": text " + shown(text) + " není číslo, počítá se jako 0");
}

// Row 0 is left out. checkRecommendedCounts, whose table has limits in row 0, tests those cells
// itself.
void checkNumberColumns(
    Findings &findings, const PriceTable &table, std::initializer_list<int> columns)
{
    for (const int column : columns)
        for (int row = 1; row < PriceTable::RowCount; ++row)
            checkNumber(findings, at(table, column, row), table.cell(column, row));
}

void checkAllNumbers(Findings &findings, const PriceTable &table)
{
    for (int column = 0; column < table.columnCount(); ++column)
        checkNumberColumns(findings, table, {column});
}

// Addresses a cell by column and row, so that checkLimits can follow limits running down a column
// as well as along a row.
struct Limit
{
    int column;
    int row;
};

// Limits are compared in the order given; a zero (or empty) limit is a gap. The scans take the
// last limit that is not above the quantity, so an equal or falling limit leaves a row unused, and
// the board price scan stops at the first gap.
void checkLimits(Findings &findings, const PriceTable &table, const std::vector<Limit> &limits)
{
    // The last limit that is not 0 marks the end of the bands in use, so the empty cells after it
    // are no gaps. For 10, 0, 50, 0, 0 it is index 2: only the 0 at index 1 is reported. When all
    // limits are 0 it stays -1 and the loop below does not run.
    int lastNonZero = -1;
    for (int i = 0; i < static_cast<int>(limits.size()); ++i)
        if (Editace::TextToNumber(table.cell(limits[i].column, limits[i].row)) != 0)
            lastNonZero = i;
    const Limit *previous = nullptr;
    Editace::Extended previousValue = 0;
    for (int i = 0; i <= lastNonZero; ++i) {
        const Limit &limit = limits[i];
        const std::string &text = table.cell(limit.column, limit.row);
        const Editace::Extended value = Editace::TextToNumber(text);
        const std::string where = at(table, limit.column, limit.row);
        if (value == 0) {
            // A zero in the first place is let through; only one after the start counts as a gap.
            if (i > 0)
                findings.push_back(where + ": chybí mez pásma, ale další mez následuje");
            continue;
        }
        // A gap does not move `previous`, so in 10, 0, 50 the 50 is compared with 10.
        if (previous && value <= previousValue)
            findings.push_back(where + ": mez " + shown(text) + " není větší než mez "
                + shown(table.cell(previous->column, previous->row)) + " v předchozím pásmu");
        // The comparison moves on even after a reported limit: in 10, 50, 20, 30 the 20 is
        // reported against 50, while 30 is measured against 20 and passes.
        previous = &limit;
        previousValue = value;
    }
}

void checkRowLimits(Findings &findings, const PriceTable &table)
{
    std::vector<Limit> limits;
    for (int row = 1; row < PriceTable::RowCount; ++row)
        limits.push_back({LimitColumn, row});
    checkLimits(findings, table, limits);
}

// The table's column count takes part in the mapping, so the print columns are found by their
// meaning instead of a number fixed here.
bool isPrintColumn(const PriceTable &table, int column)
{
    const int boardColumn = BoardColumnOf(table.columnCount(), column);
    return boardColumn == BoardColumn::SingleSidedPrint
        || boardColumn == BoardColumn::DoubleSidedPrint;
}

// A fixed price row (negative cells) adds the print columns with their sign, so a positive print
// surcharge there makes the order cheaper with print than without.
void checkFixedPricePrint(Findings &findings, const PriceTable &table)
{
    // A single negative cell outside the limit and print columns makes the row a fixed price one.
    // With -500 there and 50 for print the sum is -450, so the order costs 450 instead of 500; a
    // negative print cell, -50, would raise it to 550.
    for (int row = 1; row < PriceTable::RowCount; ++row) {
        bool fixedPrice = false;
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column != BoardColumn::AreaLimit && !isPrintColumn(table, column))
                fixedPrice = fixedPrice || Editace::TextToNumber(table.cell(column, row)) < 0;
        }
        if (!fixedPrice)
            continue;
        for (int column = 0; column < table.columnCount(); ++column)
            if (isPrintColumn(table, column) && Editace::TextToNumber(table.cell(column, row)) > 0)
                findings.push_back(at(table, column, row)
                    + ": kladná přirážka za potisk v řádku s pevnou cenou pevnou "
                      "cenu sníží");
    }
}

void checkBoardTable(Findings &findings, const PriceTable &table)
{
    checkAllNumbers(findings, table);
    checkRowLimits(findings, table);
    checkFixedPricePrint(findings, table);
}

// Only the listed columns are tested for numbers, so text in another column of the table brings no
// finding from here. The order of the bands is tested regardless of the list.
void checkBandTable(Findings &findings, const PriceTable &table, std::initializer_list<int> columns)
{
    checkNumberColumns(findings, table, columns);
    checkRowLimits(findings, table);
}

// This table has limits in two directions: areas along row 0 from column 1 on, and counts down
// LimitColumn from row 1 on. Each direction is checked as a sequence of its own. The row 0 cells
// need their own number test because checkNumberColumns starts at row 1.
void checkRecommendedCounts(Findings &findings, const PriceTable &table)
{
    checkNumberColumns(findings, table, {LimitColumn});
    std::vector<Limit> areaLimits;
    for (int column = 1; column < table.columnCount(); ++column) {
        checkNumber(findings, at(table, column, 0), table.cell(column, 0));
        areaLimits.push_back({column, 0});
    }
    checkLimits(findings, table, areaLimits);
    // Every row takes part here, row 1 included, and zero limits are skipped.
    std::vector<Limit> countLimits;
    for (int row = 1; row < PriceTable::RowCount; ++row)
        countLimits.push_back({LimitColumn, row});
    checkLimits(findings, table, countLimits);
}

// The window lists the named rows without gaps and takes list position p as table row p + 1.
void checkConsecutiveNames(Findings &findings, const PriceTable &table)
{
    // Rows count from 1, so 0 can mean that no gap has been met. With rows 1, 2 and 4 named, the
    // third list item has position 2 and would be taken as table row 3, which is blank. Blank rows
    // after the last name are fine, because no name follows them.
    int firstGap = 0;
    for (int row = 1; row < PriceTable::RowCount; ++row) {
        if (!isNamed(table.cell(ListNameColumn, row))) {
            if (firstGap == 0)
                firstGap = row;
        } else if (firstGap != 0) {
            findings.push_back(at(table, firstGap) + ": řádek je bez názvu, ale řádek "
                + std::to_string(row) + " název má; pozice v seznamu a řádek tabulky se rozejdou");
            // One finding per table is enough: every later name is shifted by the same gap.
            return;
        }
    }
}

// The lists find an item by name regardless of letter case, the first that matches: a later
// item of the same name is found as the earlier one (a saved order on it reopens on the other).
void checkNamesTellItemsApart(Findings &findings, const PriceTable &table)
{
    // `names` and `rows` grow together, so an index found in one is valid in the other. Blank rows
    // are skipped, which is why the index alone does not give the table row.
    std::vector<std::string> names;
    std::vector<int> rows;
    for (int row = 1; row < PriceTable::RowCount; ++row) {
        const std::string &name = table.cell(ListNameColumn, row);
        if (name.find_first_not_of(' ') == std::string::npos)
            continue;
        const int earlier = FindItemIgnoringCase(names, name);
        if (earlier >= 0) {
            const int earlierRow = rows[static_cast<std::size_t>(earlier)];
            findings.push_back(at(table, ListNameColumn, row) + ": název " + shown(name)
                + (name == names[static_cast<std::size_t>(earlier)] ? " je stejný jako"
                                                                    : " se liší jen velikostí "
                                                                      "písmen od")
                + " názvu na řádku " + std::to_string(earlierRow)
                + "; podle názvu se najde vždy řádek " + std::to_string(earlierRow));
        }
        // A repeated name is added as well. The search returns the first match, so when rows 2, 5
        // and 7 share a name, both later ones are reported against row 2.
        names.push_back(name);
        rows.push_back(row);
    }
}

// Counts the named rows wherever they stand, which matches the length of the list in the window,
// since that leaves out the blank ones.
int namedRowCount(const PriceTable &table)
{
    int count = 0;
    for (int row = 1; row < PriceTable::RowCount; ++row)
        if (isNamed(table.cell(ListNameColumn, row)))
            ++count;
    return count;
}

void checkMaterials(Findings &findings, const PriceTable &table)
{
    checkConsecutiveNames(findings, table);
    checkNamesTellItemsApart(findings, table);
    checkNumberColumns(
        findings, table, {MaterialColumn::Coefficient, MaterialColumn::PriceListIndex});
    // Blank rows are skipped because the window does not list them. In a named row an empty
    // coefficient reads as 0 and is reported; text that is no number gets this finding in addition
    // to the one from checkNumberColumns.
    for (int row = 1; row < PriceTable::RowCount; ++row) {
        if (!isNamed(table.cell(MaterialColumn::Name, row)))
            continue;
        const std::string &coefficient = table.cell(MaterialColumn::Coefficient, row);
        if (!(Editace::TextToNumber(coefficient) > 0))
            findings.push_back(at(table, MaterialColumn::Coefficient, row)
                + ": koeficient materiálu " + shown(coefficient)
                + " není kladný, cena desky vyjde 0");
        const std::string &index = table.cell(MaterialColumn::PriceListIndex, row);
        const Editace::Extended value = Editace::TextToNumber(index);
        // Comparing with the integer part refuses fractions inside the range: 2.5 becomes 2 and
        // differs.
        if (value < PriceListIndex::First || value > PriceListIndex::Last
            || value != Editace::Int(value))
            findings.push_back(at(table, MaterialColumn::PriceListIndex, row) + ": index ceníku "
                + shown(index) + " není celé číslo " + std::to_string(PriceListIndex::First)
                + " až " + std::to_string(PriceListIndex::Last));
    }
}

// The member pointer gives both the value and the name of the setting, so the message cannot name
// a different one. Positions count from 1 after rounding: with 4 named materials 1 to 4 pass,
// while 5, 0 and an empty setting are reported. With an empty list no value passes.
void checkDefaultMaterial(Findings &findings, const PriceDataSet &prices,
    std::string PriceDataSet::*setting, const PriceTable &materials)
{
    const std::string &text = prices.*setting;
    const Editace::Extended position = Editace::Round(Editace::TextToNumber(text));
    const int count = namedRowCount(materials);
    if (position < 1 || position > count)
        findings.push_back(std::string(PriceDataSet::nameOf(setting)) + ": výchozí materiál "
            + shown(text) + " nemá v seznamu " + materials.name() + " (" + std::to_string(count)
            + " materiálů) žádnou položku");
}

void checkTerms(Findings &findings, const PriceTable &terms, const PriceTable &filmTerms)
{
    checkConsecutiveNames(findings, terms);
    checkNamesTellItemsApart(findings, terms);
    checkNumberColumns(findings, terms, {TermColumn::Surcharge});
    for (int row = 1; row < PriceTable::RowCount; ++row) {
        const std::string &text = terms.cell(TermColumn::Name, row);
        const std::string name = Editace::RemoveSpaces(text);
        if (name.empty())
            continue;
        bool listed = false;
        // The row does not matter, only the name. Both sides go through RemoveSpaces and are then
        // compared exactly, so a name that differs in letter case counts as missing.
        for (int filmRow = 1; filmRow < PriceTable::RowCount && !listed; ++filmRow)
            listed = Editace::RemoveSpaces(filmTerms.cell(TermColumn::Name, filmRow)) == name;
        if (!listed)
            findings.push_back(at(terms, TermColumn::Name, row) + ": termín " + shown(text)
                + " chybí v tabulce " + filmTerms.name()
                + "; filmy a digitalizace zůstanou bez přirážky");
    }
}

// A template because the settings are members of two types, text and RoundingSetting, and both
// need the same label.
template <typename Member> std::string settingName(Member setting)
{
    return "nastavení " + std::string(PriceDataSet::nameOf(setting));
}

void checkSettingNumber(
    Findings &findings, const PriceDataSet &prices, std::string PriceDataSet::*setting)
{
    checkNumber(findings, settingName(setting), prices.*setting);
}

void checkVatRate(
    Findings &findings, const PriceDataSet &prices, std::string PriceDataSet::*setting)
{
    const std::string &text = prices.*setting;
    // An empty rate reads as 0 % like any text that is no number, but no typo shows it.
    if (!isNamed(text)) {
        // The early return leaves an empty rate with this one finding; the tests below would let
        // it pass, since it reads as 0.
        findings.push_back(settingName(setting) + ": sazba DPH není vyplněna, počítá se 0 %");
        return;
    }
    // Text that is no number is reported here and then passes the range test as 0, so it gets one
    // finding. As for numbers, 21 passes, while 21.5 and 120 are reported.
    checkSettingNumber(findings, prices, setting);
    const Editace::Extended rate = Editace::TextToNumber(text);
    if (rate < 0 || rate > 100 || rate != Editace::Int(rate))
        findings.push_back(
            settingName(setting) + ": sazba DPH " + shown(text) + " není celé číslo 0 až 100");
}

void checkRounding(
    Findings &findings, const PriceDataSet &prices, RoundingSetting PriceDataSet::*setting)
{
    if ((prices.*setting).index() < 0)
        findings.push_back(
            settingName(setting) + ": není vybrán způsob zaokrouhlení, částka se nezaokrouhlí");
}

void checkTermListFilled(Findings &findings, const PriceTable &terms)
{
    if (namedRowCount(terms) == 0)
        findings.push_back(
            terms.name() + ": seznam termínů je prázdný, okno nenabídne žádný termín");
}

// Column 0 and row 0 are left out, so a table with only its limits filled in counts as empty.
// Negative cells count as prices, because they are fixed ones.
bool holdsPrices(const PriceTable &table)
{
    for (int column = 1; column < table.columnCount(); ++column)
        for (int row = 1; row < PriceTable::RowCount; ++row)
            if (Editace::TextToNumber(table.cell(column, row)) != 0)
                return true;
    return false;
}

// An empty board price table gives every order on it a board rate of 0, which ends the run with
// "Chyba!". The plain table serves every material that does not name the foil one, and also the
// window with no material at all.
void checkBoardTablesFilled(Findings &findings, const PriceTable &materials, int foilIndex,
    const PriceTable &plain, const PriceTable &foil)
{
    // The foil table matters only when a named material refers to it, so an empty one that nothing
    // uses brings no finding. Column 0 is read as the material's name and column 2 as its price
    // list index.
    bool foilUsed = false;
    for (int row = 1; row < PriceTable::RowCount; ++row)
        foilUsed = foilUsed
            || (isNamed(materials.cell(0, row))
                && Editace::TextToNumber(materials.cell(2, row)) == foilIndex);
    for (const auto &[table, used] : {std::pair{&plain, true}, std::pair{&foil, foilUsed}}) {
        if (used && !holdsPrices(*table))
            findings.push_back(table->name()
                + ": tabulka cen desek je prázdná, každá zakázka na ni skončí chybou");
    }
}

// Valid UTF-8 with at least one character beyond ASCII: Windows-1250 text almost never is, since
// its letters would have to follow one another in the pattern of UTF-8's lead and continuation
// bytes.
bool looksLikeUtf8(std::string_view text)
{
    // Remembers whether a multi-byte character was seen; plain ASCII is the same in both encodings
    // and must not be reported.
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // The lead byte sets the length and the range of the second byte. The narrower ranges
        // after E0 and F0 refuse overlong forms, after ED surrogates, and after F4 values above
        // U+10FFFF. The letter "č" in UTF-8 is C4 8D and passes; in Windows-1250 "čas" is E8 61
        // 73, where 61 is below 80, so the text is refused.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A character cut off at the end makes the text invalid, and the check also keeps the loop
        // below inside the text.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return beyondAscii;
}

// A file re-saved as UTF-8 turns every Czech letter into two characters in the window, and a
// client that picks a term by its name finds none.
void checkEncoding(Findings &findings, const PriceDataSet &prices)
{
    // The text is put into the message as it is, since it is already UTF-8, while shown() decodes
    // the same bytes as Windows-1250 to give what the window displays: "č" turns into "ÄŤ".
    const auto check = [&](const std::string &where, const std::string &text) {
        if (looksLikeUtf8(text))
            findings.push_back(where + ": text \"" + text
                + "\" je zapsán v UTF-8, ne ve Windows-1250; okno ukáže " + shown(text));
    };
    for (const auto &entry : PriceDataSet::tableEntries()) {
        const PriceTable &table = prices.*entry.member;
        // Row 0 is included here, unlike in the number checks, because its texts suffer from a
        // wrong encoding too.
        for (int column = 0; column < table.columnCount(); ++column)
            for (int row = 0; row < PriceTable::RowCount; ++row)
                check(at(table, column, row), table.cell(column, row));
    }
    for (const auto &entry : PriceDataSet::textEntries())
        check("nastavení " + std::string(entry.name), prices.*entry.member);
}

} // namespace

std::vector<std::string> checkPriceList(const PriceDataSet &prices)
{
    Findings findings;

    for (const PriceTable *table :
        {&prices.CenikJednostranne, &prices.CenikOboustranne, &prices.CenikFolioveJednostranne,
            &prices.CenikFolioveOboustranne, &prices.CenikProkovene})
        checkBoardTable(findings, *table);
    checkBandTable(findings, prices.CenikFilmy, {0, 1, 2, 3});
    checkBandTable(findings, prices.CenikDigitalizaceVrtacky, {0, 1});
    checkBandTable(findings, prices.CenikDigitalizace, {0, 1});
    checkBandTable(findings, prices.CenikDrazkovani, {0, 1});
    checkBandTable(findings, prices.CenikFrezovani, {0, 1, 2, 3});
    checkRecommendedCounts(findings, prices.DoporucenePocty);

    checkMaterials(findings, prices.MaterialyJ);
    checkMaterials(findings, prices.MaterialyO);
    checkMaterials(findings, prices.MaterialyP);
    // Only these two material lists are checked against a default position; MaterialyP gets the
    // table check alone.
    checkDefaultMaterial(findings, prices, &PriceDataSet::IndexJ, prices.MaterialyJ);
    checkDefaultMaterial(findings, prices, &PriceDataSet::IndexO, prices.MaterialyO);

    // The number is the price list index by which a material selects the foil table: 3 in the
    // first list, 4 in the second.
    checkBoardTablesFilled(
        findings, prices.MaterialyJ, 3, prices.CenikJednostranne, prices.CenikFolioveJednostranne);
    checkBoardTablesFilled(
        findings, prices.MaterialyO, 4, prices.CenikOboustranne, prices.CenikFolioveOboustranne);
    checkTermListFilled(findings, prices.ExJ);
    checkTermListFilled(findings, prices.ExO);
    // Both lists are compared with ExF, the film terms. ExP below gets the name and surcharge
    // checks without that comparison.
    checkTerms(findings, prices.ExJ, prices.ExF);
    checkTerms(findings, prices.ExO, prices.ExF);
    checkConsecutiveNames(findings, prices.ExP);
    checkNamesTellItemsApart(findings, prices.ExP);
    checkNumberColumns(findings, prices.ExP, {TermColumn::Surcharge});
    // ExF has a second number column, the fixed amount, which the other term lists are not checked
    // for.
    checkNumberColumns(findings, prices.ExF, {TermColumn::Surcharge, TermColumn::FixedAmount});

    using P = PriceDataSet;
    for (const auto setting :
        {&P::MinCenaLak, &P::CenaRucnihoVrtani, &P::MinCenaFilmu, &P::TechPripDraz,
            &P::TechPripFrez, &P::Pri1, &P::Plus1, &P::Pri2, &P::Plus2, &P::Pri3, &P::Plus3})
        checkSettingNumber(findings, prices, setting);
    // The rates are missing from the loop above because checkVatRate runs the number test itself;
    // listed in both, a mistyped rate would be reported twice.
    for (const auto setting : {&P::SazbaDPS, &P::SazbaTech, &P::SazbaDigit, &P::SazbaFilm})
        checkVatRate(findings, prices, setting);
    for (const auto setting : {&P::ZaokrDesky, &P::ZaokrTech, &P::ZaokrDig, &P::ZaokrFilmu,
             &P::ZaokrDrazka, &P::ZaokrFreza})
        checkRounding(findings, prices, setting);
    // Runs over all tables and text settings at once, so its findings close the report.
    checkEncoding(findings, prices);
    return findings;
}
