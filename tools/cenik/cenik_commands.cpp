#include "tools/cenik/cenik_commands.h"

#include "data/price_data_file.h"
#include "tools/cenik/price_list_check.h"
#include "tools/cenik/price_list_json.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace {

constexpr const char *ProgramName = "tessaroquint-cenik";

void report(std::ostream &err, const std::filesystem::path &file, const std::string &message)
{
    err << ProgramName << ": " << file.string() << ": " << message << '\n';
}

std::optional<PriceDataSet> load(const std::filesystem::path &dataFile, std::ostream &err)
{
    PriceDataSet prices;
    try {
        LoadPriceData(prices, dataFile);
    } catch (const DataFileError &error) {
        report(err, dataFile, error.what());
        return std::nullopt;
    }
    return prices;
}

} // namespace

int exportCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err)
{
    const auto prices = load(dataFile, err);
    if (!prices)
        return 1;
    out << exportPriceList(*prices);
    out.flush();
    return out ? 0 : 1;
}

int importCommand(
    const std::filesystem::path &jsonFile, const std::filesystem::path &dataFile, std::ostream &err)
{
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) {
        report(err, jsonFile, "soubor nelze otevřít");
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        report(err, jsonFile, "soubor nelze přečíst");
        return 1;
    }
    try {
        SavePriceData(importPriceList(text), dataFile);
    } catch (const PriceListError &error) {
        report(err, jsonFile, error.what());
        return 1;
    } catch (const DataFileError &error) {
        report(err, dataFile, error.what());
        return 1;
    }
    return 0;
}

int checkCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err)
{
    const auto prices = load(dataFile, err);
    if (!prices)
        return 1;
    const auto findings = checkPriceList(*prices);
    for (const auto &finding : findings)
        out << finding << '\n';
    out.flush();
    return findings.empty() ? 0 : 1;
}
