#pragma once

// The material and term lists of a board type, filled the same way for the window and the batch
// calculator. Items are the tables' raw Windows-1250 bytes.

#include "data/price_data_set.h"

#include <string>
#include <string_view>
#include <vector>

// The names of column 0, rows 1 to 50, leaving out names that are empty or blanks only.
std::vector<std::string> FillListFromTable(const PriceTable &table);

// Position of the first item equal to `text` regardless of letter case, Czech letters included;
// -1 when none.
int FindItemIgnoringCase(const std::vector<std::string> &items, std::string_view text);

// The position a default material setting (IndexJ, IndexO; 1-based text) selects among
// `itemCount` items; -1 when it names none.
int DefaultMaterialPosition(const std::string &indexSetting, int itemCount);
