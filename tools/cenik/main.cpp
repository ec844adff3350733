#include "program_info.h"
#include "tools/cenik/cenik_commands.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char *Usage = R"(Použití:
  tessaroquint-cenik export SOUBOR.DAT
      vypíše ceník z datového souboru jako JSON na standardní výstup
  tessaroquint-cenik import SOUBOR.json -o SOUBOR.DAT
      zapíše ceník z JSON do datového souboru; při chybě nezapíše nic
  tessaroquint-cenik check SOUBOR.DAT
      vypíše po řádcích, co v ceníku způsobí chybné chování okna;
      když něco najde, skončí s kódem 1
  tessaroquint-cenik --help
      vypíše tento návod
  tessaroquint-cenik --version
      vypíše verzi programu
)";

int usageError(const std::string &message)
{
    std::cerr << "tessaroquint-cenik: " << message << "\n\n" << Usage;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto &arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "tessaroquint-cenik " << TessaroquintVersion << '\n';
            return 0;
        }
    }
    if (args.empty())
        return usageError("chybí příkaz");
    const std::string &command = args[0];
    if (command == "export" || command == "check") {
        if (args.size() != 2 || args[1].empty() || args[1][0] == '-')
            return usageError("příkaz " + command + " očekává právě jeden datový soubor");
        return command == "export" ? exportCommand(args[1], std::cout, std::cerr)
                                   : checkCommand(args[1], std::cout, std::cerr);
    }
    if (command == "import") {
        std::string jsonFile;
        std::string dataFile;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o") {
                if (i + 1 == args.size() || !dataFile.empty())
                    return usageError("volba -o očekává jeden datový soubor");
                dataFile = args[++i];
            } else if (!args[i].empty() && args[i][0] != '-' && jsonFile.empty()) {
                jsonFile = args[i];
            } else {
                return usageError("nečekaný argument \"" + args[i] + "\"");
            }
        }
        if (jsonFile.empty() || dataFile.empty())
            return usageError("příkaz import očekává SOUBOR.json -o SOUBOR.DAT");
        return importCommand(jsonFile, dataFile, std::cerr);
    }
    return usageError("neznámý příkaz \"" + command + "\"");
}
