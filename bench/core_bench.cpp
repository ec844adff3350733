// The core's speed: number text, one calculation run, and the data file, on the default price list
// that the build puts beside this program.

#include "Editace/Editace.h"
#include "bench/bench_orders.h"
#include "bench/random_orders.h"
#include "data/price_data_file.h"
#include "order_io/answer.h"
#include "pricing/calculation.h"
#include "pricing/price_matrix.h"
#include "pricing/quote_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

const PriceDataSet &defaultPrices()
{
    static const PriceDataSet prices = [] {
        PriceDataSet loaded;
        try {
            LoadPriceData(loaded);
        } catch (const DataFileError &error) {
            std::cerr << DefaultDataFilePath() << ": " << error.what() << "\n";
            std::exit(1);
        }
        return loaded;
    }();
    return prices;
}

// Texts as they occur: typed sizes, cells of the price tables, empty cells, a number with exponent.
constexpr std::array<const char *, 8> numberTexts = {
    "12,5", "100", "0.35", "", "-600", "1250.75", "abc", "1e3"};

void BM_TextToNumber(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Editace::TextToNumber(numberTexts[i]));
        i = (i + 1) % numberTexts.size();
    }
}
BENCHMARK(BM_TextToNumber);

constexpr std::array<const char *, 6> shownTexts = {
    "0", "121", "1.1025", "2.675", "48399.995", "-0.004"};

void BM_NumberToText(benchmark::State &state)
{
    std::array<Editace::Extended, shownTexts.size()> shownValues;
    for (std::size_t i = 0; i < shownTexts.size(); ++i)
        shownValues[i] = Editace::TextToNumber(shownTexts[i]);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Editace::NumberToText(2, shownValues[i]));
        i = (i + 1) % shownValues.size();
    }
}
BENCHMARK(BM_NumberToText);

// One operation of the number type on operands of the sizes prices have, the software type beside
// the x87 unit where the host has one.
template <typename T> void runOperation(benchmark::State &state, T (*operation)(T, T))
{
    const std::array<T, 4> values = {Editace::Convert<T>(Editace::TextToNumber("1234.56")),
        Editace::Convert<T>(Editace::TextToNumber("0.21")), T(121), T(7)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(values[i], values[(i + 1) % values.size()]));
        i = (i + 1) % values.size();
    }
}

template <typename T> void BM_Add(benchmark::State &state)
{
    runOperation<T>(state, [](T a, T b) { return a + b; });
}
template <typename T> void BM_Multiply(benchmark::State &state)
{
    runOperation<T>(state, [](T a, T b) { return a * b; });
}
template <typename T> void BM_Divide(benchmark::State &state)
{
    runOperation<T>(state, [](T a, T b) { return a / b; });
}
BENCHMARK(BM_Add<Editace::SoftExtended>);
BENCHMARK(BM_Multiply<Editace::SoftExtended>);
BENCHMARK(BM_Divide<Editace::SoftExtended>);
#if defined(TESSAROQUINT_HOST_X87)
BENCHMARK(BM_Add<long double>);
BENCHMARK(BM_Multiply<long double>);
BENCHMARK(BM_Divide<long double>);
#endif

void runCalculation(benchmark::State &state, const OrderInputs &inputs)
{
    const PriceDataSet &prices = defaultPrices();
    const OrderResult first = Calculate(inputs, prices);
    state.SetLabel(first.Cena + " / " + first.CenaCelkem);
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculate(inputs, prices));
}

