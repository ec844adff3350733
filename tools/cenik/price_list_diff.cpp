/*
 * Compares two price lists and shows what the differences do to concrete orders. ComparePriceLists
 * yields the changed cells, rows and settings; CompareOrders reads each order line against both
 * lists, prices it with both and keeps those whose total differs, with the calculation steps
 * behind the difference. DiffText and DiffJson turn these two results into output and compute no
 * prices themselves. Named lists and calculation steps share one alignment routine, so an inserted
 * row or step does not make everything after it look changed. Cell texts are compared as raw
 * CP1250 bytes and become UTF-8 only when a change is recorded.
 */
#include "tools/cenik/price_list_diff.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "data/price_list_names.h"
#include "order_io/json_string.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/calculation_trace.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"
#include "tools/common/tool_output.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Editace::Extended;

// Places as the editor shows them, its tabs and frames parted by "›".
constexpr std::string_view PlaceSeparator = " › ";

// Serves both the change records and EditorPlace, so a table is called the same wherever it is
// mentioned.
std::string placeText(const TablePlace &place)
{
    return TablePlaceText(place.table, PlaceSeparator);
}

std::string settingPlace(const SettingPlace &setting)
{
    return std::string(SettingsTab) + std::string(PlaceSeparator) + std::string(setting.caption);
}

std::string quoted(const std::string &utf8)
{
    return "„" + utf8 + "“";
}

// Comparisons must use the raw bytes and call this only for the text to be displayed, since the
// tables hold CP1250 while the output is UTF-8.
std::string shown(const std::string &bytes)
{
    return Cp1250ToUtf8(bytes);
}

// An empty row is one without text in any column; a row that lacks only its name still counts as
// filled.
bool rowIsEmpty(const PriceTable &table, int row)
{
    for (int column = 0; column < table.columnCount(); ++column)
        if (!table.cell(column, row).empty())
            return false;
    return true;
}

// Names a cell of a table compared row by row, where `row` means the same row in both tables. Rows
// of named lists may have moved, so compareCells builds their place itself.
std::string cellPlace(const TablePlace &place, const PriceTable &oldTable,
    const PriceTable &newTable, int column, int row)
{
    std::string words = placeText(place);
    if (place.rows == TablePlace::Rows::Counts) {
        // The heading row holds the area limits of one motif, the first column the piece counts.
        if (row == 0 && column == 0)
            return words + ", roh záhlaví";
        if (row == 0)
            return words + ", sloupec " + std::to_string(column) + ", mez plochy motivu (dm²)";
        if (column == 0)
            return words + ", řádek " + std::to_string(row) + ", mez počtu kusů";
        // Both limits are worded from the new table, so a band whose limit was edited goes by its
        // new limit.
        return words + ", " + RowWords(newTable, row) + ", " + ColumnWords(newTable, column);
    }
    // A changed first cell would name the row by either text; the number alone is plain.
    const bool firstChanged = oldTable.cell(0, row) != newTable.cell(0, row);
    words += ", " + (firstChanged ? "řádek " + std::to_string(row) : RowWords(newTable, row));
    return words + ", " + ColumnWords(newTable, column);
}

// Adds one change for each column whose text differs between `oldRow` of the old table and
// `newRow` of the new one. The rows differ when a named list has shifted; the change then carries
// the new row number. The new table's column count governs both tables.
void compareCells(std::vector<PriceListChange> &changes, const TablePlace &place,
    const PriceTable &oldTable, const PriceTable &newTable, int oldRow, int newRow)
{
    for (int column = 0; column < newTable.columnCount(); ++column) {
        const std::string &before = oldTable.cell(column, oldRow);
        const std::string &after = newTable.cell(column, newRow);
        if (before == after)
            continue;
        PriceListChange change;
        change.kind = PriceListChange::Kind::Cell;
        change.name = newTable.name();
        change.row = newRow;
        change.column = column;
        // A named list needs two row numbers to tell whether the first cell changed, which
        // cellPlace cannot do with its single row. If the name or the first cell changed, the row
        // is given by number, because either text would fit only one of the lists.
        if (place.rows == TablePlace::Rows::Named) {
            std::string at = placeText(place);
            at += ", ";
            at += column == ListNameColumn || oldTable.cell(0, oldRow) != newTable.cell(0, newRow)
                ? "řádek " + std::to_string(newRow)
                : RowWords(newTable, newRow);
            change.place = at + ", " + ColumnWords(newTable, column);
        } else {
            change.place = cellPlace(place, oldTable, newTable, column, newRow);
        }
        change.oldText = shown(before);
        change.newText = shown(after);
        changes.push_back(std::move(change));
    }
}

