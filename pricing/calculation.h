#pragma once

// The calculation run: order inputs and the price data set in, every label text and the status
// message out. It reads every cell it needs afresh, as text, so an edit counts at the next run.

#include "Editace/extended.h"
#include "data/price_data_set.h"
#include "pricing/calculation_trace.h"
#include "pricing/order.h"

#include <cstdint>
#include <string>
#include <string_view>

OrderResult Calculate(const OrderInputs &inputs, const PriceDataSet &prices);

// The same run, writing its steps into `trace` (replacing what it held) when that is not null.
OrderResult Calculate(
    const OrderInputs &inputs, const PriceDataSet &prices, CalculationTrace *trace);

// The band search of the scoring, milling, digitization and film steps: the last row from 2 to 50
// whose column-0 limit is not 0 and not above `quantity`, else row 1. Empty limits are skipped.
int FindBandRow(const PriceTable &table, Editace::Extended quantity);

// A spin field's value as the calculation reads it: Editace::ParseWholeNumber, or 1 for any other
// text. The limits of the field do not apply here.
std::int32_t SpinFieldValue(std::string_view text);

// A VAT rate setting as the calculation reads it: whole percent, 0 to 255.
std::uint8_t VatRate(const std::string &setting);
