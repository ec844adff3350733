#pragma once

// What the order on the form asks for that the customer's data contradict, for the customer to
// settle before the price is trusted. Nothing here changes the order or its price.

#include "board_data/board_data.h"
#include "pricing/order.h"

#include <string>
#include <vector>

namespace BoardData {

// One plain Czech sentence per conflict: what was ordered, then what the data have. Sizes differ
// when they are more than 0.01 cm apart; a size of 0 on the form is one not yet entered.
std::vector<std::string> CompareWithOrder(const Findings &findings, const OrderInputs &order);

} // namespace BoardData
