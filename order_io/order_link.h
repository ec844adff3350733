#pragma once

// An order in the address of the web page, so that a link, a bookmark or the QR code of a quote
// reopens it: the fragment "zakazka=" followed by the saved order's JSON object, percent-encoded.
// To keep links (and QR codes) short, the object is written without blanks and leaves out every
// text field, radio group and check box still at its initial value, which the reader restores;
// the material and term are always named, since their default depends on the price list.

#include "data/price_data_set.h"
#include "order_io/order_line.h"
#include "pricing/order.h"

#include <string>
#include <string_view>

// What the fragment of an order link starts with.
inline constexpr std::string_view OrderFragmentKey = "zakazka=";

// The longest fragment an order link may hold. An order with every text field full of the
// characters that take the most room makes some 50,000 characters, a real order a few hundred; a
// longer fragment is refused before it is read, since the fields it would fill hold no more.
inline constexpr std::size_t MaxOrderFragmentLength = 64 * 1024;

// The fragment (without '#') that holds `order`.
std::string OrderFragment(const OrderInputs &order, const PriceDataSet &prices);

// `site` (the page's address, without a fragment) followed by '#' and the order's fragment.
std::string OrderLink(std::string_view site, const OrderInputs &order, const PriceDataSet &prices);

// Whether a fragment (without '#') is meant to hold an order; any other is a plain anchor.
bool IsOrderFragment(std::string_view fragment);

// The order an order fragment (without '#') holds, read as ReadSavedOrder reads a saved order; a
// broken percent-encoding or a fragment longer than MaxOrderFragmentLength is an error of the
// line as a whole.
OrderFromLine ReadOrderFragment(std::string_view fragment, const PriceDataSet &prices);
