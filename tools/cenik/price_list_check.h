#pragma once

// Finds what makes a price list misbehave in the order window although it loads without error:
// terms that the film table does not know, gaps that shift list positions against table rows,
// band limits that stop the row scan, texts that silently count as 0, empty tables and lists, text
// in the wrong character set, and the like.

#include "data/price_data_set.h"

#include <string>
#include <vector>

// One Czech UTF-8 line per finding, each naming its table, row and column or its setting; empty
// when the price list is clean.
std::vector<std::string> checkPriceList(const PriceDataSet &prices);
