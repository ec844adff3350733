#include "app/start_up.h"
#include "program_info.h"
#include "ui/window_setup.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char *Help = R"(Použití: tessaroquint [VOLBA] [ZAKÁZKA]

Orientační ceník zakázkových plošných spojů: okno, ve kterém zákazník popíše jednu zakázku
a při každé změně vidí ceny s DPH i bez ní. Ceny čte z datového souboru Tessaroquint.DAT.
  ZAKÁZKA    uložená zakázka (.json), kterou okno po spuštění otevře; soubor, jehož
             název začíná pomlčkou, zadejte za "--"
  --help     vypíše tento návod
  --version  vypíše verzi programu
)";

} // namespace

int main(int argc, char *argv[])
{
    // Answered before QApplication exists, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help") {
            std::fputs(Help, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("tessaroquint %s\n", TessaroquintVersion);
            return 0;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(TessaroquintVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(TessaroquintAppId));

    InstallCzechTranslations(application);

    // What is left once Qt has taken its own options (-style and the like): an option now is one
    // this program does not know, never a file name, unless it follows "--".
    QStringList arguments;
    bool optionsEnded = false;
    for (const QString &argument : QApplication::arguments().mid(1)) {
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            std::fprintf(stderr, "tessaroquint: neznámá volba %s\n\n%s",
                argument.toLocal8Bit().constData(), Help);
            return 2;
        } else {
            arguments << argument;
        }
    }
    if (arguments.size() > 1) {
        std::fputs("tessaroquint: jen jedna uložená zakázka najednou\n", stderr);
        return 2;
    }

    ProgramWindows windows;
    windows.MainWindow.show();
    // Showing loaded the prices, so the order's material and term can be found in their lists.
    if (!arguments.isEmpty())
        windows.MainWindow.openOrderFile(arguments.front());
    return application.exec();
}
