/*
 * Pins the rules of a layout field: which characters may be typed, what stands once it is left,
 * and what a step up or down gives. Leaving keeps a text that is no whole number, while stepping
 * has to make a number of it.
 */
#include "pricing/layout_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Typing into a layout field: the window's spin field and the page's ask this rule.
TEST(LayoutField, TypingTakesDigitsSignsAndEitherDecimalSeparator)
{
    // The loop also meets the literal's closing NUL, which must be refused.
    for (const char32_t c : U"0123456789+-,.")
        EXPECT_EQ(LayoutFieldAccepts(c), c != U'\0') << static_cast<int>(c);
    for (const char32_t c : {U'a', U'x', U'e', U' ', U'/', U';', U'\u00e1', U'\u2212', U'\r'})
        EXPECT_FALSE(LayoutFieldAccepts(c)) << static_cast<int>(c);
}

TEST(LayoutField, LeavingBringsAWholeNumberWithinOneTo500)
{
    struct Case
    {
        std::string typed;
        std::string left;
    };
    const Case cases[] = {
        {"999", "500"},
        {"0", "1"},
        {"-7", "1"},
        {"-0", "1"},
        {"501", "500"},
        {"500", "500"},
        {"1", "1"},
        {"+4", "+4"},
        {"007", "007"},
        {"99999999999", "99999999999"},
        // No whole number: stands as typed.
        {"1,5", "1,5"},
        {"2.5", "2.5"},
        {"2.", "2."},
        {"", ""},
        {"x", "x"},
        {" 3", " 3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LayoutFieldLeft(c.typed), c.left) << c.typed;
}

TEST(LayoutField, SteppingStartsFromTheValueTheCalculationReads)
{
    struct Case
    {
        std::string text;
        int steps;
        std::string stepped;
    };
    // The step comes before the limits: 999 less 1 is 998, which becomes 500. Texts such as "x" or
    // "2.5" count as 1, so one step up gives 2. Stepping up from 2147483647 must not overflow.
    const Case cases[] = {
        {"7", 1, "8"},
        {"7", -1, "6"},
        {"500", 1, "500"},
        {"1", -1, "1"},
        {"999", -1, "500"},
        {"x", 1, "2"},
        {"2.5", 1, "2"},
        {"", -1, "1"},
        {"+4", 1, "5"},
        {"-2147483648", 1, "1"},
        {"2147483647", 1, "500"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LayoutFieldStepped(c.text, c.steps), c.stepped) << c.text << ' ' << c.steps;
}

} // namespace
