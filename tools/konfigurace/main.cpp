// tessaroquint-konfigurace: the price list editor over "Tessaroquint.DAT" beside the program.

#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "program_info.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char *Help = R"(Použití: tessaroquint-konfigurace [VOLBA]

Úprava ceníku pro pracovníky firmy: konfigurační dialog nad datovým souborem Tessaroquint.DAT
se všemi tabulkami a nastaveními. "Ulož" zapíše soubor, odkud byl načten, "Zruš" jej načte znovu.
  --help     vypíše tento návod
  --version  vypíše verzi programu
)";

} // namespace

int main(int argc, char *argv[])
{
    // Answered before QApplication exists, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::fputs(Help, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("tessaroquint-konfigurace %s\n", TessaroquintVersion);
            return 0;
        }
    }

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(
        QString::fromLatin1(TessaroquintAppId) + QStringLiteral(".konfigurace"));
    return RunPriceListEditor(DefaultDataFilePath());
}
