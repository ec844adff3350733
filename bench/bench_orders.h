#pragma once

// The orders the benchmarks price, set up as the window would have them after its board type was
// chosen: the lists the board type fills, its default material and its standard term.

#include "data/price_data_set.h"
#include "pricing/lists.h"
#include "pricing/order.h"

inline OrderInputs boardTypeOrder(const PriceDataSet &prices, bool doubleSided)
{
    OrderInputs inputs;
    inputs.Jednostranna = !doubleSided;
    inputs.Oboustranna = doubleSided;
    inputs.Material = BoardMaterials(prices, doubleSided, {}).input();
    inputs.Termin = BoardTerms(prices, doubleSided, {}).input();
    return inputs;
}

// A common small order: 20 double-sided boards of 10 x 8 cm, tinned, machine drilled from
// design files, standard term.
inline OrderInputs typicalOrder(const PriceDataSet &prices)
{
    OrderInputs inputs = boardTypeOrder(prices, true);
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
    BoardList terms = BoardTerms(prices, true, {});
    if (terms.items.size() > 1) {
        terms.selected = 1;
        inputs.Termin = terms.input();
    }
    return inputs;
}
