// The data's values entered into an order as the form takes them: what the window and the page
// both apply, so that "Použít" gives one order whichever face the customer uses.

#include "board_data/apply_suggestions.h"

#include "pricing/lists.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using BoardData::ApplySuggestions;
using BoardData::SuggestedField;

// Every input of the order by its name, so that a failure names the field.
std::vector<std::string> described(const OrderInputs &order)
{
    std::vector<std::string> out;
    for (const auto &entry : OrderInputs::textEntries())
        out.push_back(std::string(entry.name) + '=' + order.*entry.member);
    for (const auto &group : OrderInputs::radioGroups()) {
        // With no button of the group chosen the pointer is null; "-" makes that state visible in
        // a comparison.
        const OrderInputs::Choice *choice = order.selected(group);
        out.push_back(std::string(group.name) + '=' + (choice ? std::string(choice->name) : "-"));
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        out.push_back(std::string(entry.name) + '=' + (order.*entry.member ? "1" : "0"));
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &list = order.*entry.member;
        // Index and count are written beside the text, so a list refilled with another number of
        // entries differs even where the chosen text is the same.
        out.push_back(std::string(entry.name) + '=' + std::to_string(list.index) + '/'
            + std::to_string(list.count) + '/' + list.text);
    }
    return out;
}

// Each case starts from a single-sided order, applies the customer's own changes and then the
// suggested fields. The whole order is compared, not just the fields named, so a side effect on
// another input fails the case too.
TEST(ApplySuggestions, EntersEachKindOfFieldAsTheFormTakesIt)
{
    const PriceDataSet &prices = DefaultPriceData();
    const std::vector<std::string> doubleSidedMaterials = FillListFromTable(prices.MaterialyO);
    // The second case picks the entry at index 1, which needs a list of at least two.
    ASSERT_GE(doubleSidedMaterials.size(), 2u);
    struct Case
    {
        const char *name;
        std::function<void(OrderInputs &)> before; // the order as the customer left it
        std::vector<SuggestedField> fields;
        std::function<void(OrderInputs &)> expected; // what the fields change
    };
    const Case cases[] = {
        {"a new board type refills both lists, from the board type's defaults", {},
            {{"Maska", "Smaskou"}, {"Deska", "Oboustranna"}},
            [&](OrderInputs &order) {
                // The expected lists are taken from an order built for a double-sided board, so
                // they follow the price data and need no edit here when its materials or terms
                // change.
                const OrderInputs doubleSided = OrderForBoardType(prices, true);
                order.Jednostranna = false;
                order.Oboustranna = true;
                order.Material = doubleSided.Material;
                order.Termin = doubleSided.Termin;
                choose(order, "Smaskou");
            }},
        {"the board type ordered already leaves the customer's material",
            [&](OrderInputs &order) {
                order = OrderForBoardType(prices, true);
                // Moves the material to the second entry. The suggestion names the board type
                // already ordered, so the empty `expected` demands that this choice survives.
                order.Material = PickFromList(doubleSidedMaterials, 1);
            },
            {{"Deska", "Oboustranna"}}, {}},
        {"radio groups, check boxes and texts", [](OrderInputs &order) { order.Drazkovani = true; },
            {{"X", "5.25"}, {"Y", "3"}, {"Potisk", "JednostranyPotisk"},
                {"TypVrtani", "StrojneVrtana"}, {"TypPredlohy", "Jiny"}, {"Frezovani", "true"},
                {"FR2", "16.785"}, {"Drazkovani", "false"}, {"DigitalizacePocet", "14"}},
            [](OrderInputs &order) {
                // Texts arrive exactly as suggested, with the decimal point kept, while "true" and
                // "false" become check box states. Drazkovani was ticked beforehand, so its
                // "false" has something to clear.
                order.X = "5.25";
                order.Y = "3";
                choose(order, "JednostranyPotisk");
                choose(order, "StrojneVrtana");
                choose(order, "Jiny");
                order.Frezovani = true;
                order.FR2 = "16.785";
                order.Drazkovani = false;
                order.DigitalizacePocet = "14";
            }},
        {"a plated board, the data's own counts and unknown buttons change nothing", {},
            {{"Deska", "Prokovena"}, {"MedeneVrstvy", "4"}, {"Prokovy", "12"}, {"Maska", "Zlatem"},
                {"Material", "0"}},
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInputs order = OrderForBoardType(prices, false);
        // An empty std::function tests as false; calling it would throw std::bad_function_call.
        if (c.before)
            c.before(order);
        // Copied after the customer's changes and before the suggestions, so the expected order
        // differs from the starting one by nothing but what the case lists.
        OrderInputs expected = order;
        if (c.expected)
            c.expected(expected);
        ApplySuggestions(order, c.fields, prices);
        EXPECT_EQ(described(order), described(expected));
    }
}

} // namespace
