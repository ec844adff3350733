// Replays the steps of each calculation run: reads order lines from standard input and prices them
// on the price list given as the argument, once untraced and once traced; the two answers must be
// the same, and the recorded steps, redone one by one from their own operands, must give each
// step's value and end with every label of the answer. Prints one line per fault and a summary;
// exits 1 on any fault.

#include "Editace/Editace.h"
#include "data/price_data_file.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace {

using Editace::Extended;

// Bit for bit: a zero's sign and a NaN count.
bool same(Extended x, Extended y)
{
    if (Editace::IsNaN(x) || Editace::IsNaN(y))
        return Editace::IsNaN(x) && Editace::IsNaN(y);
    return x == y && Editace::SignBit(x) == Editace::SignBit(y);
}

Extended redo(const CalculationStep &step, Extended previous)
{
    const Extended a = step.a;
    const Extended b = step.b;
    switch (step.op) {
    case TraceOp::Set:
    case TraceOp::Conflict:
        return a;
    case TraceOp::Product:
        return a * b;
    case TraceOp::Quotient:
        return a / b;
    case TraceOp::Add:
        return previous + a;
    case TraceOp::AddProduct:
        return previous + a * b;
    case TraceOp::Multiply:
        return previous * a;
    case TraceOp::Divide:
        return previous / a;
    case TraceOp::Abs:
        return Editace::Abs(previous);
    case TraceOp::Percent:
        return a / 100 * previous + previous;
    case TraceOp::Round:
        return Editace::RoundBy(static_cast<int>(Editace::ToInt64(a)), previous);
    case TraceOp::Gross:
        return Editace::GrossFromNet(static_cast<std::uint8_t>(Editace::ToInt64(a)), previous);
    case TraceOp::Net:
        return Editace::NetFromGross(static_cast<std::uint8_t>(Editace::ToInt64(a)), b);
    case TraceOp::Check:
    case TraceOp::Fail:
        return previous;
    }
    return previous;
}

// Every fault of one run, each as a line of text.
std::string replay(const OrderInputs &order, const PriceDataSet &prices)
{
    std::string faults;
    const auto fault = [&](const std::string &text) { faults += "  " + text + "\n"; };

    const OrderResult untraced = Calculate(order, prices);
    OrderResult traced;
    const CalculationTrace steps = TraceCalculation(order, prices, &traced);
    if (!(traced == untraced))
        fault("the traced run gives other labels than the untraced one");

    const Editace::ExtendedPrecision precision;
    std::map<int, Extended> chains;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CalculationStep &step = steps[i];
        const std::string where = "step " + std::to_string(i) + " (" + step.text + ")";
        const Extended value = redo(step, chains[step.chain]);
        if (!same(value, step.value)) {
            fault(where + ": replayed " + Editace::NumberToText(6, value) + ", recorded "
                + Editace::NumberToText(6, step.value));
        }
        if (step.source >= 0) {
            const auto source = static_cast<std::size_t>(step.source);
            if (source >= i
                || !(same(steps[source].value, step.a) || same(steps[source].value, step.b)))
                fault(where + ": takes no operand from step " + std::to_string(step.source));
        }
        if (step.op == TraceOp::Fail && i + 1 != steps.size())
            fault(where + ": the run went on after it failed");
        chains[step.chain] = step.value;
    }

    // The last step of each figure holds its label; after a failed run only the areas and the
    // error mark are left.
    const bool failed = !steps.empty() && steps.back().op == TraceOp::Fail;
    for (const OrderResult::LabelEntry &label : OrderResult::labelEntries()) {
        if (label.place != OrderResult::Place::Label)
            continue;
        const std::string *written = label.written(traced);
        if (failed && label.name != "Plocha" && label.name != "PlochaCelkem"
            && label.name != "Cena")
            continue;
        const CalculationStep *last = nullptr;
        for (const CalculationStep &step : steps) {
            if (step.field == label.name)
                last = &step;
        }
        if (!written || written->empty())
            continue;
        if (!last)
            fault(std::string(label.name) + ": no step, label " + *written);
        else if (last->after != *written)
            fault(std::string(label.name) + ": last step " + last->after + ", label " + *written);
    }
    if (failed && steps.back().after != traced.Cena)
        fault("the failed step does not hold the error mark");
    return faults;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: trace_replay DATA_FILE < orders\n";
        return 2;
    }
    PriceDataSet prices;
    try {
        LoadPriceData(prices, argv[1]);
    } catch (const std::exception &error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    long runs = 0;
    long failedRuns = 0;
    long scored = 0;
    long milled = 0;
    long faulty = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        const OrderFromLine read = ReadOrderLine(line, prices);
        if (!read.order)
            continue;
        ++runs;
        const CalculationTrace steps = TraceCalculation(*read.order, prices);
        failedRuns += !steps.empty() && steps.back().op == TraceOp::Fail;
        for (const CalculationStep &step : steps) {
            scored += step.text.starts_with("+ drážkování");
            milled += step.text.starts_with("+ frézování");
        }
        const std::string faults = replay(*read.order, prices);
        if (!faults.empty()) {
            if (++faulty <= 5)
                std::cout << "FAULT " << line << "\n" << faults;
        }
    }
    std::cout << runs << " runs replayed (" << failedRuns << " without a price, " << scored
              << " scored, " << milled << " milled): " << faulty << " with faults\n";
    return faulty || runs == 0 ? 1 : 0;
}
