/*
 * Turns the name of a production term into a calendar date. DispatchDate first has
 * TermDurationDays find a number and its unit in the text, then passes that many days to
 * WorkingDaysAfter, which walks the calendar one day at a time. Each day is tested by
 * IsWorkingDay, which in turn asks IsCzechPublicHoliday and, for the movable holidays,
 * EasterSunday. The functions share no state, and a name without a usable duration stops the path
 * before a date is computed.
 */
#include "pricing/dispatch_date.h"

#include <array>
#include <cctype>
#include <string>

using namespace std::chrono;

year_month_day EasterSunday(year y)
{
    // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
    const int a = static_cast<int>(y) % 19;
    const int b = static_cast<int>(y) / 100;
    const int c = static_cast<int>(y) % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum holds month and day together: its quotient by 31 is the month, its remainder plus
    // one the day. For 2024, h = 4, l = 5 and m = 0 give 123, so month 3 and day 30 + 1, 31 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return y / static_cast<unsigned>(month) / static_cast<unsigned>(day);
}

bool IsCzechPublicHoliday(year_month_day day)
{
    const int y = static_cast<int>(day.year());
    const unsigned m = static_cast<unsigned>(day.month());
    const unsigned d = static_cast<unsigned>(day.day());
    struct Fixed
    {
        unsigned month;
        unsigned day;
        // First year the holiday counts; 0 sets no practical lower limit.
        int since;
    };
    static constexpr std::array<Fixed, 11> fixed = {{
        {1, 1, 0},
        {5, 1, 0},
        {5, 8, 0},
        {7, 5, 0},
        {7, 6, 0},
        {9, 28, 2000},
        {10, 28, 0},
        {11, 17, 2000},
        {12, 24, 0},
        {12, 25, 0},
        {12, 26, 0},
    }};
    for (const Fixed &holiday : fixed) {
        if (holiday.month == m && holiday.day == d && y >= holiday.since)
            return true;
    }
    const sys_days easter{EasterSunday(day.year())};
    const sys_days date{day};
    // Easter Monday and Good Friday are found by offset, in sys_days because that type crosses
    // month ends: Easter on 31 March 2024 gives 1 April and 29 March.
    return date == easter + days{1} || (y >= 2016 && date == easter - days{2});
}

bool IsWorkingDay(year_month_day day)
{
    const weekday weekDay{sys_days{day}};
    return weekDay != Saturday && weekDay != Sunday && !IsCzechPublicHoliday(day);
}

// Counts only the days that pass IsWorkingDay. From Thursday 28 March 2024 with count 1 it steps
// over Good Friday, the weekend and Easter Monday and returns 2 April. With count 0 the start
// comes back even if it is a day off.
year_month_day WorkingDaysAfter(year_month_day start, int count)
{
    sys_days date{start};
    for (int found = 0; found < count;) {
        date += days{1};
        if (IsWorkingDay(year_month_day{date}))
            ++found;
    }
    return year_month_day{date};
}

namespace {

enum class Unit { None, Days, Hours };

Unit unitOf(std::string_view word)
{
    // The Czech forms of "day" and "hour" a term name may use, and their usual short forms.
    static constexpr std::array<std::string_view, 7> dayWords = {
        "den", "dny", "dnů", "dní", "dnu", "dne", "d"};
    static constexpr std::array<std::string_view, 7> hourWords = {
        "hodin", "hodiny", "hodina", "hodinu", "hod", "hod.", "h"};
    for (const std::string_view form : dayWords) {
        if (word == form)
            return Unit::Days;
    }
    for (const std::string_view form : hourWords) {
        if (word == form)
            return Unit::Hours;
    }
    return Unit::None;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetterByte(char c)
{
    // Czech letters are multibyte in UTF-8: every byte of them counts as part of the word.
    const auto byte = static_cast<unsigned char>(c);
    // The point belongs to the word so that "hod." reaches unitOf whole. The unsigned byte
    // matters: std::isalpha is undefined for negative values.
    return byte >= 0x80 || std::isalpha(byte) || c == '.';
}

} // namespace

std::optional<int> TermDurationDays(std::string_view name)
{
    // The first number followed by a unit, as "Expres 48 hodin" or "Standard 12dnů".
    constexpr long long Longest = 3650; // ten years: anything longer is no production term
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A number must start a word of its own: in "A4 3 dny" the 4 is passed over because a
        // letter precedes it, and the 3 is read.
        if (!isDigit(name[i]) || (i > 0 && (isDigit(name[i - 1]) || isLetterByte(name[i - 1]))))
            continue;
        std::size_t end = i;
        long long number = 0;
        while (end < name.size() && isDigit(name[end])) {
            number = number * 10 + (name[end] - '0');
            // Capping keeps a long digit run from overflowing. The cap is one hour above the
            // limit, so it is still rejected below in either unit: 87601 hours round up to 3651
            // days.
            if (number > Longest * 24)
                number = Longest * 24 + 1;
            ++end;
        }
        std::size_t wordStart = end;
        while (wordStart < name.size() && name[wordStart] == ' ')
            ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < name.size() && isLetterByte(name[wordEnd]))
            ++wordEnd;
        std::string word(name.substr(wordStart, wordEnd - wordStart));
        for (char &c : word) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        const Unit unit = unitOf(word);
        if (unit == Unit::None) {
            // The search resumes behind this number; the character at `end` is no digit, so the
            // loop's increment loses nothing.
            i = end;
            continue;
        }
        // Adding 23 before the division rounds up: 24 hours give 1 day, 25 give 2.
        const long long daysNeeded = unit == Unit::Hours ? (number + 23) / 24 : number;
        if (daysNeeded > Longest)
            return std::nullopt;
        return static_cast<int>(daysNeeded);
    }
    return std::nullopt;
}

std::optional<year_month_day> DispatchDate(std::string_view termName, year_month_day today)
{
    const std::optional<int> duration = TermDurationDays(termName);
    if (!duration)
        return std::nullopt;
    return WorkingDaysAfter(today, *duration);
}
