// tessaroquint-konfigurace: the price list editor over the given file, or the one the programs
// find.

#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "program_info.h"
#include "ui/window_setup.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

constexpr const char *Help = R"(Použití: tessaroquint-konfigurace [VOLBA] [SOUBOR]

Úprava ceníku pro pracovníky firmy: konfigurační dialog nad datovým souborem se všemi
tabulkami a nastaveními. Bez SOUBORU upraví Tessaroquint.DAT, který najdou programy: vedle
programu, jinak /etc/tessaroquint/Tessaroquint.DAT, jinak ceník balíčku. "Ulož" zapíše soubor,
odkud byl načten, ceník balíčku ale vždy jako vlastní ceník firmy do /etc/tessaroquint/; když
to nejde, editor zůstane otevřený se všemi úpravami a nabídne jiný soubor. Soubor, který se
nenačetl celý, přepíše jen na výslovný pokyn. Zavření okna, Esc nebo "Zruš" editor ukončí;
neuložené úpravy předtím nabídne uložit nebo zahodit.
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
    // What is left once Qt has taken its own options (-platform, -style).
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
        std::fprintf(stderr, "tessaroquint-konfigurace: nečekaný argument %s\n\n%s",
            arguments.back().toLocal8Bit().constData(), Help);
        return 2;
    }
    QGuiApplication::setDesktopFileName(
        QString::fromLatin1(TessaroquintAppId) + QStringLiteral(".konfigurace"));
    return RunPriceListEditor(arguments.isEmpty()
            ? DefaultDataFilePath()
            : std::filesystem::path(arguments[0].toStdU16String()));
}
