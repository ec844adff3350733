/*
 * Holds the hint texts to the order's own tables. controlNames() gathers the names from the text,
 * radio, check box and list entries, and the first test checks each hint against that set. The
 * second pins which controls must have a hint and two phrases that must stay.
 */
#include "pricing/help_texts.h"
#include "pricing/order.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

std::set<std::string_view> controlNames()
{
    std::set<std::string_view> names;
    for (const auto &entry : OrderInputs::textEntries())
        names.insert(entry.name);
    // Only the buttons' names go in, not the group's own, so a hint keyed by a group name fails
    // the test.
    for (const auto &group : OrderInputs::radioGroups()) {
        for (const auto &choice : group.choices)
            names.insert(choice.name);
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        names.insert(entry.name);
    for (const auto &entry : OrderInputs::listEntries())
        names.insert(entry.name);
    return names;
}

} // namespace

// A misspelt name would leave its control without a hint in both the window and the page.
TEST(HelpTexts, EachNamesOneControlOfTheOrderOnce)
{
    const std::set<std::string_view> controls = controlNames();
    std::set<std::string_view> seen;
    for (const HelpText &help : HelpTexts()) {
        EXPECT_TRUE(controls.contains(help.control)) << help.control;
        EXPECT_TRUE(seen.insert(help.control).second) << help.control << " twice";
        EXPECT_FALSE(help.text.empty()) << help.control;
        EXPECT_EQ(HelpTextOf(help.control), help.text);
    }
    // A name without a hint gives an empty text, so callers need no separate check for it.
    EXPECT_EQ(HelpTextOf("Pocet"), "");
    EXPECT_EQ(HelpTextOf(""), "");
}

TEST(HelpTexts, TheTermsANewcomerAsksAboutAreExplained)
{
    for (const std::string_view control : {"PocetMotivu", "Drazkovani", "DrazkaX", "DrazkaY",
             "DigitalizacePocet", "Smaskou", "Cinovani", "Frezovani", "Prokovena"})
        EXPECT_FALSE(HelpTextOf(control).empty()) << control;
    EXPECT_NE(HelpTextOf("DrazkaX").find("Rozložení na přířezu"), std::string_view::npos);
    EXPECT_NE(HelpTextOf("PocetMotivu").find("předloze"), std::string_view::npos);
}
