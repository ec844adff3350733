#pragma once

// The orders the benchmarks price, set up as the window would have them after its board type was
// chosen: lists filled from the board type's tables, the default material, the standard term.

#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"

#include <string>
#include <vector>

inline ListInput pickFromList(const std::vector<std::string> &items, int index)
{
    ListInput list;
    list.count = static_cast<int>(items.size());
    list.index = index;
    if (index >= 0 && index < list.count)
        list.text = items[static_cast<std::size_t>(index)];
    return list;
}

inline OrderInputs orderForBoardType(const PriceDataSet &prices, bool doubleSided)
{
    OrderInputs inputs;
    inputs.Jednostranna = !doubleSided;
    inputs.Oboustranna = doubleSided;
    const auto materials = FillListFromTable(doubleSided ? prices.MaterialyO : prices.MaterialyJ);
    const auto terms = FillListFromTable(doubleSided ? prices.ExO : prices.ExJ);
    const int material = DefaultMaterialPosition(
        doubleSided ? prices.IndexO : prices.IndexJ, static_cast<int>(materials.size()));
    inputs.Material = pickFromList(materials, material);
    inputs.Termin = pickFromList(terms, static_cast<int>(terms.size()) - 1);
    return inputs;
}

// A common small order: 20 double-sided boards of 10 x 8 cm, tinned, machine drilled from
// design files, standard term.
inline OrderInputs typicalOrder(const PriceDataSet &prices)
{
    OrderInputs inputs = orderForBoardType(prices, true);
    inputs.X = "10";
    inputs.Y = "8";
    inputs.Pocet = "20";
    inputs.Lakovani = false;
    inputs.Cinovani = true;
    inputs.Nevrtana = false;
    inputs.StrojneVrtana = true;
    inputs.NaPapire = false;
    inputs.Eagle = true;
    inputs.DigitalizaceVrtacky = true;
    inputs.DigitalizacePocet = "120";
    return inputs;
}

// Every step of the run doing its most: a large double-sided order with mask, print on both sides,
// machine drilling, scoring in panels, three cutters, both digitizations and films.
inline OrderInputs costliestOrder(const PriceDataSet &prices)
{
    OrderInputs inputs = typicalOrder(prices);
    inputs.X = "12,3";
    inputs.Y = "7.7";
    inputs.Pocet = "600";
    inputs.PocetMotivu = "3";
    inputs.BezMasky = false;
    inputs.Smaskou = true;
    inputs.BezPotisku = false;
    inputs.OboustrannyPotisk = true;
    inputs.Drazkovani = true;
    inputs.DrazkaX = "2";
    inputs.DrazkaY = "3";
    inputs.Frezovani = true;
    inputs.FR1 = "40";
    inputs.FR2 = "25,5";
    inputs.FR3 = "12";
    inputs.DigitalizaceVse = true;
    inputs.DigitalizacePocet = "850";
    return inputs;
}

// The same without scoring and milling, which an express term forbids, at the fastest term: the
// run then also raises every figure by the term's surcharges.
inline OrderInputs costliestExpressOrder(const PriceDataSet &prices)
{
    OrderInputs inputs = costliestOrder(prices);
    inputs.Drazkovani = false;
    inputs.Frezovani = false;
    if (inputs.Termin.count > 1) {
        const auto terms = FillListFromTable(prices.ExO);
        inputs.Termin = pickFromList(terms, 1);
    }
    return inputs;
}
