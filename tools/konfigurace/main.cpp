// tessaroquint-konfigurace: the price list editor over "Tessaroquint.DAT" beside the program.

#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "program_info.h"
#include "ui/windows.h"

#include <QApplication>
#include <QStringList>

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
    InstallCzechTranslations(application);
    // Whatever Qt left of the command line is nothing this program takes.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "tessaroquint-konfigurace: neznámý argument %s\n\n%s",
            arguments.front().toLocal8Bit().constData(), Help);
        return 2;
    }
    QGuiApplication::setDesktopFileName(
        QString::fromLatin1(TessaroquintAppId) + QStringLiteral(".konfigurace"));
    return RunPriceListEditor(DefaultDataFilePath());
}
