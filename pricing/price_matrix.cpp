#include "pricing/price_matrix.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/calculation.h"
#include "pricing/dispatch_date.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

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
    cell.possible = result.hasPrice();
    // A count so small that the quotient overflows has no price per piece to show.
    const Editace::Extended perPiece = Editace::TextToNumber(result.CenaCelkem) / count;
    if (cell.possible && Editace::IsFinite(perPiece)) {
        cell.total = result.CenaCelkem;
        cell.piece = result.Cena;
        cell.perPiece = Editace::NumberToText(2, perPiece);
    } else {
        cell.reason = cell.possible ? TinyCountRefusal : NoPriceExplanation(result);
        cell.possible = false;
    }
    return cell;
}

} // namespace

namespace {

// Gives every count a hint names its own row, so that its prices stand in the table beside the
// dearer count's; the hints keep pointing at the rows of the dearer counts.
void addCheaperRows(PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices)
{
    std::set<int> counts;
    for (const CheaperCount &hint : matrix.cheaper)
        counts.insert(std::stoi(hint.count));
    std::vector<int> newRowOf(matrix.rows.size());
    for (const int count : counts) {
        const Editace::Extended value(count);
        const auto place = std::find_if(matrix.rows.begin(), matrix.rows.end(),
            [&value](const PriceMatrixRow &row) { return row.value >= value; });
        if (place != matrix.rows.end() && place->value == value)
            continue;
        const std::string text = std::to_string(count);
        const auto at = static_cast<std::size_t>(place - matrix.rows.begin());
        matrix.rows.insert(place, {text, text, value, false});
        std::vector<PriceMatrixCell> cells;
        for (std::size_t column = 0; column < matrix.columns.size(); ++column) {
            OrderInputs cellOrder = order;
            cellOrder.Pocet = text;
            cellOrder.Termin = matrix.columns[column].term;
            cells.push_back(cellOf(Calculate(cellOrder, prices), value));
        }
        matrix.cells.insert(
            matrix.cells.begin() + static_cast<std::ptrdiff_t>(at), std::move(cells));
        for (CheaperCount &hint : matrix.cheaper) {
            if (hint.row >= static_cast<int>(at))
                ++hint.row;
        }
        if (matrix.typedRow >= static_cast<int>(at))
            ++matrix.typedRow;
    }
}

} // namespace

OrderInputs CellOrder(const OrderInputs &order, const PriceMatrix &matrix, int row, int column)
{
    OrderInputs cellOrder = order;
    cellOrder.Pocet = matrix.rows[static_cast<std::size_t>(row)].count;
    cellOrder.Termin = matrix.columns[static_cast<std::size_t>(column)].term;
    return cellOrder;
}

PriceMatrix BuildPriceMatrix(const OrderInputs &order, const PriceDataSet &prices,
    std::optional<std::chrono::year_month_day> today)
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
        const std::string name = Cp1250ToUtf8(terms[i]);
        matrix.columns.push_back({{static_cast<int>(i), static_cast<int>(terms.size()), terms[i]},
            name, today ? DispatchDate(name, *today) : std::nullopt});
    }
    if (matrix.columns.empty())
        matrix.columns.push_back({order.Termin, "bez termínu", std::nullopt});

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

namespace {

using Editace::Extended;

// The counts from which the price per piece may differ from the count before: where the order's
// total area, scoring length or milling travel (each the count times a quantity per piece) reaches
// a band limit. Between two of them every count pays the same per piece, so the total rises with
// the count and only the first count of a stretch can be cheaper than an earlier one. Each limit
// gives the counts around it, rounded up to whole scoring panels, so no rounding of the limit's
// quotient loses a stretch's first count; extra counts cost a run but change no hint.
class StepCounts
{
public:
    StepCounts(long long step, long long limit) : m_step(step), m_limit(limit) { }

    void addLimits(const PriceTable &table, int column, Extended perPiece)
    {
        if (!Editace::IsFinite(perPiece) || !(perPiece > 0))
            return;
        for (int row = 1; row <= PriceTable::PastLastRow; ++row) {
            const Extended limit = Editace::TextToNumber(table.cell(column, row));
            // A limit of 0 or below never separates two counts.
            if (!Editace::IsFinite(limit) || !(limit > 0))
                continue;
            const Extended pieces = limit / perPiece;
            if (!(pieces <= Extended(m_limit)))
                continue;
            const long long whole = Editace::ToInt64(pieces);
            for (long long count = whole - 1; count <= whole + 2; ++count)
                add(count);
        }
    }

