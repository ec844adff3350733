/*
 * Turns the command line of the price list tool into one call of a command function and its result
 * into the exit status. main obtains the arguments and catches what escapes; run answers help and
 * version first, then parses the arguments of the named command and refuses wrong ones before the
 * command opens a file. Commands that print a result go through withOutput, which owns the output
 * stream and has the last word on the status. import and public write to a file instead and are
 * called directly.
 */
#include "command_line/standard_options.h"
#include "tools/cenik/cenik_commands.h"
#include "tools/common/tool_output.h"

#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *Usage = R"(Použití:
  tessaroquint-cenik export SOUBOR.DAT
      vypíše ceník z datového souboru jako JSON na standardní výstup
  tessaroquint-cenik import SOUBOR.json -o SOUBOR.DAT
      zapíše ceník z JSON do datového souboru; při chybě nezapíše nic
  tessaroquint-cenik check [--public] SOUBOR.DAT
      vypíše po řádcích, co v ceníku způsobí chybné chování okna;
      když něco najde, skončí s kódem 1; nákupní ceny jen ohlásí,
      s volbou --public (soubor pro zákazníky) skončí kvůli nim s kódem 1
  tessaroquint-cenik public SOUBOR.DAT -o VEREJNY.DAT
      zapíše ceník bez nákupních cen a nastavení nákupu, pro zákazníky a web;
      nový soubor má datum původního, kalkulace z obou nesou týž otisk
  tessaroquint-cenik diff [--json] [--orders ZAKAZKY.json] STARY.DAT NOVY.DAT
      vypíše každou změněnou buňku a nastavení slovy editoru (staré → nové),
      pak zakázky, jejichž cena se změnila: asi dvacet typických, nebo
      zakázky ze souboru (jedna na řádek jako pro tessaroquint-quote);
      --json pro skripty; kód 0 ceníky stejné, 1 liší se, 2 chyba
  tessaroquint-cenik --help
      vypíše tento návod (také -h)
  tessaroquint-cenik --version
      vypíše verzi programu
)";

constexpr const char *ProgramName = "tessaroquint-cenik";

// The message may quote an argument as it was typed, so its control characters are escaped before
// it reaches the terminal. Returning the status lets the parsing code stop with a single return
// statement.
int usageError(const std::string &message)
{
    std::cerr << UsageErrorText(ProgramName, EscapeControls(message), Usage);
    return UsageErrorStatus;
}

// Runs the command on standard output, which stops at its first failed write; that failure is
// reported here and overrides the command's own status with `failed`.
template <typename Command> int withOutput(Command command, int failed = 1)
{
    DescriptorOutput out(1);
    int status = command(out);
    // The flush has to come before error() is asked: a failure in writing the last buffered text
    // would otherwise go unnoticed and the command's own status would stand.
    out.flush();
    if (out.error()) {
        std::cerr << "tessaroquint-cenik: nelze zapisovat na standardní výstup: "
                  << ErrorText(out.error()) << '\n';
        status = failed;
    }
    return status;
}

