/*
 * Lets callers reach the data set's tables, texts and rounding settings by name, and clears or
 * counts the purchase values among them. Three fixed lists pair a member's spelling with a pointer
 * to that member; the find methods search them by name and apply the pointer to this object, while
 * nameOf searches them the other way. The purchase functions take their names from two separate
 * lists and go through the find methods, so those names must also stand in the lists here. The
 * lists hold no prices and are shared by all data sets.
 */
#include "data/price_data_set.h"

namespace {

// A linear search by exact, case-sensitive spelling: "NcenikOboustranne" has a small c but
// "NCenikFolioveOboustranne" a capital one. An unknown name gives a null member pointer, which
// differs from a pointer to the first member of the class, so callers can test it as a condition.
template <typename Entries>
auto findMember(const Entries &entries, std::string_view name) -> decltype(entries[0].member)
{
    for (const auto &entry : entries) {
        if (entry.name == name)
            return entry.member;
    }
    return nullptr;
}

// The reverse search, by comparing member pointers; a member that is not listed gives an empty
// view.
template <typename Entries, typename Member>
std::string_view findName(const Entries &entries, Member member)
{
    for (const auto &entry : entries) {
        if (entry.member == member)
            return entry.name;
    }
    return {};
}

// T is deduced from the member pointer, so one macro serves all three lists. The view refers to
// the string literal made by the macro and so stays valid as long as the program runs.
template <typename T>
constexpr PriceDataSet::Entry<T> makeEntry(std::string_view name, T PriceDataSet::*member)
{
    return {name, member};
}

} // namespace

// Each name spelled once, as the member it names.
#define TQ_ENTRY(name) makeEntry(#name, &PriceDataSet::name)

// The array size must grow with the list: too many entries do not compile, but too few leave blank
// ones with an empty name and a null member.
const std::array<PriceDataSet::TableEntry, 23> &PriceDataSet::tableEntries()
{
    static const std::array<TableEntry, 23> entries = {{
        TQ_ENTRY(CenikJednostranne),
        TQ_ENTRY(CenikOboustranne),
        TQ_ENTRY(CenikProkovene),
        TQ_ENTRY(CenikFolioveJednostranne),
        TQ_ENTRY(CenikFolioveOboustranne),
        TQ_ENTRY(NcenikJednostranne),
        TQ_ENTRY(NcenikOboustranne),
        TQ_ENTRY(NcenikProkovene),
        TQ_ENTRY(NcenikFolioveJednostranne),
        TQ_ENTRY(NCenikFolioveOboustranne),
        TQ_ENTRY(CenikFilmy),
        TQ_ENTRY(DoporucenePocty),
        TQ_ENTRY(CenikDigitalizaceVrtacky),
        TQ_ENTRY(CenikDigitalizace),
        TQ_ENTRY(ExJ),
        TQ_ENTRY(ExO),
        TQ_ENTRY(ExP),
        TQ_ENTRY(ExF),
        TQ_ENTRY(MaterialyJ),
        TQ_ENTRY(MaterialyO),
        TQ_ENTRY(MaterialyP),
        TQ_ENTRY(CenikDrazkovani),
        TQ_ENTRY(CenikFrezovani),
    }};
    return entries;
}

const std::array<PriceDataSet::TextEntry, 20> &PriceDataSet::textEntries()
{
    static const std::array<TextEntry, 20> entries = {{
        TQ_ENTRY(MinCenaLak),
        TQ_ENTRY(CenaRucnihoVrtani),
        TQ_ENTRY(MinCenaFilmu),
        TQ_ENTRY(TechPripDraz),
        TQ_ENTRY(TechPripFrez),
        TQ_ENTRY(IndexJ),
        TQ_ENTRY(IndexO),
        TQ_ENTRY(IndexP),
        TQ_ENTRY(Pri1),
        TQ_ENTRY(Plus1),
        TQ_ENTRY(Pri2),
        TQ_ENTRY(Plus2),
        TQ_ENTRY(Pri3),
        TQ_ENTRY(Plus3),
        TQ_ENTRY(SazbaDigit),
        TQ_ENTRY(SazbaFilm),
        TQ_ENTRY(SazbaTech),
        TQ_ENTRY(SazbaDPS),
        TQ_ENTRY(NMinCenaLak),
        TQ_ENTRY(NCenaRucnihoVrtani),
    }};
    return entries;
}

