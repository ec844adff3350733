#include "pricing/price_matrix.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"

#include <algorithm>
#include <optional>

namespace {

const PriceTable &termTable(const OrderInputs &order, const PriceDataSet &prices)
{
    if (order.Prokovena)
        return prices.ExP;
    return order.Oboustranna ? prices.ExO : prices.ExJ;
}

PriceMatrixCell cellOf(const OrderResult &result, Editace::Extended count)
{
    PriceMatrixCell cell;
    // Only a run that ends early leaves the recommended number of masters unwritten.
    cell.possible = result.PocetPredloh.has_value();
    if (cell.possible) {
        cell.total = result.CenaCelkem;
        const Editace::Extended total = Editace::TextToNumber(result.CenaCelkem);
        cell.perPiece = Editace::NumberToText(2, total / count);
    } else {
        cell.reason = NoPriceExplanation(result);
    }
    return cell;
}

} // namespace

OrderInputs CellOrder(const OrderInputs &order, const PriceMatrix &matrix, int row, int column)
{
    OrderInputs cellOrder = order;
    cellOrder.Pocet = matrix.rows[static_cast<std::size_t>(row)].count;
    cellOrder.Termin = matrix.columns[static_cast<std::size_t>(column)].term;
    return cellOrder;
}

PriceMatrix BuildPriceMatrix(const OrderInputs &order, const PriceDataSet &prices)
{
    PriceMatrix matrix;

    const Editace::ExtendedPrecision precision;
    const Editace::Extended typed = Editace::TextToNumber(order.Pocet);
    const bool typedCounts = Editace::IsFinite(typed) && typed > 0;
    for (const int count : StandardCounts) {
        const std::string text = std::to_string(count);
        matrix.rows.push_back(
            {text, text, Editace::Extended(count), typedCounts && typed == count});
    }
    const bool standard = std::any_of(matrix.rows.begin(), matrix.rows.end(),
        [](const PriceMatrixRow &row) { return row.typed; });
    if (typedCounts && !standard) {
        const auto place = std::find_if(matrix.rows.begin(), matrix.rows.end(),
            [typed](const PriceMatrixRow &row) { return row.value > typed; });
        matrix.rows.insert(place, {order.Pocet, TypedNumber(order.Pocet), typed, true});
    }
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        if (matrix.rows[row].typed)
            matrix.typedRow = static_cast<int>(row);
    }

    const std::vector<std::string> terms = FillListFromTable(termTable(order, prices));
    for (std::size_t i = 0; i < terms.size(); ++i) {
        matrix.columns.push_back({{static_cast<int>(i), static_cast<int>(terms.size()), terms[i]},
            Cp1250ToUtf8(terms[i])});
    }
    if (matrix.columns.empty())
        matrix.columns.push_back({order.Termin, "bez termínu"});

    matrix.cells.resize(matrix.rows.size());
    for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
        for (std::size_t column = 0; column < matrix.columns.size(); ++column) {
            const OrderInputs cellOrder =
                CellOrder(order, matrix, static_cast<int>(row), static_cast<int>(column));
            matrix.cells[row].push_back(
                cellOf(Calculate(cellOrder, prices), matrix.rows[row].value));
        }
    }
    return matrix;
}

void FindCheaperCounts(PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices)
{
    matrix.cheaper.clear();
    if (matrix.rows.empty())
        return;
    const Editace::ExtendedPrecision precision;
    const Editace::Extended largest = matrix.rows.back().value;
    // Rows hold positive counts only, so truncation is the floor here.
    const int limit = largest >= CheaperCountSearchLimit
        ? CheaperCountSearchLimit
        : static_cast<int>(Editace::ToInt64(largest));

    struct Run
    {
        bool done = false;
        bool possible = false;
        Editace::Extended total = 0;
        std::string totalText;
    };
    std::vector<std::vector<CheaperCount>> found(matrix.rows.size());
    for (std::size_t column = 0; column < matrix.columns.size(); ++column) {
        // Each whole count is priced at most once per term, and only as far as a row needs it.
        std::vector<Run> runs(static_cast<std::size_t>(limit) + 1);
        OrderInputs countOrder = order;
        countOrder.Termin = matrix.columns[column].term;
        const auto run = [&](int count) -> const Run & {
            Run &slot = runs[static_cast<std::size_t>(count)];
            if (!slot.done) {
                countOrder.Pocet = std::to_string(count);
                const OrderResult result = Calculate(countOrder, prices);
                slot.done = true;
                slot.possible = result.PocetPredloh.has_value();
                slot.totalText = result.CenaCelkem;
                slot.total = Editace::TextToNumber(result.CenaCelkem);
            }
            return slot;
        };

        for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
            const PriceMatrixCell &cell = matrix.cells[row][column];
            if (!cell.possible)
                continue;
            // Compared as shown, to the hundredth.
            const Editace::Extended total = Editace::TextToNumber(cell.total);
            if (matrix.rows[row].value >= limit)
                continue;
            const int first = static_cast<int>(Editace::ToInt64(matrix.rows[row].value)) + 1;
            for (int count = first; count <= limit; ++count) {
                const Run &larger = run(count);
                if (larger.possible && larger.total < total) {
                    const std::string countText = std::to_string(count);
                    found[row].push_back({static_cast<int>(row), static_cast<int>(column),
                        countText, larger.totalText,
                        countText + " ks vyjde levněji než " + matrix.rows[row].shown + " ks"});
                    break;
                }
            }
        }
    }
    for (std::vector<CheaperCount> &rowHints : found) {
        for (CheaperCount &hint : rowHints)
            matrix.cheaper.push_back(std::move(hint));
    }
}
