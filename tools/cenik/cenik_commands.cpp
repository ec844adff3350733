/*
 * Carries out the price list commands on files: export, import, check, public and diff. Each one
 * gets its input through load or readWholeText, which turn the failures they handle into an empty
 * optional, so the work goes on only with data in hand. Results go to `out`, messages to `err`,
 * and the outcome comes back as the exit status. A data file that lacks lines still loads; check,
 * public and diff look at the load report themselves and treat it as a finding, a refusal or just
 * a message.
 */
#include "tools/cenik/cenik_commands.h"

#include "data/error_text.h"
#include "data/price_data_file.h"
#include "tools/cenik/price_list_check.h"
#include "tools/cenik/price_list_diff.h"
#include "tools/cenik/price_list_json.h"
#include "tools/common/tool_output.h"

#include "data/platform.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char *ProgramName = "tessaroquint-cenik";

void report(std::ostream &err, const std::filesystem::path &file, const std::string &message)
{
    err << ProgramName << ": " << EscapeControls(PathText(file)) << ": " << EscapeControls(message)
        << '\n';
}

// Keeps the prices together with the report of reading them, because the completeness and the file
// date in the report are still needed after the load has ended.
struct Loaded
{
    PriceDataSet prices;
    DataFileLoadReport report;
};

// Only a DataFileError becomes a message and nullopt; other exceptions pass on to the caller. A
// file with missing lines still gives a Loaded, so a command that needs the whole list has to ask
// report.isComplete() itself.
std::optional<Loaded> load(const std::filesystem::path &dataFile, std::ostream &err)
{
    Loaded loaded;
    try {
        loaded.report = LoadPriceData(loaded.prices, dataFile);
    } catch (const DataFileError &error) {
        report(err, dataFile, error.czech());
        return std::nullopt;
    }
    return loaded;
}

// The whole file, read without trusting its size: a folder, a device or a file beyond the limit
// gives a message in `problem` instead.
std::optional<std::string> readWholeText(
    const std::filesystem::path &file, std::size_t limit, std::string &problem)
{
    std::optional<platform::InputFile> input;
    try {
        input.emplace(file);
    } catch (const std::system_error &error) {
        problem = "soubor nelze otevřít: " + CzechErrorText(error.code());
        return std::nullopt;
    }
    // A folder has its own branch so that the message carries the system's usual text for it;
    // whatever else is not a regular file gets the general message below.
    if (input->type() == platform::FileType::Directory) {
        problem = "soubor nelze přečíst: "
            + CzechErrorText(std::make_error_code(std::errc::is_a_directory));
        return std::nullopt;
    }
    if (input->type() != platform::FileType::Regular) {
        problem = "není obyčejný soubor";
        return std::nullopt;
    }
    std::string text;
    try {
        // One byte beyond the limit is requested, so that a file of exactly `limit` bytes can be
        // told from a larger one. With a limit of 8 MiB, 8388608 bytes are accepted, and 8388609
        // bytes read mean refusal without reading the rest.
        text = input->read(limit + 1);
    } catch (const std::system_error &error) {
        problem = "soubor nelze přečíst: " + CzechErrorText(error.code());
        return std::nullopt;
    }
    if (text.size() > limit) {
        problem = "soubor je větší než " + std::to_string(limit / (1024 * 1024)) + " MB";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readPriceListText(
    const std::filesystem::path &file, std::string &problem)
{
    std::optional<std::string> text = readWholeText(file, MaxPriceListBytes, problem);
    // This matches the start of the size message built in readWholeText, so the two wordings have
    // to change together; otherwise the addition silently disappears.
    if (!text && problem.starts_with("soubor je větší"))
        problem += ", to není ceník";
    return text;
}

} // namespace

int exportCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err)
{
    const auto loaded = load(dataFile, err);
    if (!loaded)
        return 1;
    out << exportPriceList(loaded->prices);
    // The flush brings a failure of buffered text into the stream state, from which the status is
    // taken.
    out.flush();
    return out ? 0 : 1;
}

int importCommand(
    const std::filesystem::path &jsonFile, const std::filesystem::path &dataFile, std::ostream &err)
{
    std::string problem;
    const std::optional<std::string> text = readPriceListText(jsonFile, problem);
    if (!text) {
        report(err, jsonFile, problem);
        return 1;
    }
    try {
        // importPriceList has finished before SavePriceData is entered, so a rejected JSON text
        // cannot touch the data file. An owner that was not kept is only a warning, and the status
        // stays 0.
        const DataFileSaveReport saved = SavePriceData(importPriceList(*text), dataFile);
        if (!saved.ownerKept())
            err << ProgramName << ": " << EscapeControls(OwnerNotKeptText(dataFile, saved)) << '\n';
    } catch (const PriceListError &error) {
        report(err, jsonFile, error.what());
        return 1;
    } catch (const DataFileError &error) {
        report(err, dataFile, error.czech());
        return 1;
    }
    return 0;
}

