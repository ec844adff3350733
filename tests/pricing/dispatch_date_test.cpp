/*
 * Checks the path from the name of a delivery term to the day an order is dispatched.
 * TermDurationDays reads a number of days out of the name, and DispatchDate counts that many
 * working days on from a given day, passing over weekends and Czech public holidays. Some of those
 * holidays move with Easter, so EasterSunday is checked separately. Each test passes its dates in,
 * so no outcome depends on the day it is run.
 */
#include "pricing/dispatch_date.h"

#include "pricing/wording.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

TEST(DispatchDate, TermNamesGiveTheirDuration)
{
    const struct
    {
        const char *name;
        // Empty when the name gives no usable duration. Hours round up to whole days: 24 give 1,
        // while 25 and 36 give 2.
        std::optional<int> days;
    } cases[] = {
        {"Standard 12 dnů", 12},
        {"Zrychlený 7 dnů", 7},
        {"Expres 3 dny", 3},
        {"Expres 1 den", 1},
        {"Standard 10 dní", 10},
        {"Expres 48 hodin", 2},
        {"Expres 24 hodin", 1},
        {"Expres 25 hodin", 2},
        {"Expres 24 h", 1},
        {"Expres 36hod", 2},
        {"EXPRES 2 DNY", 2},
        {"Standard", std::nullopt},
        {"", std::nullopt},
        {"Termín 2027", std::nullopt},
        {"FR4 1,5 mm", std::nullopt},
        {"Akce2 dny", std::nullopt}, // the number belongs to a word
        {"Expres 99999999999999999999 dnů", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TermDurationDays(c.name), c.days) << c.name;
}

// Easter Sunday for years across the range of its dates, against the published tables.
TEST(DispatchDate, EasterSundayIsComputed)
{
    // 22 March and 25 April are the earliest and latest dates Easter can have, so both ends are
    // covered.
    const year_month_day known[] = {year{1943} / April / 25, year{2024} / March / 31,
        year{2025} / April / 20, year{2026} / April / 5, year{2027} / March / 28,
        year{2038} / April / 25, year{2285} / March / 22};
    for (const year_month_day &easter : known)
        EXPECT_EQ(EasterSunday(easter.year()), easter) << static_cast<int>(easter.year());
}

// The starting day is not counted. From Friday 13 November 2026, five days run 16, 18, 19, 20 and
// 23 November, because the 17th is a holiday and the 21st and 22nd are a weekend.
TEST(DispatchDate, NthWorkingDaySkipsWeekendsAndHolidays)
{
    const struct
    {
        const char *term;
        year_month_day today;
        year_month_day dispatch;
    } cases[] = {
        // Over Christmas and the New Year.
        {"Standard 12 dnů", year{2026} / December / 14, year{2027} / January / 4},
        {"Zrychlený 7 dnů", year{2026} / December / 23, year{2027} / January / 6},
        {"Expres 24 hodin", year{2026} / December / 31, year{2027} / January / 4},
        // Good Friday and Easter Monday.
        {"Expres 48 hodin", year{2027} / March / 25, year{2027} / March / 31},
        {"Expres 24 hodin", year{2026} / April / 2, year{2026} / April / 7},
        // Cyril and Methodius, Jan Hus.
        {"Expres 24 hodin", year{2026} / July / 3, year{2026} / July / 7},
        // 1 and 8 May on Fridays.
        {"Zrychlený 5 dnů", year{2026} / April / 30, year{2026} / May / 11},
        // 28 October, 17 November.
        {"Expres 3 dny", year{2026} / October / 24, year{2026} / October / 29},
        {"Expres 5 dnů", year{2026} / November / 13, year{2026} / November / 23},
        // From a Saturday and a Sunday, and an ordinary week.
        {"Expres 4 dny", year{2027} / February / 6, year{2027} / February / 11},
        {"Expres 4 dny", year{2027} / February / 7, year{2027} / February / 11},
        {"Standard 10 dnů", year{2027} / February / 8, year{2027} / February / 22},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.term) + " from " + CzechDate(c.today));
        const std::optional<year_month_day> dispatch = DispatchDate(c.term, c.today);
        // Guards the dereferences below; a failure here ends the test, leaving later cases
        // unchecked.
        ASSERT_TRUE(dispatch.has_value());
        // Compared as text so that a failure prints readable dates.
        EXPECT_EQ(CzechDate(*dispatch), CzechDate(c.dispatch));
        EXPECT_TRUE(IsWorkingDay(*dispatch));
    }
    // A term without a duration gives no date, rather than the starting day.
    EXPECT_FALSE(DispatchDate("Standard", year{2027} / January / 4).has_value());
}

TEST(DispatchDate, HolidaysOfTheLawAsItStood)
{
    // Good Friday is a day off from 2016 on; 28 September and 17 November from 2000 on.
    EXPECT_TRUE(IsCzechPublicHoliday(year{2016} / March / 25));
    // Easter 2015 fell on 5 April, so this is its Good Friday, a year before that became a day
    // off; Easter Monday, checked next, already was one.
    EXPECT_FALSE(IsCzechPublicHoliday(year{2015} / April / 3));
    EXPECT_TRUE(IsCzechPublicHoliday(year{2015} / April / 6));
    EXPECT_TRUE(IsCzechPublicHoliday(year{2000} / November / 17));
    // One year before the rule for this day begins.
    EXPECT_FALSE(IsCzechPublicHoliday(year{1999} / September / 28));
    EXPECT_FALSE(IsWorkingDay(year{2027} / January / 2)); // a Saturday
    EXPECT_TRUE(IsWorkingDay(year{2027} / January / 5));
}

} // namespace
