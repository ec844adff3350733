/*
 * Checks the tables that tie names to the members of an order and of its result. Names must be
 * unique, each radio group must start on its first choice and keep exactly one selected, and the
 * label entries must hand out what a run has written. Choices are compared by address, so the
 * loops take them by reference; a copy would never match.
 */
#include "pricing/order.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// An order names each control once, so no two entries may share a name.
TEST(OrderTables, NamesAreUnique)
{
    std::set<std::string_view> names;
    // The set keeps views, not copies, so the names have to live as long as the set.
    const auto add = [&](std::string_view name) { EXPECT_TRUE(names.insert(name).second) << name; };
    for (const auto &entry : OrderInputs::textEntries())
        add(entry.name);
    for (const auto &group : OrderInputs::radioGroups()) {
        // Groups share one set with their buttons, so a group may not be named like a control.
        add(group.name);
        for (const auto &choice : group.choices)
            add(choice.name);
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        add(entry.name);
    for (const auto &entry : OrderInputs::listEntries())
        add(entry.name);
    // Labels have a set of their own and may share a name with an input.
    std::set<std::string_view> labels;
    for (const auto &entry : OrderResult::labelEntries())
        EXPECT_TRUE(labels.insert(entry.name).second) << entry.name;
}

// A missing field of an order keeps the window's start value: the first button of each group.
TEST(OrderTables, FirstChoiceOfEachGroupIsTheStartValueAndSelectKeepsOne)
{
    const OrderInputs start;
    for (const auto &group : OrderInputs::radioGroups()) {
        SCOPED_TRACE(group.name);
        ASSERT_FALSE(group.choices.empty());
        EXPECT_EQ(start.selected(group), &group.choices.front());
        for (const auto &choice : group.choices)
            EXPECT_EQ(start.*choice.member, &choice == &group.choices.front()) << choice.name;

        // One order goes through all choices of the group, so each select() also has to clear the
        // choice made before it.
        OrderInputs order;
        for (const auto &choice : group.choices) {
            order.select(group, choice);
            EXPECT_EQ(order.selected(group), &choice);
            int selected = 0;
            for (const auto &other : group.choices)
                selected += order.*other.member ? 1 : 0;
            EXPECT_EQ(selected, 1);
        }
    }
}

TEST(OrderTables, LabelsGiveWhatTheRunWrote)
{
    OrderResult result;
    result.Cena = "Chyba! ";
    result.Info = "zpráva";
    for (const auto &entry : OrderResult::labelEntries()) {
        SCOPED_TRACE(entry.name);
        // PocetPredloh gives null until a run has set it. The other labels give a text even when
        // nothing was written to them.
        const std::string *text = entry.written(result);
        if (entry.name == "PocetPredloh") {
            EXPECT_EQ(text, nullptr);
            result.PocetPredloh = "3";
            ASSERT_NE(entry.written(result), nullptr);
            EXPECT_EQ(*entry.written(result), "3");
        } else {
            ASSERT_NE(text, nullptr);
        }
        EXPECT_EQ(entry.place == OrderResult::Place::StatusPanel, entry.name == "Info");
    }
    // Pins the order of the table too: Cena is the third entry and Info the last.
    EXPECT_EQ(*OrderResult::labelEntries()[2].written(result), "Chyba! ");
    EXPECT_EQ(*OrderResult::labelEntries().back().written(result), "zpráva");
}

} // namespace
