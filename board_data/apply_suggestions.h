#pragma once

// The one rule by which the data's suggested values go into an order, whichever face offers them:
// as a customer would enter them on the form, so that the window and the page end with the same
// order and the price follows as it does for typing and clicking.

#include "data/price_data_set.h"
#include "pricing/order.h"

#include <string>
#include <utility>
#include <vector>

namespace BoardData {

// A field of the order by its name and the value to give it: a text field's text, the name of the
// button to select in a radio group, or "true"/"false" for a check box.
using SuggestedField = std::pair<std::string, std::string>;

// Enters `fields` into `order`: the board type first, whose change refills the material and term
// lists from `prices` as its button does (keeping the items chosen before where the new lists hold
// them), then the other radio groups, the check boxes, and the texts last. A field or button the
// order does not have is passed over, and so is a plated board, which the price list cannot price.
void ApplySuggestions(
    OrderInputs &order, const std::vector<SuggestedField> &fields, const PriceDataSet &prices);

} // namespace BoardData
