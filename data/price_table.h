#pragma once

// One table of the price data set: text cells addressed by (column, row), rows 0 to 49 with row 0
// the heading row. Cells hold the data file's raw Windows-1250 bytes; nothing here converts them.

#include <string>
#include <string_view>
#include <vector>

class PriceTable
{
public:
    static constexpr int RowCount = 50;

    PriceTable(std::string_view name, int columnCount);

    const std::string &name() const { return m_name; }
    int columnCount() const { return m_columnCount; }

    // Empty text outside the table: the calculation reads row 50 and relies on it. Inline, since
    // a calculation run reads some 650 cells.
    const std::string &cell(int column, int row) const
    {
        if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount)
            return s_empty;
        return m_cells[static_cast<std::size_t>(column) * RowCount + row];
    }
    // Outside the table nothing is written.
    void setCell(int column, int row, std::string text);
    void clear();

    bool operator==(const PriceTable &other) const = default;

private:
    static const std::string s_empty;

    std::string m_name;
    int m_columnCount;
    std::vector<std::string> m_cells; // column-major, RowCount per column
};
