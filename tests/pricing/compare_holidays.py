#!/usr/bin/env python3
"""Compares the program's Czech public holidays with Debian's python3-holidays.

Usage: compare_holidays.py HOLIDAY_DUMP FIRST_YEAR LAST_YEAR

python3-holidays 0.10.1 follows the law from 2000 on (before, it counts 17 November from 1990,
which became a day off only in 2000), so the range should start no earlier.
"""

import subprocess
import sys

import holidays


def main():
    dump, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    ours = set(subprocess.run([dump, str(first), str(last)], check=True, capture_output=True,
                              text=True).stdout.split())
    calendar = holidays.CZ(years=range(first, last + 1))
    theirs = {day.isoformat() for day in calendar if first <= day.year <= last}
    missing = sorted(theirs - ours)
    extra = sorted(ours - theirs)
    print(f"{len(ours)} holidays in {first}-{last}; python3-holidays has {len(theirs)}")
    for day in missing:
        print(f"missing: {day} ({calendar.get(day)})")
    for day in extra:
        print(f"not a holiday there: {day}")
    if not theirs or missing or extra:
        sys.exit(1)


if __name__ == "__main__":
    main()
