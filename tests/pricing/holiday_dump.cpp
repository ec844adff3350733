// Prints every Czech public holiday from the first year to the last given, one ISO date a line,
// for the comparison with another calendar.

#include "pricing/dispatch_date.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    using namespace std::chrono;
    if (argc != 3) {
        std::fputs("usage: holiday_dump FIRST_YEAR LAST_YEAR\n", stderr);
        return 2;
    }
    const int first = std::atoi(argv[1]);
    const int last = std::atoi(argv[2]);
    for (sys_days day{year{first} / January / 1}; day <= sys_days{year{last} / December / 31};
         day += days{1}) {
        const year_month_day date{day};
        if (IsCzechPublicHoliday(date)) {
            std::printf("%04d-%02u-%02u\n", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        }
    }
    return 0;
}
