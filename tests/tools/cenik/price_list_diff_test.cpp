/*
 * Compares an edited price list with the default one in two ways: ComparePriceLists names the
 * changed places, and CompareOrders prices a set of orders on both lists and keeps those whose
 * result differs. DiffText turns both results into the printed report. The tests edit copies of
 * the default list through helpers that change whole rows, then check the wording, the effect on
 * the built-in orders, their sorting and the step-by-step differences. Expected texts are UTF-8,
 * while table cells hold Windows-1250.
 */
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/calculation_trace.h"
#include "tests/support/build_paths.h"
#include "tools/cenik/price_list_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

PriceDataSet defaultPrices()
{
    PriceDataSet prices;
    LoadPriceData(prices, DefaultDataFile());
    return prices;
}

// Closes the gap by moving each later row up by one, then blanks the last row, which would
// otherwise stand twice. The copying runs downwards, so a row is read before it is overwritten; it
// stops short of LastRow because it reads row r + 1.
void removeRow(PriceTable &table, int row)
{
    for (int r = row; r < PriceTable::LastRow; ++r)
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCell(column, r, table.cell(column, r + 1));
    for (int column = 0; column < table.columnCount(); ++column)
        table.setCell(column, PriceTable::LastRow, "");
}

// Makes room by copying from the bottom up, so no row is overwritten before it has moved on. What
// stood in LastRow is lost, which does not matter while that row is empty.
void insertRow(PriceTable &table, int row, const std::vector<std::string> &cells)
{
    for (int r = PriceTable::LastRow; r > row; --r)
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCell(column, r, table.cell(column, r - 1));
    // Columns beyond the given cells are blanked, or they would keep the values of the row that
    // moved down. The conversion result is dereferenced at once, so the texts must be ones that
    // Windows-1250 can express.
    for (int column = 0; column < table.columnCount(); ++column)
        table.setCell(column, row,
            column < static_cast<int>(cells.size()) ? *Utf8ToCp1250(cells[column]) : "");
}

// An added row has only its new text and a removed row only its old one; other changes show both,
// in the quotes the expected texts use.
std::string line(const PriceListChange &change)
{
    switch (change.kind) {
    case PriceListChange::Kind::RowAdded:
        return change.place + ": přidán (" + change.newText + ")";
    case PriceListChange::Kind::RowRemoved:
        return change.place + ": odebrán (" + change.oldText + ")";
    default:
        return change.place + ": „" + change.oldText + "“ → „" + change.newText + "“";
    }
}

// The number of each built-in order whose total changed, with "+" or "−" for its direction, or
// "nelze" and "lze" for an order that became impossible or possible.
std::set<std::string> effects(const OrderComparison &orders)
{
    std::set<std::string> result;
    for (const OrderEffect &effect : orders.changed) {
        const std::string number = std::to_string(effect.number);
        // The missing totals are tested first, so percent is read only when both lists gave a
        // total. An order without a total after the edit counts as "nelze" whatever it had before.
        if (!effect.after.total)
            result.insert(number + " nelze");
        else if (!effect.before.total)
            result.insert(number + " lze");
        else
            result.insert(number + (*effect.percent > 0 ? " +" : " −"));
    }
    return result;
}

