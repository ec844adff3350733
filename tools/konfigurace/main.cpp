// tessaroquint-konfigurace: the price list editor over the given file, or the one the programs
// find.

#include "command_line/standard_options.h"
#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "program_info.h"
#include "ui/window_setup.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char *ProgramName = "tessaroquint-konfigurace";

std::string help()
{
    return R"(Použití: tessaroquint-konfigurace [VOLBA] [SOUBOR]

Úprava ceníku pro pracovníky firmy: konfigurační dialog nad datovým souborem se všemi
tabulkami a nastaveními. Bez SOUBORU upraví Tessaroquint.DAT, který najdou programy: vedle
programu, jinak /etc/tessaroquint/Tessaroquint.DAT, jinak ceník balíčku. "Ulož" zapíše soubor,
odkud byl načten, ceník balíčku ale vždy jako vlastní ceník firmy do /etc/tessaroquint/; když
to nejde, editor zůstane otevřený se všemi úpravami a nabídne jiný soubor. Soubor, který se
nenačetl celý, přepíše jen na výslovný pokyn. Zavření okna, Esc nebo "Zruš" editor ukončí;
neuložené úpravy předtím nabídne uložit nebo zahodit.
)" + StandardOptionsHelp(15);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = AnswerStandardOption(argc, argv, ProgramName, help()))
        return *answered;

    QApplication application(argc, argv);
    InstallCzechTranslations(application);
    // What is left once Qt has taken its own options (-platform, -style).
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // An option now is one this program does not know; a second file is one too many.
    const auto option = std::find_if(arguments.begin(), arguments.end(),
        [](const QString &argument) { return argument.startsWith('-'); });
    if (option != arguments.end() || arguments.size() > 1) {
        const std::string message = option != arguments.end()
            ? UnknownOptionMessage(option->toLocal8Bit().toStdString())
            : "nečekaný argument " + arguments[1].toLocal8Bit().toStdString();
        std::fputs(UsageErrorText(ProgramName, message, help()).c_str(), stderr);
        return UsageErrorStatus;
    }
    QGuiApplication::setDesktopFileName(
        QString::fromLatin1(TessaroquintAppId) + QStringLiteral(".konfigurace"));
    return RunPriceListEditor(arguments.isEmpty()
            ? DefaultDataFilePath()
            : std::filesystem::path(arguments[0].toStdU16String()));
}