void BM_CalculateTypical(benchmark::State &state)
{
    runCalculation(state, typicalOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateTypical)->Unit(benchmark::kMicrosecond);

void BM_CalculateCostliest(benchmark::State &state)
{
    runCalculation(state, costliestOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateCostliest)->Unit(benchmark::kMicrosecond);

void BM_CalculateCostliestExpress(benchmark::State &state)
{
    runCalculation(state, costliestExpressOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateCostliestExpress)->Unit(benchmark::kMicrosecond);

// The same runs recording their steps, as "Proč tato cena?" asks for them; the trace is reused,
// as a caller that shows the steps of each change would.
void runTracedCalculation(benchmark::State &state, const OrderInputs &inputs)
{
    const PriceDataSet &prices = defaultPrices();
    CalculationTrace trace;
    const OrderResult first = Calculate(inputs, prices, &trace);
    state.SetLabel(
        first.Cena + " / " + first.CenaCelkem + ", " + std::to_string(trace.size()) + " steps");
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculate(inputs, prices, &trace));
}

void BM_CalculateTracedTypical(benchmark::State &state)
{
    runTracedCalculation(state, typicalOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateTracedTypical)->Unit(benchmark::kMicrosecond);

void BM_CalculateTracedCostliest(benchmark::State &state)
{
    runTracedCalculation(state, costliestOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateTracedCostliest)->Unit(benchmark::kMicrosecond);

void BM_CalculateTracedCostliestExpress(benchmark::State &state)
{
    runTracedCalculation(state, costliestExpressOrder(defaultPrices()));
}
BENCHMARK(BM_CalculateTracedCostliestExpress)->Unit(benchmark::kMicrosecond);

void BM_LoadPriceData(benchmark::State &state)
{
    const auto path = DefaultDataFilePath();
    PriceDataSet prices;
    for (auto _ : state)
        LoadPriceData(prices, path);
}
BENCHMARK(BM_LoadPriceData)->Unit(benchmark::kMicrosecond);

// The program saves into its own folder and waits for the disk; the build folder stands in for it.
// The tmpfs figure shows the cost without the wait.
void runSave(benchmark::State &state, const std::filesystem::path &folder)
{
    const PriceDataSet &prices = defaultPrices();
    const auto path = folder / ("tessaroquint-bench-" + std::to_string(getpid()) + ".DAT");
    for (auto _ : state)
        SavePriceData(prices, path);
    std::filesystem::remove(path);
}

void BM_SavePriceData(benchmark::State &state)
{
    runSave(state, DefaultDataFilePath().parent_path());
}
BENCHMARK(BM_SavePriceData)->Unit(benchmark::kMicrosecond);

void BM_SavePriceDataTmpfs(benchmark::State &state)
{
    runSave(state, "/dev/shm");
}
BENCHMARK(BM_SavePriceDataTmpfs)->Unit(benchmark::kMicrosecond);

// The batch calculator's work per line without the pipes: parse, price, answer. A mix of the
// orders a shop's integration sends, a refused line among them.
constexpr std::array<const char *, 8> orderLines = {
    R"({"X": 10, "Y": 10, "Pocet": 5})",
    R"({"X": "12,5", "Y": "8.4", "Pocet": "20", "Deska": "Oboustranna", "Maska": "Smaskou", )"
    R"("PovrchovaUprava": "Cinovani", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle", )"
    R"("DigitalizaceVrtacky": true, "DigitalizacePocet": 120})",
    R"({"X": 10, "Y": 8, "Pocet": 12, "Drazkovani": true, "DrazkaX": 2, "DrazkaY": "3", )"
    R"("Frezovani": true, "FR1": "40", "FR2": 12.5, "TypVrtani": "StrojneVrtana", )"
    R"("TypPredlohy": "Jiny", "DigitalizaceVse": true, "PovrchovaUprava": "Pasivace"})",
    R"({"X": "5", "Y": "5", "Pocet": "100", "PovrchovaUprava": "Pasivace", "Termin": 0})",
    R"({"X": "16", "Y": "10", "Pocet": "2", "Deska": "Oboustranna", "Potisk": "JednostranyPotisk", )"
    R"("PovrchovaUprava": "Cinovani", "Material": 1})",
    R"({"X": 3.5, "Y": 2, "Pocet": 1000, "TypPredlohy": "NaFilmu"})",
    R"({"X": "20", "Y": "15", "Pocet": "3", "TypVrtani": "RucneVrtana", "RucneVrtanaOtvoru": "40"})",
    R"({"Sirka": 10})",
};

void BM_AnswerOrderLine(benchmark::State &state)
{
    const PriceDataSet &prices = defaultPrices();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnswerOrderLine(orderLines[i], prices));
        i = (i + 1) % orderLines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnswerOrderLine)->Unit(benchmark::kMicrosecond);

// Prices by quantity and term for a typed count that is not a standard one: 13 counts x 4 terms,
// one calculation run per cell.
void BM_PriceMatrix(benchmark::State &state)
{
    const PriceDataSet &prices = defaultPrices();
    OrderInputs order = typicalOrder(prices);
    order.Pocet = "12";
    const PriceMatrix first = BuildPriceMatrix(order, prices);
    state.SetLabel(
        std::to_string(first.rows.size()) + " x " + std::to_string(first.columns.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPriceMatrix(order, prices));
}
BENCHMARK(BM_PriceMatrix)->Unit(benchmark::kMillisecond);

// The same table with the search for cheaper larger counts and their rows, for a typed count of
// the argument: what tessaroquint-quote --price-table does for one line.
void BM_PriceMatrixWithCheaperCounts(benchmark::State &state)
{
    const PriceDataSet &prices = defaultPrices();
    OrderInputs order = typicalOrder(prices);
    order.Pocet = std::to_string(state.range(0));
    PriceMatrix first = BuildPriceMatrix(order, prices);
    FindCheaperCounts(first, order, prices);
    state.SetLabel(std::to_string(first.rows.size()) + " x " + std::to_string(first.columns.size())
        + ", " + std::to_string(first.cheaper.size()) + " hints");
    for (auto _ : state) {
        PriceMatrix matrix = BuildPriceMatrix(order, prices);
        FindCheaperCounts(matrix, order, prices);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_PriceMatrixWithCheaperCounts)
    ->Arg(12)
    ->Arg(200)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The thread's own CPU time in milliseconds: on a shared machine the wall clock of one short line
// mostly measures the other processes.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The same for random orders, each timed on its own: the tail, not the mean, is what freezes the
// window's dialog. Reports the CPU time of a line at the median, the 90th and 99th percentile and
// the slowest, in milliseconds.
void BM_PriceMatrixRandomOrders(benchmark::State &state)
{
    const PriceDataSet &prices = defaultPrices();
    std::mt19937 random(20261218);
    std::vector<OrderInputs> orders;
    for (int i = 0; i < 1000; ++i)
        orders.push_back(randomOrder(prices, random));
    std::vector<double> times;
    for (auto _ : state) {
        for (const OrderInputs &order : orders) {
            const double start = threadMilliseconds();
            PriceMatrix matrix = BuildPriceMatrix(order, prices);
            FindCheaperCounts(matrix, order, prices);
            benchmark::DoNotOptimize(matrix);
            times.push_back(threadMilliseconds() - start);
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&times](double share) {
        return times[static_cast<std::size_t>(share * static_cast<double>(times.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.SetItemsProcessed(static_cast<std::int64_t>(times.size()));
}
BENCHMARK(BM_PriceMatrixRandomOrders)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildQuote(benchmark::State &state)
{
    const PriceDataSet &prices = defaultPrices();
    const OrderInputs order = costliestOrder(prices);
    QuoteContext context;
    context.firm = BuildFirmContact();
    context.date = std::chrono::year{2027} / 1 / 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildQuote(order, prices, context));
}
BENCHMARK(BM_BuildQuote)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
