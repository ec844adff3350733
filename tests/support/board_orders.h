#pragma once

// The few named orders tests share, each set up from the core's new order of its board type (the
// default material, the standard term). Shared by tests and benchmarks.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"
#include "tests/support/build_paths.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Selects the radio button named `choice` ("Oboustranna", "Cinovani", "Eagle"...) in its box, as a
// click on it does; a name of no button is a fault of the test.
inline void choose(OrderInputs &order, std::string_view choice)
{
    for (const OrderInputs::RadioGroupEntry &group : OrderInputs::radioGroups()) {
        for (const OrderInputs::Choice &button : group.choices) {
            if (button.name == choice) {
                order.select(group, button);
                return;
            }
        }
    }
    throw std::invalid_argument("no radio button " + std::string(choice));
}

// Ten by eight centimetre double-sided boards with mask, tin and machine drilling from design
// files, on the default material and the standard term: the order the firm's customers ask about.
inline OrderInputs DesignFileOrder(const PriceDataSet &prices, const std::string &count)
{
    OrderInputs order = OrderForBoardType(prices, true);
    order.X = "10";
    order.Y = "8";
    order.Pocet = count;
    for (const char *choice : {"Smaskou", "Cinovani", "StrojneVrtana", "Eagle"})
        choose(order, choice);
    return order;
}

// The generated default price list, loaded once per test program (one that names DATA_FILE).
inline const PriceDataSet &DefaultPriceData()
{
    static const PriceDataSet prices = [] {
        PriceDataSet loaded;
        LoadPriceData(loaded, DefaultDataFile());
        return loaded;
    }();
    return prices;
}
