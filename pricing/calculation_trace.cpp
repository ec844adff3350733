#include "pricing/calculation_trace.h"

namespace {

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string CalculationStepsHtml(const CalculationTrace &steps)
{
    std::string html = "<h2 style=\"page-break-before: always\">Příloha: Proč tato cena?</h2>\n"
                       "<p>Kroky výpočtu po jednotlivých částkách. Buňka ceníku je pojmenovaná "
                       "jako v editoru ceníku: karta, první buňka řádku, sloupec.</p>\n";
    for (const auto &[field, name] : CalculationFigures) {
        const CalculationStep *last = nullptr;
        for (const CalculationStep &step : steps) {
            if (step.field == field)
                last = &step;
        }
        if (!last)
            continue;
        html += "<h3>" + escaped(name) + ": " + escaped(last->after) + "</h3>\n"
            + "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n"
              "<tr><th align=\"left\" width=\"42%\">Krok</th>"
              "<th align=\"right\" width=\"12%\">Hodnota</th>"
              "<th align=\"left\" width=\"30%\">Buňka ceníku</th>"
              "<th align=\"left\" width=\"16%\">Přečteno</th></tr>\n";
        for (const CalculationStep &step : steps) {
            if (step.field != field)
                continue;
            std::string cell = step.table;
            for (const std::string *part : {&step.row, &step.column}) {
                if (!part->empty())
                    cell += (cell.empty() ? "" : " › ") + *part;
            }
            html += "<tr><td>" + escaped(step.text) + "</td><td align=\"right\">"
                + escaped(step.after) + "</td><td>" + escaped(cell) + "</td><td>"
                + escaped(step.read) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}
