#pragma once

// A saved order: the batch calculator's order fields holding the values the window shows, as one
// line of UTF-8 JSON, so that a saved file is also an order line for tessaroquint-quote. Reading
// one back is the batch calculator's reader's work, which the window shares.

#include "pricing/order.h"

#include <string>
#include <string_view>

// `text` as a JSON string: quoted, with quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

// Every text field as typed, each radio group by its selected button, the check boxes, and the
// material and term by name (-1 when nothing is selected); ends with a line break.
std::string SavedOrderLine(const OrderInputs &order);
