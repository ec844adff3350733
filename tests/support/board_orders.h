#pragma once

// Orders set up as the window has them after its board type was chosen: lists filled from the
// board type's tables, the default material, the standard term. Shared by tests and benchmarks.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"

#include <string>
#include <vector>

inline ListInput PickFromList(const std::vector<std::string> &items, int index)
{
    ListInput list;
    list.count = static_cast<int>(items.size());
    list.index = index;
    if (index >= 0 && index < list.count)
        list.text = items[static_cast<std::size_t>(index)];
    return list;
}

inline OrderInputs OrderForBoardType(const PriceDataSet &prices, bool doubleSided)
{
    OrderInputs inputs;
    inputs.Jednostranna = !doubleSided;
    inputs.Oboustranna = doubleSided;
    inputs.Material = BoardMaterials(prices, doubleSided, {}).input();
    inputs.Termin = BoardTerms(prices, doubleSided, {}).input();
    return inputs;
}

#ifdef TESSAROQUINT_DEFAULT_DATA_FILE
// The generated default price list, loaded once per test program.
inline const PriceDataSet &DefaultPriceData()
{
    static const PriceDataSet prices = [] {
        PriceDataSet loaded;
        LoadPriceData(loaded, TESSAROQUINT_DEFAULT_DATA_FILE);
        return loaded;
    }();
    return prices;
}
#endif
