#include "data/price_data_file.h"
#include "tools/quote/quote.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usageError()
{
    std::cerr << QuoteUsage();
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::optional<std::string> dataPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << QuoteUsage();
            return 0;
        }
        if (argument == "--fields") {
            std::cout << QuoteFields();
            return 0;
        }
        if (dataPath)
            return usageError();
        if (argument == "--data" && i + 1 < argc)
            dataPath = argv[++i];
        else if (argument.starts_with("--data="))
            dataPath = std::string(argument.substr(7));
        else
            return usageError();
        if (dataPath->empty())
            return usageError();
    }

    PriceDataSet prices;
    try {
        if (dataPath)
            LoadPriceData(prices, *dataPath);
        else
            LoadPriceData(prices);
    } catch (const std::exception &error) {
        // The words of the window's error box, which adds the full stop.
        std::cerr << error.what() << ".\n";
        return 1;
    }

    std::ios::sync_with_stdio(false);
    std::string line;
    std::string answer;
    while (std::getline(std::cin, line)) {
        if (IsBlankLine(line))
            continue;
        answer = QuoteLine(line, prices);
        answer += '\n';
        // Flushed line by line, so a program feeding orders one at a time gets each answer at once.
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
