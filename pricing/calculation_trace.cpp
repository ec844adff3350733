/*
 * Turns the recorded steps of a price calculation into an explanation a customer or clerk can
 * read. ExplainCalculation runs the traced calculation, then passes its steps and its result to
 * ExplainedSteps, which trims them when the run gave no price. CalculationStepsHtml renders a list
 * of steps as an HTML appendix with one table per figure. It does no trimming itself, so it shows
 * whatever steps it is given.
 */
#include "pricing/calculation_trace.h"

#include "pricing/calculation.h"
#include "pricing/wording.h"

#include <algorithm>

std::string CalculationStepsHtml(const CalculationTrace &steps)
{
    std::string html = "<h2 style=\"page-break-before: always\">Příloha: Proč tato cena?</h2>\n"
                       "<p>Kroky výpočtu po jednotlivých částkách. Buňka ceníku je pojmenovaná "
                       "jako v editoru ceníku: karta, řádek, sloupec.</p>\n";
    for (const auto &[field, name] : CalculationFigures) {
        // The last step of a figure holds its final amount, which the heading shows before the
        // table, so it has to be found first.
        const CalculationStep *last = nullptr;
        for (const CalculationStep &step : steps) {
            if (step.field == field)
                last = &step;
        }
        if (!last)
            continue;
        html += "<h3>" + EscapeHtml(name) + ": " + EscapeHtml(last->after) + "</h3>\n"
            + "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n"
              "<tr><th align=\"left\" width=\"42%\">Krok</th>"
              "<th align=\"right\" width=\"12%\">Hodnota</th>"
              "<th align=\"left\" width=\"30%\">Buňka ceníku</th>"
              "<th align=\"left\" width=\"16%\">Přečteno</th></tr>\n";
        for (const CalculationStep &step : steps) {
            if (step.field != field)
                continue;
            // Empty parts are skipped, so a step with a table and a column but no row reads "table
            // › column", and one without a cell stays blank.
            std::string cell = step.table;
            for (const std::string *part : {&step.row, &step.column}) {
                if (!part->empty())
                    cell += (cell.empty() ? "" : " › ") + *part;
            }
            html += "<tr><td>" + EscapeHtml(step.text) + "</td><td align=\"right\">"
                + EscapeHtml(step.after) + "</td><td>" + EscapeHtml(cell) + "</td><td>"
                + EscapeHtml(step.read) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}

CalculationTrace ExplainedSteps(CalculationTrace steps, const OrderResult &result)
{
    if (result.hasPrice())
        return steps;
    // What follows the conflicts (scoring, then milling) is arithmetic on a board priced at
    // nothing, not a price.
    const auto isConflict = [](const CalculationStep &step) {
        return step.op == TraceOp::Conflict;
    };
    const auto last = std::find_if(steps.rbegin(), steps.rend(), isConflict);
    if (last != steps.rend()) {
        // base() points one past the conflict found from the end, so that conflict stays: with
        // conflicts at 1 and 3 of five steps, only step 4 goes.
        steps.erase(last.base(), steps.end());
        for (CalculationStep &step : steps) {
            if (isConflict(step)) {
                step.op = TraceOp::Fail;
                step.after = NoPriceMark;
            }
        }
    }
    // An early end leaves the later figures empty; their steps so far give no amount.
    std::erase_if(steps, [&result](const CalculationStep &step) {
        for (const OrderResult::LabelEntry &label : OrderResult::labelEntries()) {
            if (label.name == step.field) {
                const std::string *written = label.written(result);
                return !written || written->empty();
            }
        }
        // A step whose field matches no label is kept.
        return false;
    });
    return steps;
}

CalculationTrace ExplainCalculation(const OrderInputs &inputs, const PriceDataSet &prices)
{
    OrderResult result;
    // Fills the result too, which ExplainedSteps needs to decide what to drop.
    CalculationTrace steps = TraceCalculation(inputs, prices, &result);
    return ExplainedSteps(std::move(steps), result);
}
