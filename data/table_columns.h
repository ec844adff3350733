#pragma once

// What the columns of the price tables hold and which codes their cells use: the one description
// that the calculation, the configuration dialog and the price list check read the cells by.

#include <array>
#include <cstddef>

// Column 0 of every band table (films, digitization, scoring, milling) and of the board price
// tables: the lower limit from which the row applies.
inline constexpr int LimitColumn = 0;

// The 12 columns of the board price tables (CenikJednostranne, CenikOboustranne, the foil tables
// and their purchase twins), which are also the columns of the calculation's price matrix. A price
// is per dm2 of one board, a negative one a fixed price of the whole order, 0 no price.
namespace BoardColumn {
inline constexpr int AreaLimit = LimitColumn; // total area of the order in dm2
inline constexpr int Lacquered = 1; // without mask and print, not machine drilled
inline constexpr int Passivated = 2; // without mask, not machine drilled
inline constexpr int Tinned = 3; // without mask, not machine drilled
inline constexpr int SingleSidedPrint = 4; // surcharge per dm2
inline constexpr int DoubleSidedPrint = 5; // surcharge per dm2
inline constexpr int PassivatedMasked = 6; // not machine drilled
inline constexpr int TinnedMasked = 7; // not machine drilled
inline constexpr int DrilledPassivated = 8; // without mask
inline constexpr int DrilledTinned = 9; // without mask
inline constexpr int DrilledPassivatedMasked = 10;
inline constexpr int DrilledTinnedMasked = 11;
inline constexpr int Count = 12;
} // namespace BoardColumn

// The board column each of the 7 columns of CenikProkovene and NcenikProkovene stands for: a
// plated-through board is always machine drilled and never lacquered.
inline constexpr int PlatedThroughColumnCount = 7;
inline constexpr std::array<int, PlatedThroughColumnCount> PlatedThroughBoardColumns = {
    BoardColumn::AreaLimit, BoardColumn::SingleSidedPrint, BoardColumn::DoubleSidedPrint,
    BoardColumn::DrilledPassivated, BoardColumn::DrilledTinned,
    BoardColumn::DrilledPassivatedMasked, BoardColumn::DrilledTinnedMasked};

// The board column that `column` of a board price table with `columnCount` columns stands for.
constexpr int BoardColumnOf(int columnCount, int column)
{
    return columnCount == PlatedThroughColumnCount
        ? PlatedThroughBoardColumns[static_cast<std::size_t>(column)]
        : column;
}

// Column 0 of the material and term tables: the item as the order window lists it.
inline constexpr int ListNameColumn = 0;

// MaterialyJ, MaterialyO, MaterialyP.
namespace MaterialColumn {
inline constexpr int Name = ListNameColumn;
inline constexpr int Coefficient = 1; // multiplies the board price per piece
inline constexpr int PriceListIndex = 2; // one of the PriceListIndex codes
} // namespace MaterialColumn

// The codes of MaterialColumn::PriceListIndex, as the configuration dialog's legend lists them.
// Only the foil codes select a table: 3 in MaterialyJ, 4 in MaterialyO.
namespace PriceListIndex {
inline constexpr int Jednostranne = 1;
inline constexpr int Oboustranne = 2;
inline constexpr int FolioveJednostranne = 3;
inline constexpr int FolioveOboustranne = 4;
inline constexpr int Prokovene = 5;
inline constexpr int First = Jednostranne;
inline constexpr int Last = Prokovene;
} // namespace PriceListIndex

// ExJ, ExO, ExP (board terms) and ExF (film terms).
namespace TermColumn {
inline constexpr int Name = ListNameColumn; // the last named row is the standard term
inline constexpr int Surcharge = 1; // percent, on the board price (ExF: film and digitization)
inline constexpr int FixedAmount = 2; // ExF only: added to the film price
} // namespace TermColumn
