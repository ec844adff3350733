/*
 * Matches each suggested name against the tables OrderInputs keeps of its radio groups, check
 * boxes and texts, and writes the value through the member pointer found there. Separate passes
 * over the same fields fix the order by kind, whatever order the fields come in; among check boxes
 * and texts the later of two equal names wins.
 */
#include "board_data/apply_suggestions.h"

#include "pricing/lists.h"

namespace BoardData {

namespace {

// Null when no group has the name, which lets the callers pass over text and check box fields.
const OrderInputs::RadioGroupEntry *groupOf(const std::string &field)
{
    for (const OrderInputs::RadioGroupEntry &group : OrderInputs::radioGroups()) {
        if (group.name == field)
            return &group;
    }
    return nullptr;
}

const OrderInputs::Choice *choiceOf(
    const OrderInputs::RadioGroupEntry &group, const std::string &name)
{
    for (const OrderInputs::Choice &choice : group.choices) {
        if (choice.name == name)
            return &choice;
    }
    return nullptr;
}

// Known by its first choice, not by its name, so Jednostranna must stay first in that group and no
// group may be empty.
bool isBoardType(const OrderInputs::RadioGroupEntry &group)
{
    return group.choices.front().member == &OrderInputs::Jednostranna;
}

void selectBoardType(OrderInputs &order, const OrderInputs::RadioGroupEntry &group,
    const OrderInputs::Choice &choice, const PriceDataSet &prices)
{
    // The form answers a plated board with its notice and falls back to double-sided: the data
    // leave that choice to the customer's inquiry rather than make it for them.
    if (choice.member == &OrderInputs::Prokovena || order.*choice.member)
        return;
    // Select before reading Oboustranna: the lists must follow the new board type, and the old
    // item's text is handed over to be found in them again.
    order.select(group, choice);
    const bool doubleSided = order.Oboustranna;
    order.Material = BoardMaterials(prices, doubleSided, order.Material.text).input();
    order.Termin = BoardTerms(prices, doubleSided, order.Termin.text).input();
}

} // namespace

void ApplySuggestions(
    OrderInputs &order, const std::vector<SuggestedField> &fields, const PriceDataSet &prices)
{
    // The board type first: the lists it refills are those the other choices are priced on.
    for (const auto &[field, value] : fields) {
        const OrderInputs::RadioGroupEntry *group = groupOf(field);
        const OrderInputs::Choice *choice = group ? choiceOf(*group, value) : nullptr;
        if (choice && isBoardType(*group))
            selectBoardType(order, *group, *choice, prices);
    }
    for (const auto &[field, value] : fields) {
        const OrderInputs::RadioGroupEntry *group = groupOf(field);
        const OrderInputs::Choice *choice = group ? choiceOf(*group, value) : nullptr;
        if (choice && !isBoardType(*group))
            order.select(*group, *choice);
    }
    for (const auto &[field, value] : fields) {
        for (const OrderInputs::CheckBoxEntry &box : OrderInputs::checkBoxEntries()) {
            // Only the exact text "true" ticks the box; "True" or an empty value clears it.
            if (box.name == field)
                order.*box.member = value == "true";
        }
    }
    for (const auto &[field, value] : fields) {
        for (const OrderInputs::TextEntry &text : OrderInputs::textEntries()) {
            if (text.name == field)
                order.*text.member = value;
        }
    }
}

} // namespace BoardData