// Joins the cells with "; " up to the last filled one. Gaps inside the row stay visible and
// trailing empty cells are dropped: "A", "", "5", "" gives "A; ; 5". An empty row leaves `last` at
// -1 and gives an empty text.
std::string rowText(const PriceTable &table, int row)
{
    int last = -1;
    for (int column = 0; column < table.columnCount(); ++column)
        if (!table.cell(column, row).empty())
            last = column;
    std::string text;
    for (int column = 0; column <= last; ++column) {
        if (column > 0)
            text += "; ";
        text += shown(table.cell(column, row));
    }
    return text;
}

// `table` must be the list that holds the row: the old one for a removed row, the new one for an
// added row. The row number and its wording therefore refer to that list, and only the matching
// one of oldText and newText is filled.
PriceListChange rowChange(
    PriceListChange::Kind kind, const TablePlace &place, const PriceTable &table, int row)
{
    PriceListChange change;
    change.kind = kind;
    change.name = table.name();
    change.row = row;
    change.place = placeText(place) + ", " + RowWords(table, row);
    (kind == PriceListChange::Kind::RowAdded ? change.newText : change.oldText) =
        rowText(table, row);
    return change;
}

// One place of an alignment of two sequences: an item kept in both, or one that only one has.
struct Aligned
{
    // Indices into the two sequences given to `align`, not table rows. At least one is set: both
    // for a kept item, only `before` for a removed one, only `after` for an added one.
    std::optional<std::size_t> before;
    std::optional<std::size_t> after;
};

// Two sequences of `n` and `m` items aligned by a longest common subsequence of the pairs that
// `same(i, j)` accepts, in order; where the subsequence leaves a choice, what only the first
// sequence has comes first.
template <typename Same> std::vector<Aligned> align(std::size_t n, std::size_t m, Same same)
{
    // common[i][j] is the length of the longest common subsequence of the items from i and from j
    // onward. The extra row and column stay 0, so reading i + 1 and j + 1 needs no bounds test.
    // Time and memory grow with n times m.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, since each entry needs its neighbours at i + 1 and j + 1. The decrement
    // inside the condition lets the unsigned index stop after 0 without wrapping into the loop
    // body.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = same(i, j) ? common[i + 1][j + 1] + 1
                                      : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<Aligned> aligned;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks forward through the table and takes every item of both sequences exactly once. For A B
    // C against A C it pairs A, then finds common[2][1] = 1 against common[1][2] = 0 and so
    // reports B as only in the first, then pairs C.
    while (i < n || j < m) {
        // The bounds come first because `same` indexes into both sequences and must not be called
        // past either end.
        if (i < n && j < m && same(i, j) && common[i][j] == common[i + 1][j + 1] + 1)
            aligned.push_back({i++, j++});
        else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1]))
            aligned.push_back({i++, std::nullopt});
        else
            aligned.push_back({std::nullopt, j++});
    }
    return aligned;
}

