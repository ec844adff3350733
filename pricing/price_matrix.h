#pragma once

// Prices by quantity and term: the order run once per piece count and production term, with
// everything else as given. Each cell is the very result of that single run, so the table and the
// order window never disagree. Showing it is left to the window and the batch calculator.

#include "Editace/extended.h"
#include "data/price_data_set.h"
#include "pricing/order.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The counts every table shows, besides the one typed.
inline constexpr std::array<int, 12> StandardCounts = {
    1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 500, 1000};

// The search for a cheaper larger count goes no further, to keep the table quick.
inline constexpr int CheaperCountSearchLimit = 5000;

struct PriceMatrixRow
{
    std::string count; // the text the run reads: as typed for the typed count
    std::string shown; // as the customer reads it: "12", "12,5"
    Editace::Extended value = 0;
    bool typed = false;
};

struct PriceMatrixColumn
{
    ListInput term; // as the run reads it
    std::string name; // UTF-8
    // The latest dispatch day of an order placed today, as the quote gives it; nullopt when the
    // term's name holds no duration or no day was given.
    std::optional<std::chrono::year_month_day> dispatch;
};

struct PriceMatrixCell
{
    bool possible = false;
    std::string total; // order total with VAT, as the window shows it
    std::string perPiece; // the total divided by the count, 2 decimals
    std::string piece; // the board's own price per piece with VAT, the window's "Cena"
    std::string reason; // UTF-8; why the order cannot be made, when it cannot
};

// A larger count of the same term whose order total is lower.
struct CheaperCount
{
    int row = -1;
    int column = -1;
    std::string count; // the larger count
    std::string total; // its order total with VAT
    std::string text; // "13 ks vyjde levněji než 12 ks"
};

struct PriceMatrix
{
    std::vector<PriceMatrixRow> rows; // ascending
    std::vector<PriceMatrixColumn> columns; // the board type's terms, in list order
    std::vector<std::vector<PriceMatrixCell>> cells; // [row][column]
    int typedRow = -1; // -1 when the typed count is not a positive number
    std::vector<CheaperCount> cheaper; // by row, then column
};

// The rows are the typed count and StandardCounts without repeats; the columns the terms of the
// order's board type (one column with the order's own term when the list is empty), with their
// dispatch days counted from `today` when given.
PriceMatrix BuildPriceMatrix(const OrderInputs &order, const PriceDataSet &prices,
    std::optional<std::chrono::year_month_day> today = std::nullopt);

// Adds, for every cell that can be made, the smallest larger whole count up to the table's largest
// count (at most CheaperCountSearchLimit) whose total is lower, and gives each such count its own
// row. Prices only the counts where the price per piece may step (CheaperCountCandidates); where a
// fixed price of the whole order is shared out, it leaves out every stretch of counts whose total
// cannot fall below the row's, judged from the price per piece at the stretch's end.
void FindCheaperCounts(PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices);

// Where the order's price per piece may change, for the counts from 1 to `limit`.
struct CheaperCountSteps
{
    struct Stretch
    {
        int first = 0;
        int last = 0;
        // The price per piece can only fall through the stretch (a share of one fixed price);
        // otherwise it may take any value at any count.
        bool falling = false;
    };
    // Scoring in panels prices whole panels only: every count is a multiple of this.
    int step = 1;
    // The counts from which the price per piece may differ from the count before (band limits of
    // the total area, the scoring length and the milling travel), ascending.
    std::vector<int> starts;
    // Where the price per piece may change with every count, ascending and apart.
    std::vector<Stretch> sharedOut;
};

// `expressColumn`: the term is not the list's last.
CheaperCountSteps CheaperCountCandidates(
    const OrderInputs &order, const PriceDataSet &prices, int limit, bool expressColumn);

// The order of one cell: `order` with that row's count and that column's term.
OrderInputs CellOrder(const OrderInputs &order, const PriceMatrix &matrix, int row, int column);