// Each case makes one edit and expects one change, with the orders it touches. An empty order set
// is an expectation too: a purchase price or a recommended count may change without moving the
// total of any built-in order.
TEST(PriceListDiff, EachEditIsOneChangeInTheEditorsWordsWithItsEffectOnOrders)
{
    const struct
    {
        const char *name;
        std::function<void(PriceDataSet &)> edit;
        std::string change;
        std::set<std::string> orders;
    } cases[] = {
        {"price cell", [](PriceDataSet &p) { p.CenikOboustranne.setCell(11, 3, "500"); },
            "Prodejní ceny › Oboustranné, řádek 3 „5“, cínovaná, s maskou, strojně vrtaná: "
            "„461“ → „500“",
            {"13 +"}},
        {"band limit",
            // 12 dm² of order 11 fall back to the dearer band from 5 dm².
            [](PriceDataSet &p) { p.CenikJednostranne.setCell(0, 4, "13"); },
            "Prodejní ceny › Jednostranné, řádek 4, mez plochy zakázky (dm²): „10“ → „13“",
            {"11 +"}},
        {"text setting", [](PriceDataSet &p) { p.MinCenaLak = "99"; },
            "Ostatní › Minimální cena lakované DPS: „35“ → „99“", {"21 +"}},
        {"rounding setting", [](PriceDataSet &p) { p.ZaokrDrazka.setIndex(4); },
            "Ostatní › Cenu drážkování zaokrouhlovat na: „Desetníky“ → „Desetikoruny“", {"17 +"}},
        {"term name",
            [](PriceDataSet &p) { p.ExO.setCell(0, 1, *Utf8ToCp1250("Expres 24 hodin")); },
            "Termíny › Oboustranné, řádek 1, název: „Expres 48 hodin“ → „Expres 24 hodin“",
            {"15 nelze"}},
        {"term surcharge", [](PriceDataSet &p) { p.ExF.setCell(2, 7, "60"); },
            "Termíny › Filmové přelohy, řádek 7 „Zrychlený 7 dnů“, pevná částka: „40“ → „60“",
            {"21 +"}},
        {"material removed", [](PriceDataSet &p) { removeRow(p.MaterialyJ, 4); },
            "Materiály › Jednostranné, řádek 4 „Pertinax FR2 1,5 mm“: odebrán "
            "(Pertinax FR2 1,5 mm; 0,8; 1)",
            {"5 nelze"}},
        {"material inserted before others",
            [](PriceDataSet &p) {
                // The rows from 2 on move down by one, yet a single added row must be reported and
                // not a difference in each row below it. No order is affected, since an order
                // gives its material by name and the names are all still listed.
                insertRow(p.MaterialyO, 2, {"FR4 0,8 mm", "1,1", "2"});
            },
            "Materiály › Oboustranné, řádek 2 „FR4 0,8 mm“: přidán (FR4 0,8 mm; 1,1; 2)", {}},
        {"recommended count", [](PriceDataSet &p) { p.DoporucenePocty.setCell(3, 2, "7"); },
            "Filmové předlohy › Doporučené počty předloh, řádek 2 (od 5 ks), sloupec 3 "
            "(od 0,5 dm²): „1“ → „7“",
            {}},
        {"purchase price", [](PriceDataSet &p) { p.NcenikOboustranne.setCell(3, 2, "1"); },
            "Nákupní ceny › Oboustranné, řádek 2 „2“, cínovaná, bez masky, nevrtaná: „192“ → „1“",
            {}},
    };
    const PriceDataSet before = defaultPrices();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PriceDataSet after = before;
        c.edit(after);
        const std::vector<PriceListChange> changes = ComparePriceLists(before, after);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(line(changes[0]), c.change);
        const OrderComparison orders = CompareOrders(RepresentativeOrders(), before, after);
        EXPECT_EQ(orders.error, "");
        // With nothing skipped, the empty or short sets expected below mean unchanged totals and
        // not orders left out.
        EXPECT_EQ(orders.compared, RepresentativeOrders().size());
        EXPECT_EQ(effects(orders), c.orders);

        // The other way round the same place, the values swapped, the effects mirrored.
        const std::vector<PriceListChange> back = ComparePriceLists(after, before);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].oldText, changes[0].newText);
        EXPECT_EQ(back[0].newText, changes[0].oldText);
        // Only the number of affected orders can be compared here, because the direction turns
        // round: what rose now falls, and an order that became impossible becomes possible.
        EXPECT_EQ(CompareOrders(RepresentativeOrders(), after, before).changed.size(),
            orders.changed.size());
    }
}

TEST(PriceListDiff, SameListsDifferInNothing)
{
    const PriceDataSet prices = defaultPrices();
    EXPECT_TRUE(ComparePriceLists(prices, prices).empty());
    const OrderComparison orders = CompareOrders(RepresentativeOrders(), prices, prices);
    EXPECT_TRUE(orders.changed.empty());
    // The comparison of equal lists gives no changes, hence the empty first argument; the report
    // is then this one sentence, with no section about orders.
    EXPECT_EQ(DiffText({}, orders), "Ceníky se neliší.\n");
}