// The lists of materials and terms: rows kept in both are found by their names (a longest common
// subsequence), rows between two kept ones are paired in order as edited rows, and what is left
// over was removed or added.
void compareNamedRows(std::vector<PriceListChange> &changes, const TablePlace &place,
    const PriceTable &oldTable, const PriceTable &newTable)
{
    // Collects the table row numbers of the filled rows, leaving out row 0. As empty rows are
    // dropped before the alignment, a blank row inserted or deleted between entries is not
    // reported as a change.
    const auto rowsOf = [](const PriceTable &table) {
        std::vector<int> rows;
        for (int row = 1; row < PriceTable::RowCount; ++row)
            if (!rowIsEmpty(table, row))
                rows.push_back(row);
        return rows;
    };
    const std::vector<int> before = rowsOf(oldTable);
    const std::vector<int> after = rowsOf(newTable);
    // The arguments are positions in `before` and `after`, which have to be translated to table
    // rows. Names must match byte for byte; a renamed entry therefore counts as one removed and
    // one added until `flush` pairs them.
    const auto sameName = [&](std::size_t i, std::size_t j) {
        return oldTable.cell(ListNameColumn, before[i]) == newTable.cell(ListNameColumn, after[j]);
    };

    std::vector<int> removed;
    std::vector<int> added;
    // Settles the unmatched rows gathered since the last kept one. With rows 3 and 4 removed and
    // row 3 added, old row 3 is compared with new row 3 cell by cell and row 4 is reported as
    // removed. The lists are cleared at the end so that no row is reported twice.
    const auto flush = [&] {
        const std::size_t paired = std::min(removed.size(), added.size());
        for (std::size_t k = 0; k < paired; ++k)
            compareCells(changes, place, oldTable, newTable, removed[k], added[k]);
        for (std::size_t k = paired; k < removed.size(); ++k)
            changes.push_back(
                rowChange(PriceListChange::Kind::RowRemoved, place, oldTable, removed[k]));
        for (std::size_t k = paired; k < added.size(); ++k)
            changes.push_back(
                rowChange(PriceListChange::Kind::RowAdded, place, newTable, added[k]));
        removed.clear();
        added.clear();
    };
    // An entry moved past another is not recognised as a move: A B turned into B A keeps B and
    // reports A as removed and then as added, because the kept row B separates the two.
    for (const Aligned &item : align(before.size(), after.size(), sameName)) {
        if (item.before && item.after) {
            // The rows waiting from before this kept row must be settled first. Otherwise they
            // could be paired with rows that come after it, and the changes would leave the order
            // of the list.
            flush();
            compareCells(
                changes, place, oldTable, newTable, before[*item.before], after[*item.after]);
        } else if (item.before) {
            removed.push_back(before[*item.before]);
        } else {
            added.push_back(after[*item.after]);
        }
    }
    // Settles the rows after the last kept one, or all of them when no name matched.
    flush();
}

// A negative index means that nothing is selected. Any other index must lie within RoundingLabels,
// as it is used directly to pick the label.
std::string roundingText(const RoundingSetting &setting)
{
    return setting.index() < 0
        ? "(nic)"
        : std::string(RoundingLabels[static_cast<std::size_t>(setting.index())]);
}

// The order in a few words, as the window's controls say it.
std::string describe(const OrderInputs &order)
{
    std::string words = BoardWords(order) + " " + SizeWords(order) + ", " + CountWords(order);
    // A negative index means that no entry is chosen, so the material, and likewise the term
    // below, is left out of the description.
    if (order.Material.index >= 0)
        words += ", " + Cp1250ToUtf8(order.Material.text);
    if (order.Termin.index >= 0)
        words += ", " + Cp1250ToUtf8(order.Termin.text);
    // One finish is named for every order: Pasivace is tested before Cinovani, and lacquer is what
    // remains when neither is set.
    words += order.Pasivace ? ", pasivovaná" : order.Cinovani ? ", cínovaná" : ", lakovaná";
    if (order.Smaskou)
        words += ", s maskou";
    if (order.JednostranyPotisk)
        words += ", jednostranný potisk";
    if (order.OboustrannyPotisk)
        words += ", oboustranný potisk";
    if (order.RucneVrtana)
        words += ", ručně vrtaná (" + TypedNumber(order.RucneVrtanaOtvoru) + " otvorů)";
    if (order.StrojneVrtana)
        words += ", strojně vrtaná";
    // Compared as normalised text, and a single motif goes unmentioned as the ordinary case.
    if (TypedNumber(order.PocetMotivu) != "1")
        words += ", " + TypedNumber(order.PocetMotivu) + " motivů";
    // The first flag that is set decides, and paper is the wording when none of the four is.
    words += order.NaPauzaku ? ", předloha na pauzáku"
        : order.NaFilmu      ? ", předloha na filmu"
        : order.Eagle        ? ", předloha EAGLE"
        : order.Jiny         ? ", předloha v jiném formátu"
                             : ", předloha na papíře";
    if (order.Frezovani)
        words += ", frézování";
    if (order.Drazkovani)
        words += ", drážkování " + order.DrazkaX + " × " + order.DrazkaY;
    if (order.DigitalizaceVrtacky)
        words += ", digitalizace vrtacích dat";
    if (order.DigitalizaceVse)
        words += ", digitalizace celé desky";
    return words;
}

