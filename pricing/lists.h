#pragma once

// The material and term lists of a board type, filled the same way for the window and the batch
// calculator, and the order every face starts from. Items are the tables' raw Windows-1250 bytes.

#include "data/price_data_set.h"
#include "pricing/order.h"

#include <string>
#include <string_view>
#include <vector>

// The names of column 0, rows 1 to 50, leaving out names that are empty or blanks only.
std::vector<std::string> FillListFromTable(const PriceTable &table);

// Position of the first item equal to `text` regardless of letter case, Czech letters included;
// -1 when none.
int FindItemIgnoringCase(const std::vector<std::string> &items, std::string_view text);

// A list of a board type as its button fills it, and the item it selects; -1 for none.
struct BoardList
{
    std::vector<std::string> items;
    int selected = -1;

    // As the calculation reads the list.
    ListInput input() const;
};

// The material list of the single-sided or the double-sided board, selecting the item selected
// before (`previous`) where the new list holds it regardless of letter case, otherwise the
// configured default material (IndexJ, IndexO). The window, the batch calculator and the page all
// fill their lists with it.
BoardList BoardMaterials(const PriceDataSet &prices, bool doubleSided, std::string_view previous);

// The term list likewise: the previous term where the new list holds it, otherwise the standard
// term, which is the last.
BoardList BoardTerms(const PriceDataSet &prices, bool doubleSided, std::string_view previous);

// The position a default material setting (IndexJ, IndexO; 1-based text) selects among
// `itemCount` items; -1 when it names none.
int DefaultMaterialPosition(const std::string &indexSetting, int itemCount);

// An order as a window holds it once its board type's button has filled the empty lists: every
// other input at its initial value, the default material and the standard term.
OrderInputs OrderForBoardType(const PriceDataSet &prices, bool doubleSided);

// What a new order is, wherever one starts: the window at start-up and at "Nová zakázka", and an
// order line that names no field. Single-sided, as the window opens.
OrderInputs NewOrder(const PriceDataSet &prices);