const std::array<PriceDataSet::RoundingEntry, 7> &PriceDataSet::roundingEntries()
{
    static const std::array<RoundingEntry, 7> entries = {{
        TQ_ENTRY(ZaokrDesky),
        TQ_ENTRY(ZaokrFilmu),
        TQ_ENTRY(ZaokrTech),
        TQ_ENTRY(ZaokrDig),
        TQ_ENTRY(ZaokrDrazka),
        TQ_ENTRY(ZaokrFreza),
        TQ_ENTRY(NZaokrDesky),
    }};
    return entries;
}

#undef TQ_ENTRY

// The pointer found belongs to the class, so `this->*member` turns it into the table of this very
// object: "ExJ" matches the fifteenth entry and gives the address of this set's ExJ. The result is
// null for an unknown name and is valid only while the set lives.
PriceTable *PriceDataSet::findTable(std::string_view name)
{
    const auto member = findMember(tableEntries(), name);
    return member ? &(this->*member) : nullptr;
}

const PriceTable *PriceDataSet::findTable(std::string_view name) const
{
    const auto member = findMember(tableEntries(), name);
    return member ? &(this->*member) : nullptr;
}

std::string *PriceDataSet::findText(std::string_view name)
{
    const auto member = findMember(textEntries(), name);
    return member ? &(this->*member) : nullptr;
}

const std::string *PriceDataSet::findText(std::string_view name) const
{
    const auto member = findMember(textEntries(), name);
    return member ? &(this->*member) : nullptr;
}

RoundingSetting *PriceDataSet::findRounding(std::string_view name)
{
    const auto member = findMember(roundingEntries(), name);
    return member ? &(this->*member) : nullptr;
}

const RoundingSetting *PriceDataSet::findRounding(std::string_view name) const
{
    const auto member = findMember(roundingEntries(), name);
    return member ? &(this->*member) : nullptr;
}

// The member's type picks the overload, and with it the list to search.
std::string_view PriceDataSet::nameOf(std::string PriceDataSet::*member)
{
    return findName(textEntries(), member);
}

std::string_view PriceDataSet::nameOf(RoundingSetting PriceDataSet::*member)
{
    return findName(roundingEntries(), member);
}

bool IsPurchaseData(std::string_view name)
{
    for (const std::string_view purchase : PurchaseTableNames)
        if (purchase == name)
            return true;
    for (const std::string_view purchase : PurchaseSettingNames)
        if (purchase == name)
            return true;
    return false;
}

// Empties the values in place; the tables keep their columns.
void RemovePurchaseData(PriceDataSet &prices)
{
    for (const std::string_view name : PurchaseTableNames) {
        // Dereferenced without a test, so each name in PurchaseTableNames must be in
        // tableEntries().
        PriceTable &table = *prices.findTable(name);
        for (int column = 0; column < table.columnCount(); ++column)
            for (int row = 0; row < PriceTable::RowCount; ++row)
                table.setCell(column, row, {});
    }
    // Texts and rounding settings share this list, so a name that is no text must be a rounding
    // setting.
    for (const std::string_view name : PurchaseSettingNames) {
        if (std::string *text = prices.findText(name))
            text->clear();
        else
            prices.findRounding(name)->setIndex(-1);
    }
}

// Uses the same walk as RemovePurchaseData and must change along with it. Three filled cells, one
// filled text and a rounding index of 0 count as 5, since only an index below 0 means unset.
int CountPurchaseValues(const PriceDataSet &prices)
{
    int count = 0;
    for (const std::string_view name : PurchaseTableNames) {
        const PriceTable &table = *prices.findTable(name);
        for (int column = 0; column < table.columnCount(); ++column)
            for (int row = 0; row < PriceTable::RowCount; ++row)
                count += table.cell(column, row).empty() ? 0 : 1;
    }
    for (const std::string_view name : PurchaseSettingNames) {
        if (const std::string *text = prices.findText(name))
            count += text->empty() ? 0 : 1;
        else
            count += prices.findRounding(name)->index() < 0 ? 0 : 1;
    }
    return count;
}
