#include "pricing/lists.h"

#include "Editace/Editace.h"

#include <algorithm>

namespace {

bool holdsNonBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' '; });
}

// Lower case of one Windows-1250 byte: ASCII and the accented letters of the code page, Czech
// ones included (Š, Ť, Ž, Á..Ý, Č, Ď, Ě, Ň, Ř, Ů ...).
unsigned char foldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Ś
    case 0x8D: // Ť
    case 0x8E: // Ž
    case 0x8F: // Ź
        return static_cast<unsigned char>(c + 0x10);
    case 0xA3: // Ł
        return 0xB3;
    case 0xA5: // Ą
        return 0xB9;
    case 0xAA: // Ş
        return 0xBA;
    case 0xAF: // Ż
        return 0xBF;
    case 0xBC: // Ľ
        return 0xBE;
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // 0xD7 is the multiplication sign
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(static_cast<unsigned char>(a[i]))
            != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> FillListFromTable(const PriceTable &table)
{
    std::vector<std::string> items;
    // The row past the last reads empty; it is scanned like the others.
    for (int row = 1; row <= PriceTable::PastLastRow; ++row) {
        const std::string &name = table.cell(ListNameColumn, row);
        if (holdsNonBlank(name))
            items.push_back(name);
    }
    return items;
}

int FindItemIgnoringCase(const std::vector<std::string> &items, std::string_view text)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (equalIgnoringCase(items[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

int DefaultMaterialPosition(const std::string &indexSetting, int itemCount)
{
    const Editace::Extended number = Editace::Round(Editace::TextToNumber(indexSetting));
    // Also false for NaN, so a text that is no number selects nothing.
    if (!(number >= 1 && number <= itemCount))
        return -1;
    return static_cast<int>(Editace::ToInt64(number)) - 1;
}

ListInput BoardList::input() const
{
    ListInput list;
    list.index = selected;
    list.count = static_cast<int>(items.size());
    if (selected >= 0)
        list.text = items[static_cast<std::size_t>(selected)];
    return list;
}

BoardList BoardMaterials(const PriceDataSet &prices, bool doubleSided, std::string_view previous)
{
    BoardList list;
    list.items = FillListFromTable(doubleSided ? prices.MaterialyO : prices.MaterialyJ);
    list.selected = FindItemIgnoringCase(list.items, previous);
    if (list.selected < 0) {
        list.selected = DefaultMaterialPosition(
            doubleSided ? prices.IndexO : prices.IndexJ, static_cast<int>(list.items.size()));
    }
    return list;
}

BoardList BoardTerms(const PriceDataSet &prices, bool doubleSided, std::string_view previous)
{
    BoardList list;
    list.items = FillListFromTable(doubleSided ? prices.ExO : prices.ExJ);
    list.selected = FindItemIgnoringCase(list.items, previous);
    if (list.selected < 0)
        list.selected = static_cast<int>(list.items.size()) - 1;
    return list;
}

OrderInputs OrderForBoardType(const PriceDataSet &prices, bool doubleSided)
{
    OrderInputs order;
    order.Jednostranna = !doubleSided;
    order.Oboustranna = doubleSided;
    order.Material = BoardMaterials(prices, doubleSided, {}).input();
    order.Termin = BoardTerms(prices, doubleSided, {}).input();
    return order;
}

OrderInputs NewOrder(const PriceDataSet &prices)
{
    return OrderForBoardType(prices, false);
}