// The built-in orders are typical ones: each has a price on the default list, and between them
// they take every board type a customer can choose and every term and material of its lists.
TEST(PriceListDiff, BuiltInOrdersArePricedOnTheDefaultList)
{
    const PriceDataSet prices = defaultPrices();
    std::set<std::string> boards;
    std::set<std::string> items;
    for (const std::string &line : RepresentativeOrders()) {
        SCOPED_TRACE(line);
        const OrderFromLine read = ReadOrderLine(line, prices);
        // The order is dereferenced from here on, so a line that cannot be read has to stop the
        // test and show the reader's error.
        ASSERT_TRUE(read.order.has_value()) << read.error;
        const OrderResult result = Calculate(*read.order, prices);
        EXPECT_EQ(result.noPriceReason, OrderResult::NoPriceReason::None) << result.Info;
        // The board letter keeps the two sets of lists apart. The same material name may stand in
        // both, and an order for one board type must not count as covering the other.
        const std::string board = read.order->Oboustranna ? "O" : "J";
        boards.insert(board);
        items.insert(board + " " + read.order->Material.text);
        items.insert(board + " " + read.order->Termin.text);
    }
    EXPECT_EQ(boards.size(), 2u);
    // Looks up each named row of a list among the items the orders used. Names are compared as
    // they are stored and converted to UTF-8 only for the failure message.
    const auto listed = [&](const char *board, const PriceTable &table) {
        for (int row = 1; row < PriceTable::RowCount; ++row) {
            if (!table.cell(0, row).empty()) {
                EXPECT_EQ(items.count(board + std::string(" ") + table.cell(0, row)), 1u)
                    << board << " " << Cp1250ToUtf8(table.cell(0, row));
            }
        }
    };
    listed("J", prices.MaterialyJ);
    listed("O", prices.MaterialyO);
    listed("J", prices.ExJ);
    listed("O", prices.ExO);
    EXPECT_GE(RepresentativeOrders().size(), 18u);
    EXPECT_LE(RepresentativeOrders().size(), 25u);
}

// Four digits in a row before a decimal comma: an amount written without its thousands grouped.
// (std::regex is avoided: GCC 12 warns of its code under the sanitizers.)
bool hasUngroupedAmount(std::string_view text)
{
    // Counts the digits directly before the current character. In "13202,00" the count is 5 at the
    // comma, so the amount is reported; in "13 202,00" with a no-break space the bytes of that
    // space reset it, and the comma finds only 3.
    int digits = 0;
    // The character after the comma is read too, so the loop ends one short of the end. Adding 1
    // to i instead of subtracting it from the size keeps an empty text from wrapping round.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (text[i] == ',' && digits >= 4 && text[i + 1] >= '0' && text[i + 1] <= '9')
            return true;
        digits = digit ? digits + 1 : 0;
    }
    return false;
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// `text` without its quoted parts (" „…“").
std::string withoutQuoted(std::string text)
{
    // Takes out the blank before the opening quote as well: "řádek 3 „5“, cínovaná" becomes "řádek
    // 3, cínovaná". After an erase the search resumes at the same position, where the rest of the
    // text now begins. An opening quote with no closing one leaves the remainder as it is.
    for (std::size_t at = text.find(" „"); at != std::string::npos; at = text.find(" „", at)) {
        const std::size_t end = text.find("“", at);
        if (end == std::string::npos)
            break;
        // The closing quote takes several bytes in UTF-8, so its own size is added and not 1.
        text.erase(at, end + std::string_view("“").size() - at);
    }
    return text;
}

TEST(PriceListDiff, OrdersComeLargestChangeFirstAndFormat)
{
    const PriceDataSet before = defaultPrices();
    PriceDataSet after = before;
    after.MinCenaLak = "99"; // order 21, +29.4 %
    after.CenikOboustranne.setCell(11, 3, "500"); // order 13, a smaller rise
    removeRow(after.MaterialyJ, 4); // order 5 impossible
    const OrderComparison orders = CompareOrders(RepresentativeOrders(), before, after);
    ASSERT_EQ(orders.changed.size(), 3u);
    // The order that became impossible has no percentage and comes before those that have one.
    // Order 21 ahead of order 13 then shows that the rest follow the size of the change and not
    // their number.
    EXPECT_EQ(orders.changed[0].number, 5u);
    EXPECT_EQ(orders.changed[1].number, 21u);
    EXPECT_EQ(orders.changed[2].number, 13u);
    EXPECT_EQ(
        orders.changed[0].after.problem, "Material: seznam nemá položku \"Pertinax FR2 1,5 mm\"");

    // The steps whose values changed: for the dearer board rate the rate itself and what follows
    // from it, nothing of the films; none where one list cannot read the order.
    EXPECT_TRUE(orders.changed[0].steps.empty());
    const std::vector<StepChange> &steps = orders.changed[2].steps;
    ASSERT_FALSE(steps.empty());
    // Step values are written with a decimal point and without grouping; the Czech form is applied
    // only to texts meant for reading, which the checks on DiffText below cover.
    EXPECT_EQ(steps.front().field, "Cena");
    EXPECT_EQ(steps.front().oldValue, "461.00");
    EXPECT_EQ(steps.front().newValue, "500.00");
    EXPECT_EQ(steps.back().field, "CenaCelkem");
    for (const StepChange &step : steps) {
        EXPECT_NE(step.field, "CenaFilm");
        EXPECT_NE(step.oldValue, step.newValue) << step.newText;
    }

    // Amounts in Czech form, thousands parted by a no-break space.
    const std::string text = DiffText(ComparePriceLists(before, after), orders);
    // The percentage follows from the two totals: 13 202 − 10 202 = 3 000, and 3 000 / 10 202 is
    // 29,4 %. The impossible order shows its old total and, in place of a new one, the reason.
    EXPECT_NE(text.find("Dopad na zakázky: mění se 3 z 21 zakázek:\n"
                        "  nově nelze: 13\u00a0482,00 Kč → nelze (Material: seznam nemá položku "
                        "\"Pertinax FR2 1,5 mm\")\n"
                        "    5. jednostranná 12 × 9 cm, 100 ks, Pertinax FR2 1,5 mm, Standard 10 "
                        "dnů, cínovaná, jednostranný potisk, strojně vrtaná, předloha v jiném "
                        "formátu\n"
                        "  +29,4 %: 10\u00a0202,00 Kč → 13\u00a0202,00 Kč\n"),
        std::string::npos)
        << text;
    // The steps' own texts write amounts in the same form as the lines around them.
    EXPECT_NE(text.find("(dříve: 10\u00a0202,00)"), std::string::npos) << text;
    EXPECT_FALSE(hasUngroupedAmount(text)) << text;
}

