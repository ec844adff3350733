#ifdef TESSAROQUINT_BOARD_DATA
#include "board_data/board_json.h"
#endif
#include "command_line/standard_options.h"
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/answer.h"
#include "pricing/firm_contact.h"
#include "tools/common/tool_output.h"
#include "tools/quote/serve.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "tessaroquint-quote";

std::string usage()
{
    return "Použití: tessaroquint-quote [--data SOUBOR] [--quote] [--price-table] [--explain]\n"
           "Spočítá zakázky ze standardního vstupu, jeden objekt JSON na řádek, a na standardní\n"
           "výstup napíše ke každému řádku jeden řádek odpovědi JSON.\n"
           "  --data SOUBOR  datový soubor s ceníkem; bez volby Tessaroquint.DAT ve složce\n"
           "                 programu, jinak ten, který se s programem nainstaloval\n"
           "  --quote        ke každé odpovědi kromě chyby přidá kalkulaci jako text "
           "(\"Kalkulace\")\n"
           "  --price-table  ke každé odpovědi kromě chyby přidá ceny podle počtu kusů a termínu\n"
           "                 (\"CenyPodlePoctu\")\n"
           "  --explain      ke každé odpovědi kromě chyby přidá kroky výpočtu (\"Rozpis\")\n"
           "  --fields       vypíše položky zakázky a odpovědi jako JSON a skončí\n"
           "  --board-data SOUBOR\n"
           "                 přečte data desky (Gerber, vrtací soubory, ZIP), vypíše z nich\n"
           "                 navržené položky zakázky jako JSON a skončí\n"
        + StandardOptionsHelp(17);
}

volatile std::sig_atomic_t g_reloadRequested = 0;

[[maybe_unused]] void requestReload(int)
{
    g_reloadRequested = 1;
}

// SIGHUP asks for the data file again. Without SA_RESTART it also ends a wait for input, so the
// reload and its message come at once rather than with the next order. Windows has no such
// signal; there the list stays as loaded.
void reloadOnHangUp()
{
#ifdef SIGHUP
    struct sigaction reload = {};
    reload.sa_handler = requestReload;
    sigemptyset(&reload.sa_mask);
    sigaction(SIGHUP, &reload, nullptr);
#endif
}

struct Arguments
{
    enum class Action { Serve, Fields, BoardData };
    Action action = Action::Serve;
    std::optional<std::string> dataPath;
    std::string boardDataPath;
    AnswerExtras extras;
    std::string error; // what was wrong with the command line, empty when nothing
};

Arguments readArguments(const std::vector<std::string> &args)
{
    Arguments arguments;
    const auto fail = [&](std::string message) {
        arguments.error = std::move(message);
        return arguments;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view argument = args[i];
        if (argument == "--fields") {
            arguments.action = Arguments::Action::Fields;
            return arguments;
        }
        if (argument == "--quote") {
            arguments.extras.quote = true;
            continue;
        }
        if (argument == "--price-table") {
            arguments.extras.priceMatrix = true;
            continue;
        }
        if (argument == "--explain") {
            arguments.extras.explain = true;
            continue;
        }
        if (argument == "--board-data" || argument.starts_with("--board-data=")) {
            if (argument.size() > 13)
                arguments.boardDataPath = std::string(argument.substr(13));
            else if (i + 1 < args.size() && !args[i + 1].starts_with('-'))
                arguments.boardDataPath = args[++i];
            if (arguments.boardDataPath.empty())
                return fail("volba --board-data očekává název souboru");
            arguments.action = Arguments::Action::BoardData;
            continue;
        }
        std::optional<std::string> value;
        if (argument == "--data") {
            // The next argument is the file, unless it looks like an option: "--data --help"
            // is more likely a slip than a file named "--help" (write --data=--help for that).
            if (i + 1 == args.size())
                return fail("volba --data očekává název souboru");
            if (args[i + 1].starts_with('-'))
                return fail("volba --data očekává název souboru, ne volbu " + args[i + 1]);
            value = args[++i];
        } else if (argument.starts_with("--data=")) {
            value = std::string(argument.substr(7));
            if (value->empty())
                return fail("volba --data očekává název souboru");
        } else if (argument.starts_with('-')) {
            return fail(UnknownOptionMessage(argument));
        } else {
            return fail("nečekaný argument " + std::string(argument)
                + " (zakázky se čtou ze standardního vstupu)");
        }
        if (arguments.dataPath)
            return fail("volba --data je zadána dvakrát");
        arguments.dataPath = std::move(value);
    }
    return arguments;
}

void report(const std::filesystem::path &file, std::string_view message)
{
    std::cerr << ProgramName << ": ";
    // An empty path: the program's folder, and with it the default file, could not be found.
    if (!file.empty())
        std::cerr << EscapeControls(PathText(file)) << ": ";
    std::cerr << EscapeControls(message) << '\n';
}

// At start a short file is priced all the same, as the window does; on a reload there is a whole
// list to keep, and a short file is more likely one still being written. Only a list that is kept
// sets `prices`, its `identity`, named from the very bytes loaded so that a quote never names a
// later file, and `lines`, its complete lines, which decide whether quotes may come from it.
enum class Load { Start, Reload };