// Steps stand for the same work where they feed the same figure in the same way from the same
// place of the price list; the row may differ, since another band is the same work on other
// figures.
bool sameWork(const CalculationStep &a, const CalculationStep &b)
{
    return a.field == b.field && a.op == b.op && a.chain == b.chain && a.table == b.table
        && a.column == b.column;
}

// The steps of the two runs aligned by their work (a longest common subsequence); of the aligned
// ones those whose value, cell or text changed, and those only one run took.
std::vector<StepChange> changedSteps(const CalculationTrace &before, const CalculationTrace &after)
{
    // Translates positions of the alignment into steps of the two traces. Matching ignores row,
    // value and text, so that a step with changed figures is still paired and can be shown as old
    // against new.
    const auto sameStep = [&](std::size_t i, std::size_t j) {
        return sameWork(before[i], after[j]);
    };
    std::vector<StepChange> changes;
    for (const Aligned &item : align(before.size(), after.size(), sameStep)) {
        if (item.before && item.after) {
            const CalculationStep &a = before[*item.before];
            const CalculationStep &b = after[*item.after];
            // The row is tested here because sameWork leaves it out: a step that moved to another
            // band is reported even if the value it read and the result stayed the same.
            if (a.after != b.after || a.read != b.read || a.row != b.row || a.text != b.text)
                changes.push_back({b.field, a.text, b.text, a.after, b.after});
        } else if (item.before) {
            // A step of one run only leaves the text and value of the other side empty. DiffText
            // and DiffJson recognise added and dropped steps by these empty strings.
            const CalculationStep &a = before[*item.before];
            changes.push_back({a.field, a.text, {}, a.after, {}});
        } else {
            const CalculationStep &b = after[*item.after];
            changes.push_back({b.field, {}, b.text, {}, b.after});
        }
    }
    return changes;
}

// Fills exactly one side of the result in meaning: a total with an empty problem, or no total with
// the explanation. The other functions decide by whether `total` is set, not by the problem text.
PricedOrder price(const OrderInputs &order, const PriceDataSet &prices)
{
    const OrderResult result = Calculate(order, prices);
    if (result.noPriceReason != OrderResult::NoPriceReason::None)
        return {std::nullopt, NoPriceExplanation(result)};
    return {result.CenaCelkem, {}};
}

std::string priceWords(const PricedOrder &priced)
{
    return priced.total ? CzechNumber(*priced.total) + " Kč" : "nelze (" + priced.problem + ")";
}

// Meant for an order whose totals differ, so at most one of them is missing, and that case is
// tested first. Without a percentage, which happens when the old total is 0, only a plain word for
// a change is possible.
std::string changeWords(const OrderEffect &effect)
{
    if (!effect.before.total)
        return "nově lze";
    if (!effect.after.total)
        return "nově nelze";
    if (!effect.percent)
        return "změna";
    return CzechPercentChange(*effect.percent);
}

std::string jsonText(const std::string &text)
{
    return JsonString(text);
}

// A missing value becomes the bare JSON null, which a reader can tell from the quoted text "null"
// and from an empty string.
std::string jsonOptional(const std::optional<std::string> &text)
{
    return text ? JsonString(*text) : "null";
}

std::string jsonProblem(const PricedOrder &priced)
{
    return priced.total ? "null" : JsonString(priced.problem);
}

} // namespace