// The comparison and the steps of a calculation name a place of the price list in the same
// words, each face with its own separator between the tabs and frames.
TEST(PriceListDiff, PlacesAreNamedAsTheCalculationStepsNameThem)
{
    const PriceDataSet before = defaultPrices();
    // Order 13 reads each of these places in the step that starts with `step`.
    const struct
    {
        const char *step;
        std::function<void(PriceDataSet &)> edit;
    } cases[] = {
        {"sazba za dm2", [](PriceDataSet &p) { p.CenikOboustranne.setCell(11, 3, "500"); }},
        {"× koeficient materiálu", [](PriceDataSet &p) { p.MaterialyO.setCell(1, 1, "1,1"); }},
        {"pásmo od", [](PriceDataSet &p) { p.CenikOboustranne.setCell(0, 3, "4"); }},
        {"s DPH", [](PriceDataSet &p) { p.SazbaDPS = "20"; }},
    };
    // Orders are numbered from 1, so index 12 is order 13. The line is taken as readable, which
    // BuiltInOrdersArePricedOnTheDefaultList verifies for the whole set.
    const OrderInputs order = *ReadOrderLine(RepresentativeOrders()[12], before).order;
    // The steps are traced once, on the unedited list, so a place in the comparison has to carry
    // the old row label and not one taken from the edit.
    const CalculationTrace steps = TraceCalculation(order, before);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        PriceDataSet after = before;
        c.edit(after);
        const std::vector<PriceListChange> changes = ComparePriceLists(before, after);
        ASSERT_EQ(changes.size(), 1u);
        const auto step = std::find_if(steps.begin(), steps.end(),
            [&](const CalculationStep &s) { return s.text.starts_with(c.step); });
        ASSERT_NE(step, steps.end());
        // Rebuilds the comparison's wording from the parts of a step. The table "Prodejní ceny,
        // Oboustranné" becomes "Prodejní ceny › Oboustranné", then row and column follow after
        // commas. A step without a column reads a setting, whose name follows after another " › ".
        std::string place = replaced(step->table, ", ", " › ");
        place += step->column.empty() ? " › " + step->row : ", " + step->row + ", " + step->column;
        // A changed first cell names its row by number alone, since either text would do.
        if (changes[0].kind == PriceListChange::Kind::Cell && changes[0].column == 0)
            place = withoutQuoted(place);
        EXPECT_EQ(changes[0].place, place);
    }
}

TEST(PriceListDiff, OrderThatNeitherListReadsIsAnErrorOrSkipped)
{
    const PriceDataSet prices = defaultPrices();
    const std::vector<std::string> lines = {
        R"({"X": 10, "Y": 8})", "", R"({"X": 10, "Material": "Zlato"})"};
    const OrderComparison given = CompareOrders(lines, prices, prices);
    EXPECT_EQ(given.error, "řádek 3: Material: seznam nemá položku \"Zlato\"");
    // With the last argument true, an order that neither list can read is skipped and counted
    // instead of ending the comparison with an error. The blank line adds to neither count: one
    // order compared and one skipped, out of three lines.
    const OrderComparison builtIn = CompareOrders(lines, prices, prices, true);
    EXPECT_EQ(builtIn.error, "");
    EXPECT_EQ(builtIn.compared, 1u);
    EXPECT_EQ(builtIn.skipped, 1u);
}

} // namespace