bool load(PriceDataSet &prices, std::optional<PriceListIdentity> &identity, int &lines,
    const std::filesystem::path &file, Load when, std::string &error)
{
    try {
        PriceDataSet loaded;
        const DataFileLoadReport report = LoadPriceData(loaded, file);
        if (!report.isComplete()) {
            if (when == Load::Reload) {
                error = "soubor má jen " + std::to_string(report.completeLines) + " z "
                    + std::to_string(DataFileLineCount) + " řádků";
                return false;
            }
            // A client should know the prices may be off.
            std::cerr << ProgramName << ": varování: " << EscapeControls(PathText(file))
                      << ": soubor má jen " << report.completeLines << " z " << DataFileLineCount
                      << " řádků; chybějící ceny a nastavení jsou prázdné, chybějící zaokrouhlení "
                         "„Haléře“\n";
        }
        identity = IdentifyPriceList(loaded, file, report.stamp.modified);
        prices = std::move(loaded);
        lines = report.completeLines;
    } catch (const DataFileError &failure) {
        error = failure.czech();
        return false;
    } catch (const std::exception &failure) {
        error = std::string("neočekávaná chyba: ") + failure.what();
        return false;
    }
    return true;
}

int printed(std::string_view text);

#ifdef TESSAROQUINT_BOARD_DATA
// One JSON object: 0 when something was read, 1 when nothing in the data is usable, 2 when the
// file could not be read at all (missing, broken, over a limit).
int boardData(const std::string &argument)
{
    const std::filesystem::path path = ArgumentPath(argument);
    BoardData::Findings findings;
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    // One byte over the limit is enough to refuse the file; the rest is never read.
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown)
        bytes.reserve(
            static_cast<std::size_t>(std::min<std::uintmax_t>(size, BoardData::MaxFileSize + 1)));
    char buffer[64 * 1024];
    while (file && bytes.size() <= BoardData::MaxFileSize) {
        file.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (!file && !file.eof()) {
        findings.error = "soubor " + PathText(path) + " nelze číst";
        findings.trouble = true;
    } else {
        // Moved, not copied from a braced list: the file may be 50 MB.
        std::vector<BoardData::InputFile> files(1);
        files[0] = {PathText(path.filename()), std::move(bytes)};
        findings = BoardData::ReadBoardData(std::move(files));
    }
    if (printed(BoardData::FindingsJson(findings) + "\n") != 0)
        return 2;
    return findings.trouble ? 2 : findings.usable() ? 0 : 1;
}
#else
int boardData(const std::string &)
{
    std::cerr << ProgramName
              << ": volba --board-data není v tomto sestavení programu k dispozici\n";
    return 2;
}
#endif

int printed(std::string_view text)
{
    if (const int error = WriteAll(1, text)) {
        std::cerr << ProgramName << ": nelze zapisovat na standardní výstup: " << ErrorText(error)
                  << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // First of all, so that a hang-up while the file is first read asks for it again rather than
    // ends the program.
    reloadOnHangUp();
    UseBinaryStandardStreams();
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    // "--data --help" is a slip that the argument reading below reports.
    if (const StandardOption asked = FindStandardOption(args, {"--data"});
        asked != StandardOption::None)
        return printed(StandardOptionText(asked, ProgramName, usage()));
    const Arguments arguments = readArguments(args);
    if (!arguments.error.empty()) {
        std::cerr << UsageErrorText(ProgramName, EscapeControls(arguments.error), usage());
        return UsageErrorStatus;
    }
    if (arguments.action == Arguments::Action::Fields)
        return printed(OrderFieldsJson());
    if (arguments.action == Arguments::Action::BoardData)
        return boardData(arguments.boardDataPath);

    const std::filesystem::path dataFile =
        arguments.dataPath ? ArgumentPath(*arguments.dataPath) : DefaultDataFilePath();
    PriceDataSet prices;
    std::optional<PriceListIdentity> identity;
    std::string error;
    int lines = 0;
    if (!load(prices, identity, lines, dataFile, Load::Start, error)) {
        report(dataFile, error);
        return 1;
    }

    // The quote and the price matrix both date their dispatch days from today, and neither comes
    // from a list that is not whole.
    AnswerExtras extras = arguments.extras;
    extras.context.firm = BuildFirmContact();
    extras.context.priceListPath = PathText(dataFile);
    extras.context.priceListLines = lines;
    // A program that runs for days dates each quote, and its dispatch days, on the day it is made.
    extras.today = [] {
        return LocalDate(
            std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    };

    const auto currentPrices = [&]() -> const PriceDataSet & {
        if (g_reloadRequested) {
            g_reloadRequested = 0;
            // Loaded aside and swapped in whole, so no order sees part of either list.
            std::optional<PriceListIdentity> reloadedIdentity;
            int reloadedLines = 0;
            if (load(prices, reloadedIdentity, reloadedLines, dataFile, Load::Reload, error)) {
                extras.context.priceListLines = reloadedLines;
                // The quote names the list it was priced from.
                extras.context.priceList = std::move(reloadedIdentity);
                report(dataFile, "ceník je znovu načten");
            } else {
                report(dataFile, error + "; dál platí ceník načtený předtím");
            }
        }
        return prices;
    };
    extras.context.priceList = std::move(identity);
    return ServeOrders(0, 1, currentPrices, std::cerr, extras);
}
