#pragma once

// What changed between two price lists, in the words of the price list editor (its tabs, frames,
// the row's first cell, the column or the setting's caption), and what the change does to orders
// priced with both lists.

#include "Editace/extended.h"
#include "data/price_data_set.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PriceListChange
{
    enum class Kind {
        Cell, // one cell of a table
        RowAdded, // a named row (material, term) that only the new list has
        RowRemoved, // a named row that only the old list has
        Setting, // a text or rounding setting
    };
    Kind kind = Kind::Cell;
    std::string name; // the table's or the setting's name in the data set
    int row = -1; // of the list the change is about: the new one, the old one for RowRemoved
    int column = -1; // Cell only
    std::string place; // the editor's words, UTF-8
    std::string oldText; // UTF-8; a removed or added row: its cells joined by "; "
    std::string newText;
};

// Every difference, each once, tables in the editor's order of tabs, then the settings. Band
// tables are compared cell by cell; the material and term lists row by row by their names, so
// that a removed or inserted item is one change and not a shift of every row after it.
std::vector<PriceListChange> ComparePriceLists(
    const PriceDataSet &oldPrices, const PriceDataSet &newPrices);

// The order as priced with one list: its total, or why it has none.
struct PricedOrder
{
    std::optional<std::string> total; // CenaCelkem as the calculation writes it ("7862.00")
    std::string problem; // Czech, when there is no total
};

// A step of the calculation whose value or cell changed between the lists, or that only one of
// them took (a band, a surcharge, an end without a price).
struct StepChange
{
    std::string field; // the answer's field the step feeds
    std::string oldText; // what the step says with the old list; empty when it only runs now
    std::string newText; // with the new list; empty when it only ran before
    std::string oldValue; // the value after the step, as the labels write it
    std::string newValue;
};

struct OrderEffect
{
    std::size_t number = 0; // 1-based, in the order the orders were given
    std::string line; // the order line as given
    std::string description; // Czech, for people
    PricedOrder before;
    PricedOrder after;
    // (new - old) / old in percent where both have a total and the old one is not 0.
    std::optional<Editace::Extended> percent;
    // Where both lists can read the order: the steps whose values changed, in the new run's order.
    std::vector<StepChange> steps;
};

struct OrderComparison
{
    std::size_t compared = 0;
    // Built-in orders that neither list can read (a material or term that neither has).
    std::size_t skipped = 0;
    // Only the orders whose total changed, or that became possible or impossible: those first,
    // then by the size of the change, largest first, in the given order where equal.
    std::vector<OrderEffect> changed;
    // An order line that neither list can read: "řádek N: ..." (Czech); the comparison is void.
    std::string error;
};

// Each line an order as the batch calculator reads it; blank lines are skipped but counted. A line
// that neither list can read is an error, or with `skipUnreadable` (the built-in orders, made for
// the default list) only counted as skipped.
OrderComparison CompareOrders(const std::vector<std::string> &orderLines,
    const PriceDataSet &oldPrices, const PriceDataSet &newPrices, bool skipUnreadable = false);

// About twenty typical orders across board types, sizes, counts, options and terms, named by the
// items of the default price list.
const std::vector<std::string> &RepresentativeOrders();

// Where the editor shows a table ("Prodejní ceny › Fóliové › Jednostranné") or a setting ("Ostatní
// › Minimální cena lakované DPS"); empty for a name the data set does not have.
std::string EditorPlace(std::string_view tableOrSetting);

// The whole report for people: the changes, then the orders. Ends with a line break.
std::string DiffText(const std::vector<PriceListChange> &changes, const OrderComparison &orders);
// The same as one JSON document for scripts (keys in English, texts as in DiffText); ends with a
// line break.
std::string DiffJson(const std::vector<PriceListChange> &changes, const OrderComparison &orders);