// Changes come in the order of TablePlaces and then SettingPlaces. Both data sets must know every
// table and setting listed there, because the found pointers are dereferenced without a test.
std::vector<PriceListChange> ComparePriceLists(
    const PriceDataSet &oldPrices, const PriceDataSet &newPrices)
{
    std::vector<PriceListChange> changes;
    for (const TablePlace &place : TablePlaces) {
        const PriceTable &oldTable = *oldPrices.findTable(place.table);
        const PriceTable &newTable = *newPrices.findTable(place.table);
        if (place.rows == TablePlace::Rows::Named) {
            compareNamedRows(changes, place, oldTable, newTable);
            continue;
        }
        // In the other tables the row position carries the meaning, so row is compared with the
        // same row and an inserted line shows up as edits in the rows below it.
        for (int row = newTable.firstDataRow(); row < PriceTable::RowCount; ++row)
            compareCells(changes, place, oldTable, newTable, row, row);
    }
    for (const SettingPlace &setting : SettingPlaces) {
        PriceListChange change;
        change.kind = PriceListChange::Kind::Setting;
        change.name = setting.name;
        change.place = settingPlace(setting);
        // A setting is either a text or a rounding choice, and the lookup in the old list decides
        // which. The new list is then asked for the same kind, so a name must denote the same kind
        // in both.
        if (const std::string *oldText = oldPrices.findText(setting.name)) {
            const std::string &newText = *newPrices.findText(setting.name);
            if (*oldText == newText)
                continue;
            change.oldText = shown(*oldText);
            change.newText = shown(newText);
        } else {
            const RoundingSetting &before = *oldPrices.findRounding(setting.name);
            const RoundingSetting &after = *newPrices.findRounding(setting.name);
            if (before == after)
                continue;
            change.oldText = roundingText(before);
            change.newText = roundingText(after);
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

// Returns the orders whose total differs, the most serious first, and counts those compared and
// skipped. With `skipUnreadable` an order that neither list can read is only counted; without it,
// such an order ends the comparison with an error.
OrderComparison CompareOrders(const std::vector<std::string> &orderLines,
    const PriceDataSet &oldPrices, const PriceDataSet &newPrices, bool skipUnreadable)
{
    // Held in a named variable so that it lives until the function returns, covering both
    // calculations, the traces, the percentages and the sort.
    const Editace::ExtendedPrecision precision;
    OrderComparison comparison;
    for (std::size_t index = 0; index < orderLines.size(); ++index) {
        std::string_view line = orderLines[index];
        // A byte order mark can stand only at the start of the input. Left in place it would be
        // read as part of the first order.
        if (index == 0 && line.starts_with(ByteOrderMark))
            line.remove_prefix(ByteOrderMark.size());
        // Blank lines are neither compared nor skipped in the counts, but they still advance
        // `index`, so the reported numbers remain those of the input lines.
        if (IsBlankLine(line))
            continue;
        // The line is read once per price list, since an order may be readable with one list and
        // not with the other. Such an order goes on and appears as newly possible or impossible.
        const OrderFromLine before = ReadOrderLine(line, oldPrices);
        const OrderFromLine after = ReadOrderLine(line, newPrices);
        if (!before.order && !after.order && skipUnreadable) {
            ++comparison.skipped;
            continue;
        }
        ++comparison.compared;
        if (!before.order && !after.order) {
            // The changes found so far are dropped, so that a caller does not get a partial result
            // beside the error. The message comes from reading with the old list.
            comparison.error = "řádek " + std::to_string(index + 1) + ": " + before.error;
            comparison.changed.clear();
            return comparison;
        }
        OrderEffect effect;
        effect.number = index + 1;
        effect.line = std::string(line);
        // At least one reading succeeded at this point, so the dereference is valid; the old one
        // is preferred when both did.
        effect.description = describe(before.order ? *before.order : *after.order);
        effect.before = before.order ? price(*before.order, oldPrices)
                                     : PricedOrder{std::nullopt, before.error};
        effect.after =
            after.order ? price(*after.order, newPrices) : PricedOrder{std::nullopt, after.error};
        // Totals are compared as optional texts. A total against none counts as a change, while
        // two orders without a price are equal here even if their reasons differ.
        if (effect.before.total == effect.after.total)
            continue;
        // Steps can be compared only if both lists yielded an order; for the others the problem
        // text has to explain the change.
        if (before.order && after.order)
            effect.steps = changedSteps(TraceCalculation(*before.order, oldPrices),
                TraceCalculation(*after.order, newPrices));
        if (effect.before.total && effect.after.total) {
            const Extended old = Editace::TextToNumber(*effect.before.total);
            const Extended now = Editace::TextToNumber(*effect.after.total);
            // The percentage is relative to the old total: 200 to 250 gives 25, and 200 to 150
            // gives -25. An old total of 0 allows no ratio and leaves it unset.
            if (old != 0)
                effect.percent = (now - old) / old * Extended(100);
        }
        comparison.changed.push_back(std::move(effect));
    }
    // Orders that became possible or impossible weigh most, then the largest change.
    std::stable_sort(comparison.changed.begin(), comparison.changed.end(),
        [](const OrderEffect &a, const OrderEffect &b) {
            // Rank 0 is an order with a price in only one list, rank 1 has both prices but no
            // percentage, rank 2 has a percentage.
            const auto rank = [](const OrderEffect &effect) {
                return !effect.before.total || !effect.after.total ? 0 : effect.percent ? 2 : 1;
            };
            if (rank(a) != rank(b))
                return rank(a) < rank(b);
            // Both percentages are set here, because the ranks are equal and the rank is 2. Sizes
            // count without sign, so -30 % precedes +10 %. Everything else compares as equal and
            // the stable sort keeps it in input order.
            return rank(a) == 2 && Editace::Abs(*a.percent) > Editace::Abs(*b.percent);
        });
    return comparison;
}

// The list is built on the first call and lives to the end of the program, so the returned
// reference stays valid.
const std::vector<std::string> &RepresentativeOrders()
{
    // Each entry is one order line for CompareOrders, whose reported number is the position in
    // this list plus 1; inserting an entry renumbers those after it. Materials and terms are given
    // by name, so a price list without them cannot read the order, which is what `skipUnreadable`
    // allows for.
    static const std::vector<std::string> orders = {
        R"({"X": 10, "Y": 8, "Pocet": 1})",
        R"({"X": 5, "Y": 5, "Pocet": 10, "Material": "FR4 0,8 mm", "PovrchovaUprava": "Pasivace", "TypVrtani": "RucneVrtana", "RucneVrtanaOtvoru": 20})",
        R"({"X": 16, "Y": 10, "Pocet": 50, "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle", "Termin": "Zrychlený 5 dnů"})",
        R"({"X": 8, "Y": 4, "Pocet": 20, "Material": "Polyimidová fólie 0,1 mm", "PovrchovaUprava": "Pasivace", "TypPredlohy": "NaFilmu"})",
        R"({"X": 12, "Y": 9, "Pocet": 100, "Material": "Pertinax FR2 1,5 mm", "PovrchovaUprava": "Cinovani", "Potisk": "JednostranyPotisk", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Jiny"})",
        R"({"X": 6, "Y": 4, "Pocet": 2, "Termin": "Expres 24 hodin", "TypPredlohy": "NaFilmu"})",
        R"({"X": 10, "Y": 10, "Pocet": 5, "PovrchovaUprava": "Pasivace", "TypVrtani": "StrojneVrtana", "DigitalizaceVrtacky": true, "DigitalizacePocet": 120})",
        R"({"X": 10, "Y": 10, "Pocet": 40, "PocetMotivu": 4, "PovrchovaUprava": "Pasivace", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Jiny"})",
        R"({"X": 2, "Y": "1,5", "Pocet": 200, "PovrchovaUprava": "Cinovani", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle"})",
        R"({"X": 30, "Y": 20, "Pocet": 8, "Material": "FR4 1,0 mm", "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle", "Termin": "Expres 3 dny"})",
        R"({"X": 10, "Y": 8, "Pocet": 15, "PovrchovaUprava": "Cinovani", "TypVrtani": "StrojneVrtana", "Frezovani": true, "FR1": "0,3", "FR3": "1,2", "TypPredlohy": "Eagle"})",
        R"({"Deska": "Oboustranna", "X": 5, "Y": 3, "Pocet": 1, "PovrchovaUprava": "Cinovani", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle"})",
        R"({"Deska": "Oboustranna", "X": 10, "Y": 8, "Pocet": 12, "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle"})",
        R"({"Deska": "Oboustranna", "X": 16, "Y": 10, "Pocet": 500, "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "Potisk": "OboustrannyPotisk", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Jiny"})",
        R"({"Deska": "Oboustranna", "X": 10, "Y": 10, "Pocet": 4, "PovrchovaUprava": "Pasivace", "TypVrtani": "StrojneVrtana", "TypPredlohy": "NaFilmu", "Termin": "Expres 48 hodin"})",
        R"({"Deska": "Oboustranna", "X": 20, "Y": 15, "Pocet": 30, "Material": "FR4 2,0 mm", "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "Frezovani": true, "FR2": "0,8", "TypPredlohy": "Eagle", "Termin": "Standard 12 dnů"})",
        R"({"Deska": "Oboustranna", "X": "5,5", "Y": 4.2, "Pocet": 50, "PovrchovaUprava": "Pasivace", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle", "Drazkovani": true, "DrazkaX": 5, "DrazkaY": 2})",
        R"({"Deska": "Oboustranna", "X": 6, "Y": 3, "Pocet": 25, "Material": "Polyimidová fólie 0,1 mm", "PovrchovaUprava": "Pasivace", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Jiny"})",
        R"({"Deska": "Oboustranna", "X": 8, "Y": 6, "Pocet": 10, "Material": "FR4 1,0 mm", "PovrchovaUprava": "Cinovani", "TypVrtani": "StrojneVrtana", "TypPredlohy": "NaPauzaku", "DigitalizaceVse": true, "DigitalizacePocet": 200, "Termin": "Expres 4 dny"})",
        R"({"Deska": "Oboustranna", "X": 4, "Y": 3, "Pocet": 1000, "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle"})",
        R"({"Deska": "Oboustranna", "X": 10, "Y": 5, "Pocet": 60, "Material": "Pertinax FR2 1,5 mm", "TypVrtani": "RucneVrtana", "RucneVrtanaOtvoru": 30, "Termin": "Zrychlený 7 dnů"})",
    };
    return orders;
}

