#pragma once

// An order as one line of UTF-8 JSON: what the batch calculator reads, the web page sends and the
// window saves and opens. The window's fields by name, each holding what the window shows.

#include "data/price_data_set.h"
#include "pricing/order.h"

#include <optional>
#include <string>
#include <string_view>

// An order line read into the inputs of the window that shows it: the fields it names set, the
// rest at their initial values, the material and term selected in the lists of its board type.
struct OrderFromLine
{
    std::optional<OrderInputs> order; // nullopt when the line is at fault
    std::string error; // what was wrong, in Czech, as the batch calculator's "error" says it
    std::string field; // the field at fault; empty when the line as a whole is
};
OrderFromLine ReadOrderLine(std::string_view line, const PriceDataSet &prices);

// The most a text field of the window or the page holds, in UTF-16 code units as both count
// characters. Far beyond any number a field is meant for, yet small enough that an order with
// every text field full of the characters that take the most room still fits a saved-order file
// and an order link, so that whatever a field takes can be saved, shared and opened again.
inline constexpr int MaxFieldLength = 500;

// A saved order is one short line; a file larger than this is not one.
inline constexpr std::size_t SavedOrderSizeLimit = 64 * 1024;

// Makes `read` an error when one of its text fields is longer than MaxFieldLength: the window and
// the page would show it cut short, and price another order than the one read.
void RefuseOverlongFields(OrderFromLine &read);

// A saved order's file (*.tqz.json) read as the window and the page open it: a byte order mark
// allowed, then one order line whose texts fit the fields.
OrderFromLine ReadSavedOrder(std::string_view bytes, const PriceDataSet &prices);

// Every text field as typed, each radio group by its selected button, the check boxes, and the
// material and term by name, or by position where `prices` lists an earlier item that the name
// also finds (-1 when nothing is selected); ends with a line break. Reading it back on the same
// price list gives the same inputs.
std::string WriteOrderLine(const OrderInputs &order, const PriceDataSet &prices);

// The same JSON object without the line break; `compact` leaves out the blanks and every text
// field, radio group and check box at its initial value (which the reader restores).
std::string WriteOrderObject(const OrderInputs &order, const PriceDataSet &prices, bool compact);

// What text editors may put before the first line of a UTF-8 file.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A line with nothing but blanks, tabs and carriage returns; such lines hold no order.
bool IsBlankLine(std::string_view line);
