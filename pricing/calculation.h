#pragma once

// The calculation run: order inputs and the price data set in, every label text and the status
// message out. It reads every cell it needs afresh, as text, so an edit counts at the next run.

#include "data/price_data_set.h"
#include "pricing/order.h"

OrderResult Calculate(const OrderInputs &inputs, const PriceDataSet &prices);