// Tables are searched before settings, and a name found in neither gives an empty text instead of
// an error.
std::string EditorPlace(std::string_view tableOrSetting)
{
    for (const TablePlace &place : TablePlaces)
        if (place.table == tableOrSetting)
            return placeText(place);
    for (const SettingPlace &setting : SettingPlaces)
        if (setting.name == tableOrSetting)
            return settingPlace(setting);
    return {};
}

std::string DiffText(const std::vector<PriceListChange> &changes, const OrderComparison &orders)
{
    // Equal price lists end the report here, so `orders` is not looked at, not even its error.
    if (changes.empty())
        return "Ceníky se neliší.\n";
    std::string text;
    // Cell texts may hold anything; none may steer the terminal or break a line.
    const auto line = [&text](const std::string &words) { text += EscapeControls(words) + '\n'; };
    line("Změny v ceníku (" + std::to_string(changes.size()) + "):");
    for (const PriceListChange &change : changes) {
        std::string words = "  " + change.place + ": ";
        switch (change.kind) {
        case PriceListChange::Kind::RowAdded:
            words += "přidán (" + change.newText + ")";
            break;
        case PriceListChange::Kind::RowRemoved:
            words += "odebrán (" + change.oldText + ")";
            break;
        // Cells and settings share this form, because both have an old and a new text. An empty
        // text still shows as a pair of quotes.
        default:
            words += quoted(change.oldText) + " → " + quoted(change.newText);
        }
        line(words);
    }
    text += '\n';
    std::string summary = "Dopad na zakázky: ";
    if (orders.changed.empty())
        summary += "žádná z " + std::to_string(orders.compared) + " zakázek nemění cenu";
    else
        summary += "mění se " + std::to_string(orders.changed.size()) + " z "
            + std::to_string(orders.compared) + " zakázek";
    if (orders.skipped > 0)
        summary += " (" + std::to_string(orders.skipped)
            + " vestavěných zakázek nemá materiál nebo termín ani v jednom ceníku)";
    // The sentence ends with a colon only when a list of orders follows.
    line(summary + (orders.changed.empty() ? "." : ":"));
    for (const OrderEffect &effect : orders.changed) {
        line("  " + changeWords(effect) + ": " + priceWords(effect.before) + " → "
            + priceWords(effect.after));
        line("    " + std::to_string(effect.number) + ". " + effect.description);
        for (const StepChange &step : effect.steps) {
            // An empty text on one side marks a step that only the other run took. For a step of
            // both runs the old value goes in brackets, unless the value is unchanged; then the
            // old text is shown, as repeating the number would not reveal what differs.
            if (step.oldText.empty())
                line("      nový krok: " + step.field + ": " + step.newText);
            else if (step.newText.empty())
                line("      krok odpadl: " + step.field + ": " + step.oldText);
            else
                line("      " + step.field + ": " + step.newText + " (dříve: "
                    + (step.oldValue == step.newValue ? step.oldText : CzechNumber(step.oldValue))
                    + ")");
        }
    }
    return text;
}

