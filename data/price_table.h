#pragma once

// One table of the price data set: text cells addressed by (column, row), rows 0 to 49 with row 0
// the heading row, which only one table fills with data. Cells hold the data file's raw
// Windows-1250 bytes; nothing here converts them. What the columns hold: data/table_columns.h.

#include <string>
#include <string_view>
#include <vector>

class PriceTable
{
public:
    static constexpr int RowCount = 50;
    static constexpr int LastRow = RowCount - 1;
    // The scans of the calculation run up to this row, one past the last: it reads empty, so its
    // limit is 0 and it is never taken.
    static constexpr int PastLastRow = RowCount;

    // Whether row 0 is only the grid's heading, or holds data that the data file stores.
    enum class HeadingRow { Heading, HoldsData };

    PriceTable(std::string_view name, int columnCount, HeadingRow headingRow = HeadingRow::Heading);

    const std::string &name() const { return m_name; }
    int columnCount() const { return m_columnCount; }
    // The first row that the data file and the readable price list hold: 1, or 0 where the heading
    // row holds data.
    int firstDataRow() const { return m_headingRow == HeadingRow::HoldsData ? 0 : 1; }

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

    bool operator==(const PriceTable &other) const = default;

private:
    static const std::string s_empty;

    std::string m_name;
    int m_columnCount;
    HeadingRow m_headingRow;
    std::vector<std::string> m_cells; // column-major, RowCount per column
};
