#include "app/start_up.h"
#include "command_line/standard_options.h"
#include "program_info.h"
#include "ui/window_setup.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr const char *ProgramName = "tessaroquint";

std::string help()
{
    return R"(Použití: tessaroquint [VOLBA] [ZAKÁZKA]

Orientační ceník zakázkových plošných spojů: okno, ve kterém zákazník popíše jednu zakázku
a při každé změně vidí ceny s DPH i bez ní. Ceny čte z datového souboru Tessaroquint.DAT.
  ZAKÁZKA      uložená zakázka (.json), kterou okno po spuštění otevře; soubor,
               jehož název začíná pomlčkou, zadejte za "--"
)" + StandardOptionsHelp(15);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = AnswerStandardOption(argc, argv, ProgramName, help()))
        return *answered;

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
            std::fputs(UsageErrorText(ProgramName,
                           UnknownOptionMessage(argument.toLocal8Bit().toStdString()), help())
                           .c_str(),
                stderr);
            return UsageErrorStatus;
        } else {
            arguments << argument;
        }
    }
    if (arguments.size() > 1) {
        std::fputs("tessaroquint: jen jedna uložená zakázka najednou\n", stderr);
        return UsageErrorStatus;
    }

    ProgramWindows windows;
    windows.MainWindow.show();
    // Showing loaded the prices, so the order's material and term can be found in their lists.
    if (!arguments.isEmpty())
        windows.MainWindow.openOrderFile(arguments.front());
    return application.exec();
}
