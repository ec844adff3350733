#pragma once

// Which price list a figure came from: the data file's name, modification time and a short hash
// of its bytes, so that two quotes can be compared. Reads the file only; the quote formats it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct PriceListIdentity
{
    std::string fileName; // UTF-8, without the folder
    std::chrono::sys_seconds modified;
    std::string hash; // the first 12 hex digits of the SHA-256 of the file's bytes

    bool operator==(const PriceListIdentity &other) const = default;
};

// The SHA-256 of `bytes` as 64 lower-case hex digits, the form sha256sum prints.
std::string Sha256Hex(std::string_view bytes);

// nullopt when the file cannot be read; a quote then says the price list is unknown.
std::optional<PriceListIdentity> IdentifyPriceList(const std::filesystem::path &path);

// The calendar day of `time` in the machine's time zone, as the user reads a file's date.
std::chrono::year_month_day LocalDate(std::chrono::sys_seconds time);
