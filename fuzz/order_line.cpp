// The batch calculator's order lines on arbitrary bytes, priced on the default price list: every
// line that is not blank gets exactly one answer, a one-line JSON object in valid UTF-8 holding
// either the error or every label, and nothing crashes.

#include "order_io/order_line.h"
#include "data/price_data_file.h"
#include "fuzz/fuzz_check.h"
#include "order_io/answer.h"
#include "pricing/order.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const PriceDataSet *g_prices = nullptr;

void checkAnswer(std::string_view answer)
{
    fuzzCheck(answer.find('\n') == std::string_view::npos, "an answer is one line");
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(answer);
    } catch (const nlohmann::json::exception &) {
        fuzzCheck(false, "an answer is valid JSON in UTF-8");
    }
    fuzzCheck(parsed.is_object(), "an answer is a JSON object");
    if (parsed.contains("error")) {
        fuzzCheck(parsed.size() == 1 && parsed["error"].is_string(), "an error answer is one text");
        return;
    }
    for (const OrderResult::LabelEntry &label : OrderResult::labelEntries())
        fuzzCheck(parsed.contains(label.name), "a price answer holds every label");
    for (const OrderInputs::ListEntry &list : OrderInputs::listEntries())
        fuzzCheck(parsed.contains(list.name), "a price answer holds every list's item");
}

} // namespace

// The default price list beside the program, as the batch calculator reads it.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static PriceDataSet prices;
    try {
        LoadPriceData(prices);
    } catch (const DataFileError &error) {
        std::fprintf(stderr, "%s: %s\n", DefaultDataFilePath().string().c_str(), error.what());
        std::exit(1);
    }
    g_prices = &prices;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!IsBlankLine(line))
            checkAnswer(AnswerOrderLine(line, *g_prices));
    }
    return 0;
}
