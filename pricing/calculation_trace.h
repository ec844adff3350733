#pragma once

// The steps of one calculation run, for "Proč tato cena?": each step says in Czech what it does,
// which figure of the answer it feeds, which cell of the price list it read (named as the price
// list editor names it) and the value after it. Each step also keeps its arithmetic exactly, so
// that the run can be replayed from the steps alone.

#include "Editace/extended.h"
#include "data/price_data_set.h"
#include "pricing/order.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a step computes. `previous` is the value of the last step of the same chain (0 before the
// first); `a` and `b` are the step's operands.
enum class TraceOp {
    Set, // a
    Product, // a * b
    Quotient, // a / b
    Add, // previous + a
    AddProduct, // previous + a * b
    Multiply, // previous * a
    Divide, // previous / a
    Abs, // |previous|
    Percent, // a / 100 * previous + previous
    Round, // RoundBy(a, previous)
    Gross, // GrossFromNet(a, previous)
    Net, // NetFromGross(a, b)
    Check, // previous: a choice, a band found, a limit that did not apply
    Fail, // the run ends without a price; `text` holds the reason
    Conflict, // a; the run goes on, but the order has no price from here on; `text` says why
};

struct CalculationStep
{
    // What the step says; the texts are UTF-8 and empty where they do not apply.
    std::string field; // the answer's field the step feeds ("Cena", "CenaFilm", ...)
    std::string text; // what the step does
    std::string table; // the editor's tab and frame ("Prodejní ceny, Jednostranné", "Ostatní")
    std::string row; // the row's first cell, or the setting's caption
    std::string column; // the column's heading
    std::string read; // the text read, as it stands in the cell, setting or order field
    std::string after; // the value after the step, as the labels write numbers

    // The arithmetic. Steps of one chain follow each other; a chain is one running figure (the
    // board price per piece, the film area, ...). `source`, where not -1, is the index of the
    // earlier step whose value `a` is.
    TraceOp op = TraceOp::Check;
    int chain = 0;
    int source = -1;
    Editace::Extended a = 0;
    Editace::Extended b = 0;
    Editace::Extended value = 0;

    bool operator==(const CalculationStep &other) const = default;
};

using CalculationTrace = std::vector<CalculationStep>;

// The run of Calculate(inputs, prices) with its steps; the result is the same to the byte.
CalculationTrace TraceCalculation(
    const OrderInputs &inputs, const PriceDataSet &prices, OrderResult *result = nullptr);

// The steps as an explanation shows them to a customer ("Proč tato cena?", the quote's appendix,
// the batch calculator's "Rozpis"), `result` being the run's. Those of an order without a price end
// at the step that leaves it without one, and no figure the order was not given is shown.
CalculationTrace ExplainedSteps(CalculationTrace steps, const OrderResult &result);

// TraceCalculation as an explanation shows it.
CalculationTrace ExplainCalculation(const OrderInputs &inputs, const PriceDataSet &prices);

// The figures the steps feed, in the order the window shows them, each with its Czech name.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 12> CalculationFigures =
    {{
        {"Plocha", "Plocha jedné desky"},
        {"PlochaCelkem", "Plocha celkem"},
        {"Cena", "Plošný spoj / ks s DPH"},
        {"CenaBD", "Plošný spoj / ks bez DPH"},
        {"CenaPriprava", "Technologická příprava s DPH"},
        {"CenaPripravaBD", "Technologická příprava bez DPH"},
        {"CenaDigit", "Digitalizace s DPH"},
        {"CenaDigitBD", "Digitalizace bez DPH"},
        {"CenaFilm", "Filmové předlohy s DPH"},
        {"CenaFilmBD", "Filmové předlohy bez DPH"},
        {"CenaCelkem", "Cena celkem s DPH"},
        {"PocetPredloh", "Doporučený počet předloh"},
    }};

// The steps as an appendix of the printed quote: an HTML fragment that starts on a new page, a
// heading and one table of steps per figure.
std::string CalculationStepsHtml(const CalculationTrace &steps);
