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

// Machine drilled and lacquered, from paper without digitization: the board price table has no
// rate for it, and the run ends early.
inline OrderInputs ImpossibleOrder(const PriceDataSet &prices)
{
    OrderInputs order = OrderForBoardType(prices, false);
    order.X = "5";
    order.Y = "5";
    order.Pocet = "3";
    choose(order, "StrojneVrtana");
    return order;
}

// Every line a quote holds and every step a run takes: five by two pieces to a scored panel, all
// three cutters, print on both sides, four motifs, both digitizations, from another electronic
// format. At the standard term, which scoring and milling need (AtExpressTerm takes it away).
inline OrderInputs EveryOptionOrder(const PriceDataSet &prices)
{
    OrderInputs order = DesignFileOrder(prices, "50");
    order.X = "5.25";
    order.Y = "4,2";
    order.PocetMotivu = "4";
    choose(order, "OboustrannyPotisk");
    choose(order, "Jiny");
    order.Frezovani = true;
    order.FR1 = "12,5";
    order.FR2 = "3";
    order.FR3 = "1";
    order.Drazkovani = true;
    order.DrazkaX = "5";
    order.DrazkaY = "2";
    order.DigitalizaceVrtacky = true;
    order.DigitalizaceVse = true;
    order.DigitalizacePocet = "140";
    return order;
}

// `order` at the term before the standard one of its board type, an express term.
inline OrderInputs AtExpressTerm(OrderInputs order, const PriceDataSet &prices)
{
    const std::vector<std::string> terms =
        FillListFromTable(order.Oboustranna ? prices.ExO : prices.ExJ);
    order.Termin = PickFromList(terms, static_cast<int>(terms.size()) - 2);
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
