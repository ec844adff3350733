#include "data/price_data_file.h"
#include "program_info.h"
#include "tools/quote/quote.h"

#include <cstdio>
#include <exception>
#include <filesystem>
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
        if (argument == "--version") {
            std::cout << "tessaroquint-quote " << TessaroquintVersion << '\n';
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
        const std::filesystem::path path =
            dataPath ? std::filesystem::path(*dataPath) : DefaultDataFilePath();
        const DataFileLoadReport report = LoadPriceData(prices, path);
        // Priced all the same, as the window does, but a client should know the prices may be off.
        if (!report.isComplete())
            std::cerr << "tessaroquint-quote: warning: " << PathText(path)
                      << ": the file holds only " << report.completeLines << " of its "
                      << DataFileLineCount
                      << " lines; missing prices and settings read as empty, missing roundings as "
                         "\"Haléře\"\n";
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
