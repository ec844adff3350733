#pragma once

// The orders the benchmarks price, set up as the window would have them after its board type was
// chosen.

#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"
#include "tests/support/board_orders.h"

// A common small order: 20 double-sided boards of 10 x 8 cm, tinned, machine drilled from
// design files, standard term.
inline OrderInputs typicalOrder(const PriceDataSet &prices)
{
    OrderInputs inputs = OrderForBoardType(prices, true);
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
        inputs.Termin = PickFromList(terms, 1);
    }
    return inputs;
}
