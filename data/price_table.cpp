/*
 * Creates a table with all cells empty and stores text in one flat vector, column after column.
 */
#include "data/price_table.h"

#include <utility>

PriceTable::PriceTable(std::string_view name, int columnCount, HeadingRow headingRow)
    : m_name(name), m_columnCount(columnCount), m_headingRow(headingRow),
      m_cells(static_cast<std::size_t>(columnCount) * RowCount)
{
}

const std::string PriceTable::s_empty;

void PriceTable::setCell(int column, int row, std::string text)
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount)
        return;
    // With 50 rows per column, column 2, row 3 lands at 103.
    m_cells[static_cast<std::size_t>(column) * RowCount + row] = std::move(text);
}
