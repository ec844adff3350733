#pragma once

// Which price list a figure came from: the data file's name, modification time and a short hash
// of the prices that were loaded, so that two quotes can be compared. Taken when the list is
// loaded, from what was loaded; nothing reads the file again for it. The quote formats it.

#include "data/price_data_set.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct PriceListIdentity
{
    std::string fileName; // UTF-8, without the folder
    std::chrono::sys_seconds modified;
    std::string hash; // PriceListHash of the loaded prices

    bool operator==(const PriceListIdentity &other) const = default;
};

// The SHA-256 of `bytes` as 64 lower-case hex digits, the form sha256sum prints.
std::string Sha256Hex(std::string_view bytes);

// The first 12 hex digits of the SHA-256 of the data file that holds `prices` without their
// purchase data: of the public file itself, byte for byte, when it was written by the programs.
// So the firm's full file and the public file made from it name the same list, and no purchase
// price changes the name.
std::string PriceListHash(const PriceDataSet &prices);

// `loaded`: the data set as the file at `path`, last changed at `modified`, filled it.
PriceListIdentity IdentifyPriceList(const PriceDataSet &loaded, const std::filesystem::path &path,
    std::chrono::sys_time<std::chrono::nanoseconds> modified);

// The calendar day of `time` in the machine's time zone, as the user reads a file's date.
std::chrono::year_month_day LocalDate(std::chrono::sys_seconds time);