// Writes the same results as one JSON object on a single line. Unlike DiffText it includes the
// order section even when the lists are equal, with `differ` telling the two cases apart.
std::string DiffJson(const std::vector<PriceListChange> &changes, const OrderComparison &orders)
{
    // Indexed by the numeric value of PriceListChange::Kind, so the names must follow the order of
    // that enumeration and grow with it.
    static constexpr std::array<std::string_view, 4> Kinds = {
        "cell", "row-added", "row-removed", "setting"};
    std::string json = "{\"differ\": ";
    json += changes.empty() ? "false" : "true";
    json += ", \"changes\": [";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const PriceListChange &change = changes[i];
        const bool removed = change.kind == PriceListChange::Kind::RowRemoved;
        const bool added = change.kind == PriceListChange::Kind::RowAdded;
        json += i ? ", {" : "{";
        json += "\"kind\": " + jsonText(std::string(Kinds[static_cast<std::size_t>(change.kind)]));
        json += ", \"name\": " + jsonText(change.name);
        // A negative row or column means that the change has none, and it is written as null.
        json += ", \"row\": " + (change.row >= 0 ? std::to_string(change.row) : "null");
        json += ", \"column\": " + (change.column >= 0 ? std::to_string(change.column) : "null");
        json += ", \"place\": " + jsonText(change.place);
        // Null stands for a side that does not exist, as with the old text of an added row. A cell
        // that was merely empty is written as "" instead.
        json += ", \"old\": " + (added ? "null" : jsonText(change.oldText));
        json += ", \"new\": " + (removed ? "null" : jsonText(change.newText));
        json += "}";
    }
    json += "], \"orders\": {\"compared\": " + std::to_string(orders.compared)
        + ", \"skipped\": " + std::to_string(orders.skipped) + ", \"changed\": [";
    for (std::size_t i = 0; i < orders.changed.size(); ++i) {
        const OrderEffect &effect = orders.changed[i];
        json += i ? ", {" : "{";
        json += "\"number\": " + std::to_string(effect.number);
        json += ", \"order\": " + jsonText(effect.line);
        json += ", \"description\": " + jsonText(effect.description);
        json += ", \"old\": " + jsonOptional(effect.before.total);
        json += ", \"new\": " + jsonOptional(effect.after.total);
        json += ", \"oldProblem\": " + jsonProblem(effect.before);
        json += ", \"newProblem\": " + jsonProblem(effect.after);
        // The percentage is written without quotes, so the text from NumberToText has to be a
        // valid JSON number.
        json += ", \"percent\": "
            + (effect.percent ? Editace::NumberToText(2, *effect.percent) : std::string("null"));
        json += ", \"steps\": [";
        for (std::size_t k = 0; k < effect.steps.size(); ++k) {
            const StepChange &step = effect.steps[k];
            // The steps mark a missing side with an empty string and not with std::optional as the
            // totals do, hence a separate conversion to null.
            const auto optional = [](const std::string &text) {
                return text.empty() ? std::string("null") : JsonString(text);
            };
            json += k ? ", {" : "{";
            json += "\"field\": " + jsonText(step.field);
            json += ", \"old\": " + optional(step.oldText);
            json += ", \"new\": " + optional(step.newText);
            json += ", \"oldValue\": " + optional(step.oldValue);
            json += ", \"newValue\": " + optional(step.newValue);
            json += "}";
        }
        json += "]}";
    }
    json += "]}}\n";
    return json;
}