    void addRange(long long first, long long last)
    {
        for (long long count = first; count <= last && count <= m_limit; ++count)
            add(count);
    }

    const std::set<long long> &counts() const { return m_counts; }
    // The same before rounding up to whole panels.
    const std::set<long long> &unrounded() const { return m_unrounded; }

private:
    void add(long long count)
    {
        if (count < 1)
            return;
        if (count <= m_limit)
            m_unrounded.insert(count);
        const long long panels = (count + m_step - 1) / m_step;
        const long long rounded = panels * m_step;
        if (rounded <= m_limit)
            m_counts.insert(rounded);
    }

    long long m_step;
    long long m_limit;
    std::set<long long> m_counts;
    std::set<long long> m_unrounded;
};

// A row with a rate below zero prices the whole order at once: its price is shared out among the
// pieces, so the price per piece changes with every count while the order is in its band.
bool sharedOut(const PriceTable &table, int row)
{
    for (int column = 1; column < table.columnCount(); ++column) {
        if (Editace::TextToNumber(table.cell(column, row)) < 0)
            return true;
    }
    return false;
}

// The band of the board price table for the order's total area, as the calculation finds it.
int boardBand(const PriceTable &table, Extended totalArea)
{
    int band = 1;
    for (int row = 2; row <= PriceTable::PastLastRow; ++row) {
        const Extended limit = Editace::TextToNumber(table.cell(BoardColumn::AreaLimit, row));
        if (totalArea < limit || limit == 0)
            break;
        band = row;
    }
    return band;
}

const std::array<const PriceTable PriceDataSet::*, 5> BoardTables = {
    &PriceDataSet::CenikJednostranne, &PriceDataSet::CenikOboustranne,
    &PriceDataSet::CenikProkovene, &PriceDataSet::CenikFolioveJednostranne,
    &PriceDataSet::CenikFolioveOboustranne};

} // namespace

std::vector<int> CheaperCountCandidates(
    const OrderInputs &order, const PriceDataSet &prices, int limit, bool expressColumn)
{
    const Editace::ExtendedPrecision precision;
    const long long nx = std::max<long long>(1, SpinFieldValue(order.DrazkaX));
    const long long ny = std::max<long long>(1, SpinFieldValue(order.DrazkaY));
    const long long step = order.Drazkovani ? nx * ny : 1;
    StepCounts steps(step, limit);

    const Extended width = Editace::RoundToPadesatniky(Editace::TextToNumber(order.X));
    const Extended height = Editace::RoundToPadesatniky(Editace::TextToNumber(order.Y));
    const Extended area = width * height / 100;
    if (!Editace::IsFinite(area) || !(area > 0)) {
        steps.addRange(1, limit);
    } else {
        for (const auto table : BoardTables)
            steps.addLimits(prices.*table, BoardColumn::AreaLimit, area);
        // Between two of these counts each table keeps its band; where a band prices the whole
        // order at once, every count of the stretch is a step.
        std::vector<long long> starts = {1};
        starts.insert(starts.end(), steps.unrounded().begin(), steps.unrounded().end());
        starts.push_back(static_cast<long long>(limit) + 1);
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            const Extended totalArea = Extended(starts[i]) * area;
            for (const auto table : BoardTables) {
                if (sharedOut(prices.*table, boardBand(prices.*table, totalArea))) {
                    steps.addRange(starts[i], starts[i + 1] - 1);
                    break;
                }
            }
        }
        // An express lacquered order of at most 1 dm2 pays for a whole dm2, shared out as well.
        const bool wholeDm2 = expressColumn && order.Lakovani && order.BezMasky && order.BezPotisku
            && !order.StrojneVrtana;
        if (wholeDm2) {
            const Extended pieces = Extended(1) / area;
            steps.addRange(1, pieces < Extended(limit) ? Editace::ToInt64(pieces) + 2 : limit);
        }
    }

    if (order.Drazkovani) {
        const Extended x = Editace::TextToNumber(order.X);
        const Extended y = Editace::TextToNumber(order.Y);
        const Extended panelLength = Extended(2 * (nx + ny + 2))
            + Extended(nx + 1) * (Extended(ny) * y) + Extended(ny + 1) * (Extended(nx) * x);
        // Metres of scoring per piece.
        steps.addLimits(prices.CenikDrazkovani, 0, panelLength / Extended(nx * ny) / 100);
    }
    if (order.Frezovani) {
        for (const std::string *travel : {&order.FR1, &order.FR2, &order.FR3})
            steps.addLimits(prices.CenikFrezovani, 0, Editace::TextToNumber(*travel) / 100);
    }
    return {steps.counts().begin(), steps.counts().end()};
}