int run(const std::vector<std::string> &args)
{
    // Help and version wherever they are asked for, except as the file name of -o or --orders.
    if (const StandardOption asked = FindStandardOption(args, {"-o", "--orders"});
        asked != StandardOption::None)
        return withOutput([asked](std::ostream &out) {
            out << StandardOptionText(asked, ProgramName, Usage);
            return 0;
        });
    // This has to come before args[0] is read below.
    if (args.empty())
        return usageError("chybí příkaz");
    const std::string &command = args[0];
    // A lone "-" and an empty argument are not taken for options; both end at the unknown command
    // message at the bottom.
    if (command.size() > 1 && command[0] == '-')
        return usageError(UnknownOptionMessage(command));
    if (command == "export" || command == "check") {
        std::vector<std::string> files;
        bool forPublic = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // With export, --public falls through to the next branch and is refused. An argument
            // that starts with '-' is not accepted as a file, so such a file has to be given with
            // its folder, as in ./-a.dat.
            if (command == "check" && args[i] == "--public")
                forPublic = true;
            else if (args[i].empty() || args[i][0] == '-')
                return usageError("nečekaný argument \"" + args[i] + "\"");
            else
                files.push_back(args[i]);
        }
        if (files.size() != 1)
            return usageError("příkaz " + command + " očekává právě jeden datový soubor");
        // Capturing the local variables by reference works because withOutput runs the lambda
        // before it returns.
        return withOutput([&](std::ostream &out) {
            return command == "export"
                ? exportCommand(ArgumentPath(files[0]), out, std::cerr)
                : checkCommand(ArgumentPath(files[0]), out, std::cerr, forPublic);
        });
    }
    if (command == "diff") {
        std::vector<std::string> files;
        std::optional<std::string> orders;
        bool json = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--json") {
                json = true;
            } else if (args[i] == "--orders") {
                // The end of the arguments is tested before args[i + 1] is read. A value that
                // looks like an option is refused, so `diff --orders --json A B` does not take
                // "--json" for a file name, and a second --orders is an error.
                if (i + 1 == args.size() || orders || args[i + 1].empty() || args[i + 1][0] == '-')
                    return usageError("volba --orders očekává jeden soubor zakázek");
                // Stepping over the value keeps the next round from counting it as a data file.
                orders = args[++i];
            } else if (args[i].empty() || args[i][0] == '-') {
                return usageError("nečekaný argument \"" + args[i] + "\"");
            } else {
                files.push_back(args[i]);
            }
        }
        if (files.size() != 2)
            return usageError("příkaz diff očekává dva datové soubory, STARY.DAT NOVY.DAT");
        // As diff: 1 means the lists differ, so trouble is 2.
        return withOutput(
            [&](std::ostream &out) {
                return diffCommand(ArgumentPath(files[0]), ArgumentPath(files[1]),
                    orders ? std::optional(ArgumentPath(*orders)) : std::nullopt, json, out,
                    std::cerr);
            },
            2);
    }
    if (command == "import" || command == "public") {
        std::string source;
        std::string dataFile;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o") {
                // An empty `dataFile` stands for "no -o so far", which works because an empty
                // value is refused here. A repeated -o is thus a usage error.
                if (i + 1 == args.size() || !dataFile.empty() || args[i + 1].empty()
                    || args[i + 1][0] == '-')
                    return usageError("volba -o očekává jeden datový soubor");
                dataFile = args[++i];
            } else if (!args[i].empty() && args[i][0] != '-' && source.empty()) {
                // The first plain argument becomes the source, before or after -o. A second one
                // fails the source.empty() test, so `import a.json b.json -o c.dat` stops at
                // "b.json".
                source = args[i];
            } else {
                return usageError("nečekaný argument \"" + args[i] + "\"");
            }
        }
        if (command == "public") {
            if (source.empty() || dataFile.empty())
                return usageError("příkaz public očekává SOUBOR.DAT -o VEREJNY.DAT");
            return publicCommand(ArgumentPath(source), ArgumentPath(dataFile), std::cerr);
        }
        if (source.empty() || dataFile.empty())
            return usageError("příkaz import očekává SOUBOR.json -o SOUBOR.DAT");
        return importCommand(ArgumentPath(source), ArgumentPath(dataFile), std::cerr);
    }
    return usageError("neznámý příkaz \"" + command + "\"");
}

} // namespace

int main(int argc, char **argv)
{
    UseBinaryStandardStreams();
    // Declared outside the try block so that the handler can see which command ran. It is still
    // empty when ProgramArguments itself throws, so the handler tests that before reading args[0].
    std::vector<std::string> args;
    try {
        args = ProgramArguments(argc, argv);
        return run(args);
    } catch (const std::exception &error) {
        // Whatever the commands did not foresee ends with a message rather than an abort, and
        // with the status of a failure of that command: for diff 1 would say the lists differ.
        if (dynamic_cast<const std::bad_alloc *>(&error))
            std::cerr << "tessaroquint-cenik: nedostatek paměti\n";
        else
            std::cerr << "tessaroquint-cenik: neočekávaná chyba: " << EscapeControls(error.what())
                      << '\n';
        return !args.empty() && args[0] == "diff" ? 2 : 1;
    }
}