int checkCommand(
    const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err, bool forPublic)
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
        out << EscapeControls(finding) << '\n';
    // Right for the firm's own file, wrong for the one customers get.
    const int purchaseValues = CountPurchaseValues(loaded->prices);
    if (purchaseValues > 0)
        out << "soubor obsahuje nákupní ceny (" << purchaseValues
            << " vyplněných buněk a nastavení nákupu); zákazníkům patří soubor bez nich, "
               "tessaroquint-cenik public\n";
    out.flush();
    // Purchase values are printed but kept out of `findings`. With no findings and 5 filled
    // purchase cells the status is therefore 0, or 1 when `forPublic` is set.
    return findings.empty() && !(forPublic && purchaseValues > 0) ? 0 : 1;
}

int publicCommand(const std::filesystem::path &fullFile, const std::filesystem::path &publicFile,
    std::ostream &err)
{
    auto loaded = load(fullFile, err);
    if (!loaded)
        return 1;
    std::error_code same;
    // The files themselves are compared, so another spelling of the path or a link to the same
    // file is caught too. The result is false on an error and for a public file that does not
    // exist yet, hence the error code is not looked at.
    if (std::filesystem::equivalent(fullFile, publicFile, same)) {
        report(err, publicFile, "veřejný ceník nesmí přepsat ceník, ze kterého vzniká");
        return 1;
    }
    // Written out, a cut list would have every line and pass for whole wherever it goes.
    if (!loaded->report.isComplete()) {
        report(err, fullFile,
            "ceník není úplný (má jen " + std::to_string(loaded->report.completeLines) + " z "
                + std::to_string(DataFileLineCount)
                + " řádků), veřejný ceník z něj nelze vytvořit; obnovte prosím soubor ceníku");
        return 1;
    }
    // This empties the copy in memory, before the save; the full file is only read.
    RemovePurchaseData(loaded->prices);
    try {
        const DataFileSaveReport saved = SavePriceData(loaded->prices, publicFile);
        if (!saved.ownerKept())
            err << ProgramName << ": " << EscapeControls(OwnerNotKeptText(publicFile, saved))
                << '\n';
    } catch (const DataFileError &error) {
        report(err, publicFile, error.czech());
        return 1;
    }
    std::error_code error;
    // The date is set after the save because writing gives the file a new one. A failure is only
    // reported, since the price list is already written, and the status stays 0.
    std::filesystem::last_write_time(
        publicFile, std::chrono::file_clock::from_sys(loaded->report.stamp.modified), error);
    if (error)
        report(err, publicFile,
            "soubor je zapsán, ale nelze mu dát datum souboru " + PathText(fullFile) + ": "
                + CzechErrorText(error));
    return 0;
}

int diffCommand(const std::filesystem::path &oldFile, const std::filesystem::path &newFile,
    const std::optional<std::filesystem::path> &ordersFile, bool json, std::ostream &out,
    std::ostream &err)
{
    // Both files are loaded before either result is tested, so one run reports trouble with both.
    const auto before = load(oldFile, err);
    const auto after = load(newFile, err);
    if (!before || !after)
        return 2;
    // Still compared: what a cut file lacks shows as emptied cells.
    for (const auto &[file, loaded] : {std::pair{&oldFile, &*before}, {&newFile, &*after}})
        if (!loaded->report.isComplete())
            report(err, *file, IncompleteDataFileText(*file, loaded->report));

    std::vector<std::string> lines;
    if (ordersFile) {
        std::string problem;
        const std::optional<std::string> text =
            readWholeText(*ordersFile, MaxOrdersFileBytes, problem);
        if (!text) {
            report(err, *ordersFile, problem);
            return 2;
        }
        std::size_t start = 0;
        // Text after the last '\n' still counts as a line, while a final '\n' adds none.
        // "a\n\nb\n" gives "a", "" and "b": the blank line is kept, so later lines keep their
        // position.
        while (start < text->size()) {
            const std::size_t end = text->find('\n', start);
            lines.push_back(text->substr(start, end == std::string::npos ? end : end - start));
            start = end == std::string::npos ? text->size() : end + 1;
        }
    }
    const OrderComparison orders = ordersFile
        ? CompareOrders(lines, before->prices, after->prices)
        : CompareOrders(RepresentativeOrders(), before->prices, after->prices, true);
    if (!orders.error.empty()) {
        report(err, *ordersFile, orders.error);
        return 2;
    }
    const std::vector<PriceListChange> changes = ComparePriceLists(before->prices, after->prices);
    out << (json ? DiffJson(changes, orders) : DiffText(changes, orders));
    out.flush();
    // Changed order totals do not enter the status; the cells and settings alone decide it.
    return changes.empty() ? 0 : 1;
}
