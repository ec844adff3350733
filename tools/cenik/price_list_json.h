#pragma once

// The readable form of the price list: one UTF-8 JSON document holding every table, text setting
// and rounding setting of the data set under its own name, cells as strings exactly as held. The
// default price list is kept in this form and the build turns it into the data file.

#include "data/price_data_set.h"

#include <stdexcept>
#include <string>
#include <string_view>

// A JSON price list that cannot become a data file. what() is a Czech UTF-8 message that names
// the table, row and column, or the setting, or the line and column of a JSON syntax error.
class PriceListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rows in order from row 1 (row 0 for DoporucenePocty), one row per line, trailing empty rows and
// cells left out; rounding settings by their labels, null when nothing is selected. The same data
// set always gives the same text.
std::string exportPriceList(const PriceDataSet &prices);

// Builds the whole data set or throws PriceListError; every table and setting must be present, so
// nothing of the result depends on initial texts.
PriceDataSet importPriceList(std::string_view json);
