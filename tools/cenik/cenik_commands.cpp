#include "tools/cenik/cenik_commands.h"

#include "data/price_data_file.h"
#include "tools/cenik/price_list_check.h"
#include "tools/cenik/price_list_json.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char *ProgramName = "tessaroquint-cenik";

void report(std::ostream &err, const std::filesystem::path &file, const std::string &message)
{
    err << ProgramName << ": " << file.string() << ": " << message << '\n';
}

struct Loaded
{
    PriceDataSet prices;
    DataFileLoadReport report;
};

std::optional<Loaded> load(const std::filesystem::path &dataFile, std::ostream &err)
{
    Loaded loaded;
    try {
        loaded.report = LoadPriceData(loaded.prices, dataFile);
    } catch (const DataFileError &error) {
        report(err, dataFile, error.what());
        return std::nullopt;
    }
    return loaded;
}

} // namespace

int exportCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err)
{
    const auto loaded = load(dataFile, err);
    if (!loaded)
        return 1;
    out << exportPriceList(loaded->prices);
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
        const DataFileSaveReport saved = SavePriceData(importPriceList(text), dataFile);
        if (!saved.ownerKept())
            err << ProgramName << ": " << OwnerNotKeptText(dataFile, saved) << '\n';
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
    const auto loaded = load(dataFile, err);
    if (!loaded)
        return 1;
    std::vector<std::string> findings;
    if (!loaded->report.isComplete())
        findings.push_back("soubor má jen " + std::to_string(loaded->report.completeLines)
            + " úplných řádků z " + std::to_string(DataFileLineCount)
            + "; chybějící ceny a nastavení jsou prázdné, chybějící zaokrouhlení „Haléře“");
    for (auto &finding : checkPriceList(loaded->prices))
        findings.push_back(std::move(finding));
    for (const auto &finding : findings)
        out << finding << '\n';
    out.flush();
    return findings.empty() ? 0 : 1;
}
