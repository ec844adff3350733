#pragma once

// Prices by quantity and term: the order run once per piece count and production term, with
// everything else as given. Each cell is the very result of that single run, so the table and the
// order window never disagree. Showing it is left to the window and the batch calculator.

#include "Editace/extended.h"
#include "data/price_data_set.h"
#include "pricing/order.h"

#include <array>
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
};

struct PriceMatrixCell
{
    bool possible = false;
    std::string total; // order total with VAT, as the window shows it
    std::string perPiece; // the total divided by the count, 2 decimals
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
// order's board type (one column with the order's own term when the list is empty).
PriceMatrix BuildPriceMatrix(const OrderInputs &order, const PriceDataSet &prices);

// Adds, for every cell that can be made, the smallest larger whole count up to the table's largest
// count (at most CheaperCountSearchLimit) whose total is lower. Runs the calculation once per count
// and term, so it costs far more than the table.
void FindCheaperCounts(PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices);

// The order of one cell: `order` with that row's count and that column's term.
OrderInputs CellOrder(const OrderInputs &order, const PriceMatrix &matrix, int row, int column);
