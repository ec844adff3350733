#pragma once

// The dispatch date a quote promises: the duration a production term's name holds ("Standard 12
// dnů", "Expres 48 hodin"), counted in working days after the day of the quote, skipping weekends
// and Czech public holidays. Today is always a parameter, so every date here can be tested.

#include <chrono>
#include <optional>
#include <string_view>

// Easter Sunday of the Gregorian calendar.
std::chrono::year_month_day EasterSunday(std::chrono::year year);

// The days off work by Czech law as it stands since 2016 (Good Friday since then; 28 September
// and 17 November since 2000). Earlier years follow the rules of 2000 without Good Friday.
bool IsCzechPublicHoliday(std::chrono::year_month_day day);

// Monday to Friday and no public holiday.
bool IsWorkingDay(std::chrono::year_month_day day);

// The `count`th working day after `start`, `start` itself not counted; `start` when count <= 0.
std::chrono::year_month_day WorkingDaysAfter(std::chrono::year_month_day start, int count);

// The production time a term's name holds, in days: "12 dnů", "3 dny", "1 den" as they stand,
// "48 hodin" and "24 h" rounded up to whole days. nullopt when the name (UTF-8) holds none.
std::optional<int> TermDurationDays(std::string_view termName);

// The latest dispatch day of an order placed on `today` with the term of that name; nullopt when
// the name holds no duration.
std::optional<std::chrono::year_month_day> DispatchDate(
    std::string_view termName, std::chrono::year_month_day today);