void FindCheaperCounts(PriceMatrix &matrix, const OrderInputs &order, const PriceDataSet &prices)
{
    matrix.cheaper.clear();
    if (matrix.rows.empty())
        return;
    const Editace::ExtendedPrecision precision;
    const Extended largest = matrix.rows.back().value;
    // Rows hold positive counts only, so truncation is the floor here.
    const int limit = largest >= CheaperCountSearchLimit
        ? CheaperCountSearchLimit
        : static_cast<int>(Editace::ToInt64(largest));

    struct Run
    {
        bool possible = false;
        Extended total = 0;
        Extended piece = 0; // the board's price per piece with VAT
        std::string totalText;
    };
    std::vector<std::vector<CheaperCount>> found(matrix.rows.size());
    for (std::size_t column = 0; column < matrix.columns.size(); ++column) {
        OrderInputs countOrder = order;
        countOrder.Termin = matrix.columns[column].term;
        std::map<long long, Run> runs;
        const auto run = [&](long long count) -> const Run & {
            const auto [slot, added] = runs.try_emplace(count);
            if (added) {
                countOrder.Pocet = std::to_string(count);
                const OrderResult result = Calculate(countOrder, prices);
                Run &priced = slot->second;
                priced.possible = result.hasPrice();
                priced.totalText = result.CenaCelkem;
                priced.total = Editace::TextToNumber(result.CenaCelkem);
                priced.piece = Editace::TextToNumber(result.Cena);
            }
            return slot->second;
        };
        const bool express = countOrder.Termin.index != countOrder.Termin.count - 1;
        const std::vector<int> candidates = CheaperCountCandidates(order, prices, limit, express);

        for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
            const PriceMatrixCell &cell = matrix.cells[row][column];
            if (!cell.possible || matrix.rows[row].value >= limit)
                continue;
            // Compared as shown, to the hundredth.
            const Extended total = Editace::TextToNumber(cell.total);
            const int first = static_cast<int>(Editace::ToInt64(matrix.rows[row].value)) + 1;
            const auto hint = [&](int count, const Run &larger) {
                const std::string countText = std::to_string(count);
                found[row].push_back(
                    {static_cast<int>(row), static_cast<int>(column), countText, larger.totalText,
                        countText + " ks vyjde levněji než " + matrix.rows[row].shown + " ks"});
            };
            // A price per piece below zero makes the total fall with the count: every count is
            // then tried, as where the price per piece changes with every count.
            bool exhaustive = Editace::TextToNumber(cell.piece) < 0;
            if (!exhaustive) {
                for (const int count : candidates) {
                    if (count < first)
                        continue;
                    const Run &larger = run(count);
                    if (larger.possible && larger.piece < 0) {
                        exhaustive = true;
                        break;
                    }
                    if (larger.possible && larger.total < total) {
                        hint(count, larger);
                        break;
                    }
                }
            }
            if (exhaustive) {
                for (int count = first; count <= limit; ++count) {
                    const Run &larger = run(count);
                    if (larger.possible && larger.total < total) {
                        hint(count, larger);
                        break;
                    }
                }
            }
        }
    }
    for (std::vector<CheaperCount> &rowHints : found) {
        for (CheaperCount &hint : rowHints)
            matrix.cheaper.push_back(std::move(hint));
    }
    addCheaperRows(matrix, order, prices);
}
