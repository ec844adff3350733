#pragma once

// Why an order has no price where the window's status text says nothing: in the batch
// calculator's English words ("reason") and in the Czech of the quote and the price matrix, side by
// side, so that the two always speak of the same cases.

#include "pricing/order.h"

#include <array>
#include <string_view>

struct NoPriceReasonText
{
    OrderResult::NoPriceReason reason;
    std::string_view english; // the answer's "reason"
    std::string_view czech; // the quote's and the price matrix's explanation
};

inline constexpr std::array<NoPriceReasonText, 7> NoPriceReasonTexts = {{
    {OrderResult::NoPriceReason::OutOfRange,
        "a figure of the order is beyond the range of numbers the calculation holds",
        "Některý údaj zakázky je mimo rozsah čísel, se kterými výpočet počítá."},
    {OrderResult::NoPriceReason::NoBoardRate,
        "the price list has no price per dm2 for this board with these options",
        "Ceník nemá pro tuto desku s těmito volbami cenu za dm2."},
    {OrderResult::NoPriceReason::ScoringLayout,
        "the piece count does not fill whole scoring panels",
        "Počet kusů nevyplní celé přířezy podle rozložení na přířezu."},
    {OrderResult::NoPriceReason::NoTerm, "no production term is selected",
        "Není zvolen termín výroby."},
    {OrderResult::NoPriceReason::FirstTermNeedsOwnMasters,
        "the first term is only for own film or tracing paper masters without digitization",
        "Tento termín je jen pro vlastní filmové nebo pauzovací předlohy bez digitalizace."},
    // The run writes its own message for these two, so the Czech words are that message.
    {OrderResult::NoPriceReason::ScoringAtExpressTerm, "scoring cannot be done at an express term",
        "Drážkování nelze dělat s expresním termínem !!"},
    {OrderResult::NoPriceReason::MillingAtExpressTerm, "milling cannot be done at an express term",
        "Frézování nelze dělat s expresním termínem !!"},
}};

// The texts of `reason`; nullptr for None.
constexpr const NoPriceReasonText *FindNoPriceReasonText(OrderResult::NoPriceReason reason)
{
    for (const NoPriceReasonText &text : NoPriceReasonTexts) {
        if (text.reason == reason)
            return &text;
    }
    return nullptr;
}
