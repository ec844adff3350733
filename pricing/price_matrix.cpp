#include "pricing/price_matrix.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "data/table_columns.h"
#include "pricing/calculation.h"
#include "pricing/dispatch_date.h"
#include "pricing/lists.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"

#include <algorithm>
#include <array>
#include <functional>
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
        for (int row = 1; row <= PriceTable::PastLastRow; ++row)
            addLimit(Editace::TextToNumber(table.cell(column, row)), perPiece);
    }

    void addLimit(Extended limit, Extended perPiece)
    {
        // A limit of 0 or below never separates two counts.
        if (!Editace::IsFinite(limit) || !(limit > 0))
            return;
        const Extended pieces = limit / perPiece;
        if (!(pieces <= Extended(m_limit)))
            return;
        const long long whole = Editace::ToInt64(pieces);
        for (long long count = whole - 1; count <= whole + 2; ++count)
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

CheaperCountSteps CheaperCountCandidates(
    const OrderInputs &order, const PriceDataSet &prices, int limit, bool expressColumn)
{
    const Editace::ExtendedPrecision precision;
    const long long nx = std::max<long long>(1, SpinFieldValue(order.DrazkaX));
    const long long ny = std::max<long long>(1, SpinFieldValue(order.DrazkaY));
    CheaperCountSteps found;
    found.step = order.Drazkovani ? static_cast<int>(std::min<long long>(nx * ny, limit + 1LL)) : 1;
    StepCounts steps(found.step, limit);

    const Extended width = Editace::RoundToPadesatniky(Editace::TextToNumber(order.X));
    const Extended height = Editace::RoundToPadesatniky(Editace::TextToNumber(order.Y));
    const Extended area = width * height / 100;
    const bool hasArea = Editace::IsFinite(area) && area > 0;
    // An express lacquered order of at most 1 dm2 pays for a whole dm2, shared out as well.
    const bool wholeDm2 = hasArea && expressColumn && order.Lakovani && order.BezMasky
        && order.BezPotisku && !order.StrojneVrtana;
    if (hasArea) {
        for (const auto table : BoardTables)
            steps.addLimits(prices.*table, BoardColumn::AreaLimit, area);
        if (wholeDm2)
            steps.addLimit(Extended(1), area);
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
    found.starts.assign(steps.counts().begin(), steps.counts().end());

    // Without an area every board costs nothing, whatever the count.
    if (!hasArea) {
        found.sharedOut.push_back({1, limit, true});
        return found;
    }
    // Between two of the unrounded counts every band stays; where a band prices the whole order
    // at once, the price per piece may change with every count of the stretch.
    std::vector<long long> starts = {1};
    starts.insert(starts.end(), steps.unrounded().begin(), steps.unrounded().end());
    starts.push_back(static_cast<long long>(limit) + 1);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (starts[i] == starts[i + 1])
            continue;
        const Extended totalArea = Extended(starts[i]) * area;
        bool shared = wholeDm2 && totalArea <= 1;
        for (const auto table : BoardTables) {
            if (!shared && sharedOut(prices.*table, boardBand(prices.*table, totalArea)))
                shared = true;
        }
        if (!shared)
            continue;
        const int first = static_cast<int>(starts[i]);
        const int last = static_cast<int>(starts[i + 1] - 1);
        found.sharedOut.push_back({first, last, true});
    }
    return found;
}

namespace {

// Within a stretch that shares out a fixed price, the board's price per piece falls as the count
// grows, as long as nothing after the sharing out turns it round: no material coefficient and no
// term surcharge below zero (which would make a larger share a smaller price).
bool piecePriceFallsWithCount(const PriceDataSet &prices)
{
    for (const PriceTable *materials :
        {&prices.MaterialyJ, &prices.MaterialyO, &prices.MaterialyP}) {
        for (int row = 1; row <= PriceTable::PastLastRow; ++row) {
            const Extended coefficient =
                Editace::TextToNumber(materials->cell(MaterialColumn::Coefficient, row));
            if (!(coefficient >= 0))
                return false;
        }
    }
    for (const PriceTable *terms : {&prices.ExJ, &prices.ExO, &prices.ExP}) {
        for (int row = 1; row <= PriceTable::PastLastRow; ++row) {
            const Extended percent = Editace::TextToNumber(terms->cell(TermColumn::Surcharge, row));
            if (!(percent >= -100))
                return false;
        }
    }
    return true;
}

} // namespace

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
    const bool falls = piecePriceFallsWithCount(prices);
    // Rounded to the hundredth or coarser, a shown figure is the figure itself; otherwise it may
    // be off by half a hundredth.
    const auto exact = [](const RoundingSetting &rounding) { return rounding.index() >= 0; };
    const bool pieceExact = exact(prices.ZaokrDesky);
    const bool totalExact =
        pieceExact && exact(prices.ZaokrTech) && exact(prices.ZaokrDig) && exact(prices.ZaokrFilmu);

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
        const CheaperCountSteps steps = CheaperCountCandidates(order, prices, limit, express);
        const long long step = steps.step;

        for (std::size_t row = 0; row < matrix.rows.size(); ++row) {
            const PriceMatrixCell &cell = matrix.cells[row][column];
            if (!cell.possible || matrix.rows[row].value >= limit)
                continue;
            // Compared as shown, to the hundredth.
            const Extended total = Editace::TextToNumber(cell.total);
            const int first = static_cast<int>(Editace::ToInt64(matrix.rows[row].value)) + 1;
            // A price per piece below zero makes the total fall with the count: every count is
            // then tried, as where the price per piece changes with every count.
            bool exhaustive = Editace::TextToNumber(cell.piece) < 0;
            const auto cheaper = [&](long long count) {
                const Run &larger = run(count);
                if (larger.possible && larger.piece < 0)
                    exhaustive = true;
                return larger.possible && larger.total < total;
            };

            // The total is the count times the price per piece plus what the whole order pays
            // once. Where the price per piece only falls, every count from `low` to the one
            // priced pays at least `low` times that one's price per piece plus the same once:
            // when even that is not below the row's total, none of them is. The margin covers
            // the shown figures' rounding.
            const auto ruledOut = [&](long long low, long long high) {
                const Run &priced = run(high);
                if (priced.possible && priced.piece < 0)
                    exhaustive = true;
                if (!priced.possible || exhaustive)
                    return false;
                // A board that costs nothing leaves every count before paying at least the same
                // total, however large, and a shown total never falls as the total grows.
                if (pieceExact && priced.piece == 0)
                    return priced.total >= total;
                const Extended once = priced.total - Extended(high - low) * priced.piece;
                // What the shown figures may be off by: the number type's precision, and half a
                // hundredth where a figure is not rounded.
                const Extended error =
                    (Editace::Abs(priced.total) + Extended(high - low) * priced.piece)
                        / Extended(1000000000000000LL)
                    + (pieceExact ? Extended(0) : Extended(high - low) / Extended(200))
                    + (totalExact ? Extended(0) : Extended(1) / Extended(200));
                // Shown totals are whole hundredths: one less than the row's by any amount is
                // less by a whole hundredth.
                return once - error >= total - Extended(4) / Extended(1000);
            };
            // The smallest cheaper count among the panels from `low` to `high`, in a stretch
            // halved the same way for every row, so that the rows share the counts priced.
            std::function<long long(long long, long long, long long, long long)> search;
            search = [&](long long nodeLow, long long nodeHigh, long long low,
                         long long high) -> long long {
                if (nodeHigh < low || nodeLow > high || exhaustive)
                    return 0;
                if (nodeHigh <= high && ruledOut(std::max(nodeLow, low) * step, nodeHigh * step))
                    return 0;
                if (nodeLow == nodeHigh)
                    return cheaper(nodeHigh * step) && !exhaustive ? nodeHigh * step : 0;
                const long long middle = nodeLow + (nodeHigh - nodeLow) / 2;
                const long long left = search(nodeLow, middle, low, high);
                return left != 0 ? left : search(middle + 1, nodeHigh, low, high);
            };

            long long hit = 0;
            if (!exhaustive) {
                for (const int count : steps.starts) {
                    if (count < first)
                        continue;
                    if (cheaper(count) || exhaustive) {
                        hit = exhaustive ? 0 : count;
                        break;
                    }
                }
            }
            // A shared-out stretch before that count may hold a smaller one.
            for (const CheaperCountSteps::Stretch &stretch : steps.sharedOut) {
                if (exhaustive)
                    break;
                const long long stretchLow = (stretch.first + step - 1) / step;
                const long long stretchHigh = stretch.last / step;
                const long long low = (std::max(stretch.first, first) + step - 1) / step;
                long long high = stretchHigh;
                if (hit != 0)
                    high = std::min(high, (hit - 1) / step);
                if (low > high)
                    continue;
                long long inStretch = 0;
                if (falls && stretch.falling) {
                    inStretch = search(stretchLow, stretchHigh, low, high);
                } else {
                    for (long long panel = low; panel <= high && !exhaustive; ++panel) {
                        if (cheaper(panel * step)) {
                            inStretch = panel * step;
                            break;
                        }
                    }
                }
                if (inStretch != 0 && !exhaustive) {
                    hit = inStretch;
                    break;
                }
            }
            if (exhaustive) {
                hit = 0;
                for (int count = first; count <= limit; ++count) {
                    const Run &larger = run(count);
                    if (larger.possible && larger.total < total) {
                        hit = count;
                        break;
                    }
                }
            }
            if (hit != 0) {
                const std::string countText = std::to_string(hit);
                found[row].push_back(
                    {static_cast<int>(row), static_cast<int>(column), countText, run(hit).totalText,
                        countText + " ks vyjde levněji než " + matrix.rows[row].shown + " ks"});
            }
        }
    }
    for (std::vector<CheaperCount> &rowHints : found) {
        for (CheaperCount &hint : rowHints)
            matrix.cheaper.push_back(std::move(hint));
    }
    addCheaperRows(matrix, order, prices);
}
