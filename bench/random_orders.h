/*
 * Builds one order for each call, drawing its choices from the caller's generator, so the same
 * seed gives the same run of choices. It starts from the order the price data give a board type,
 * then overwrites the sizes, the count and the groups of exclusive flags. Scoring and milling come
 * last because they depend on the drilling drawn before them.
 */
#pragma once

// Random orders of every board type, with and without scoring and milling, of sizes and counts
// from the smallest to beyond the price matrix's search. Shared by the benchmarks and the tests.

#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

inline OrderInputs randomOrder(const PriceDataSet &prices, std::mt19937 &random)
{
    const int board = static_cast<int>(random() % 3);
    OrderInputs order = OrderForBoardType(prices, board == 1);
    // Starts from the same order as board 0, then takes the first material and the last term of
    // its own tables. The last of 4 terms has index 3; an empty table gives the term index -1 and
    // an empty text.
    if (board == 2) {
        order.Jednostranna = false;
        order.Prokovena = true;
        const std::vector<std::string> materials = FillListFromTable(prices.MaterialyP);
        order.Material = {0, static_cast<int>(materials.size()),
            materials.empty() ? std::string() : materials.front()};
        const std::vector<std::string> terms = FillListFromTable(prices.ExP);
        order.Termin = {static_cast<int>(terms.size()) - 1, static_cast<int>(terms.size()),
            terms.empty() ? std::string() : terms.back()};
    }
    // Needs at least one choice, as the remainder by zero is undefined.
    const auto pick = [&random](std::initializer_list<const char *> choices) {
        return std::string(*(choices.begin() + random() % choices.size()));
    };
    order.X = pick({"0,5", "1", "2,5", "5", "10", "16", "30"});
    order.Y = pick({"0,5", "1", "3", "8", "10", "23,5"});
    order.Pocet = pick({"1", "4", "12", "12,5", "37", "120", "999", "4000", "6000"});
    const bool masked = random() % 2 == 0;
    order.BezMasky = !masked;
    order.Smaskou = masked;
    const int finish = static_cast<int>(random() % 3);
    order.Lakovani = finish == 0;
    order.Pasivace = finish == 1;
    order.Cinovani = finish == 2;
    const bool drilled = random() % 2 == 0;
    order.Nevrtana = !drilled;
    order.StrojneVrtana = drilled;
    if (drilled) {
        order.NaPapire = false;
        order.Eagle = true;
    }
    order.JednostranyPotisk = random() % 5 == 0;
    order.BezPotisku = !order.JednostranyPotisk;
    // An undrilled board makes no draw here, so the number of draws varies from order to order.
    if (drilled && random() % 3 == 0) {
        order.Drazkovani = true;
        order.DrazkaX = pick({"1", "2", "3", "5"});
        order.DrazkaY = pick({"1", "2", "4"});
    }
    if (drilled && random() % 3 == 0) {
        order.Frezovani = true;
        order.FR1 = pick({"0", "4", "12,5", "40"});
        order.FR2 = pick({"0", "3", "100"});
    }
    return order;
}
