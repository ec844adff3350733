#pragma once

// The price data file: every value of the data set, one Windows-1250 line each, CR LF after every
// line, 8583 lines whose meaning is their position. Reading and writing agree line for line.

#include "data/price_data_set.h"

#include <filesystem>
#include <stdexcept>
#include <string>

inline constexpr int DataFileLineCount = 8583;
inline constexpr const char *DataFileName = "Tessaroquint.DAT";

// An I/O failure of the data file; what() is the system's description without a final full stop
// ("File not found" for a missing file). The edge that catches it shows or prints it.
class DataFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "Tessaroquint.DAT" in the directory of the running program.
std::filesystem::path DefaultDataFilePath();

// Replaces every value the file reaches; a missing file fails before anything changes, a bad
// rounding line fails there with what was read before it kept. A short file is no error.
void LoadPriceData(PriceDataSet &prices, const std::filesystem::path &path);
void LoadPriceData(PriceDataSet &prices);

// Writes a new file beside the old one and renames it over the old one only once every line is
// on disk; on failure the old file is untouched and the partial file removed.
void SavePriceData(const PriceDataSet &prices, const std::filesystem::path &path);
