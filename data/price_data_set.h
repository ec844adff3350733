#pragma once

// Every price, limit, surcharge, VAT rate and rounding choice of the program: 23 tables and 27
// settings, each under its own name, all held as the data file's raw Windows-1250 text. Readers
// convert a cell with Editace::TextToNumber at each use; nothing here interprets a value.

#include "data/price_table.h"
#include "data/table_columns.h"

#include <array>
#include <string>
#include <string_view>

// The selected item of a rounding list: 0 "Haléře" .. 4 "Desetikoruny", -1 when none.
class RoundingSetting
{
public:
    static constexpr int ModeCount = 5;

    int index() const { return m_index; }
    // An index that names no item leaves nothing selected; the file reader relies on this.
    void setIndex(int index) { m_index = (index >= 0 && index < ModeCount) ? index : -1; }

    bool operator==(const RoundingSetting &other) const = default;

private:
    int m_index = -1;
};

// Labels of the rounding modes, UTF-8, by index.
inline constexpr std::array<std::string_view, RoundingSetting::ModeCount> RoundingLabels = {
    "Haléře", "Desetníky", "Padesátníky", "Koruny", "Desetikoruny"};

struct PriceDataSet
{
    PriceTable CenikJednostranne{"CenikJednostranne", BoardColumn::Count};
    PriceTable CenikOboustranne{"CenikOboustranne", BoardColumn::Count};
    PriceTable CenikProkovene{"CenikProkovene", PlatedThroughColumnCount};
    PriceTable CenikFolioveJednostranne{"CenikFolioveJednostranne", BoardColumn::Count};
    PriceTable CenikFolioveOboustranne{"CenikFolioveOboustranne", BoardColumn::Count};
    PriceTable NcenikJednostranne{"NcenikJednostranne", BoardColumn::Count};
    PriceTable NcenikOboustranne{"NcenikOboustranne", BoardColumn::Count};
    PriceTable NcenikProkovene{"NcenikProkovene", PlatedThroughColumnCount};
    PriceTable NcenikFolioveJednostranne{"NcenikFolioveJednostranne", BoardColumn::Count};
    PriceTable NCenikFolioveOboustranne{"NCenikFolioveOboustranne", BoardColumn::Count};
    PriceTable CenikFilmy{"CenikFilmy", 4};
    // Row 0: lower limits of the area of one motif (columns 1 to 29); column 0: lower limits of
    // the piece count; the cell where they meet: the recommended number of film masters.
    PriceTable DoporucenePocty{"DoporucenePocty", 30, PriceTable::HeadingRow::HoldsData};
    PriceTable CenikDigitalizaceVrtacky{"CenikDigitalizaceVrtacky", 2};
    PriceTable CenikDigitalizace{"CenikDigitalizace", 4};
    PriceTable ExJ{"ExJ", 2};
    PriceTable ExO{"ExO", 2};
    PriceTable ExP{"ExP", 2};
    PriceTable ExF{"ExF", 3};
    PriceTable MaterialyJ{"MaterialyJ", 3};
    PriceTable MaterialyO{"MaterialyO", 3};
    PriceTable MaterialyP{"MaterialyP", 3};
    PriceTable CenikDrazkovani{"CenikDrazkovani", 2};
    PriceTable CenikFrezovani{"CenikFrezovani", 4};

    // Text settings at their initial texts, as before any file is read.
    std::string MinCenaLak = "MinCenaLak";
    std::string CenaRucnihoVrtani = "CenaRucnihoVrtani";
    std::string MinCenaFilmu = "MinCenaFilmu";
    std::string TechPripDraz = "TechPripDraz";
    std::string TechPripFrez = "TechPripFrez";
    std::string IndexJ = "1";
    std::string IndexO = "1";
    std::string IndexP = "1";
    std::string Pri1 = "Pri1";
    std::string Plus1 = "Plus1";
    std::string Pri2 = "Edit1";
    std::string Plus2 = "Edit2";
    std::string Pri3 = "Pri3";
    std::string Plus3 = "Plus3";
    std::string SazbaDigit = "SazbaDigit";
    std::string SazbaFilm = "Edit1";
    std::string SazbaTech = "Edit1";
    std::string SazbaDPS = "Edit1";
    std::string NMinCenaLak = "MinCenaLak";
    std::string NCenaRucnihoVrtani = "CenaRucnihoVrtani";

    RoundingSetting ZaokrDesky;
    RoundingSetting ZaokrFilmu;
    RoundingSetting ZaokrTech;
    RoundingSetting ZaokrDig;
    RoundingSetting ZaokrDrazka;
    RoundingSetting ZaokrFreza;
    RoundingSetting NZaokrDesky;

    bool operator==(const PriceDataSet &other) const = default;

    // Every member with its name, in the declaration order above, for reading and writing the data
    // file and for the price list tools.
    template <typename T> struct Entry
    {
        std::string_view name;
        T PriceDataSet::*member;
    };
    using TableEntry = Entry<PriceTable>;
    using TextEntry = Entry<std::string>;
    using RoundingEntry = Entry<RoundingSetting>;
    static const std::array<TableEntry, 23> &tableEntries();
    static const std::array<TextEntry, 20> &textEntries();
    static const std::array<RoundingEntry, 7> &roundingEntries();

    // Name to member; nullptr for an unknown name. The price list import checks the names it
    // reads with these.
    PriceTable *findTable(std::string_view name);
    const PriceTable *findTable(std::string_view name) const;
    std::string *findText(std::string_view name);
    const std::string *findText(std::string_view name) const;
    RoundingSetting *findRounding(std::string_view name);
    const RoundingSetting *findRounding(std::string_view name) const;
    // Member to name; a table carries its own, PriceTable::name().
    static std::string_view nameOf(std::string PriceDataSet::*member);
    static std::string_view nameOf(RoundingSetting PriceDataSet::*member);
};

// The firm's purchase side: the purchase price tables (the editor's "Nákupní ceny") and the
// purchase settings. Stored, loaded and edited like the rest, but no calculation reads them, and a
// price list meant for customers leaves them empty.
inline constexpr std::array<std::string_view, 5> PurchaseTableNames = {"NcenikJednostranne",
    "NcenikOboustranne", "NcenikProkovene", "NcenikFolioveJednostranne",
    "NCenikFolioveOboustranne"};
inline constexpr std::array<std::string_view, 3> PurchaseSettingNames = {
    "NMinCenaLak", "NCenaRucnihoVrtani", "NZaokrDesky"};
bool IsPurchaseData(std::string_view tableOrSettingName);

// Empties every purchase cell and text setting and selects no purchase rounding.
void RemovePurchaseData(PriceDataSet &prices);
// How many purchase cells and settings hold anything: 0 for a price list fit for the public.
int CountPurchaseValues(const PriceDataSet &prices);
