#include "config/price_list_editor.h"

#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"
#include "ui/window_setup.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

namespace {

// The file whose write access decides whether a save to `target` can succeed: the target itself,
// or, where its folder is yet to be made (the firm's), a file in the nearest folder that exists.
std::filesystem::path whereSaveWrites(const std::filesystem::path &target)
{
    std::filesystem::path folder = target.parent_path();
    std::error_code error;
    while (!folder.empty()
        && !std::filesystem::exists(std::filesystem::symlink_status(folder, error))
        && folder.has_relative_path())
        folder = folder.parent_path();
    return folder == target.parent_path() ? target : folder / DataFileName;
}

} // namespace

int RunPriceListEditor(const std::filesystem::path &dataFile)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));

    TKonfiguraceForm form;
    form.setDataFilePath(dataFile);
    form.setOwnProgram(true);
    form.setWindowIcon(ProgramIcon());
    // With no window to open over, the dialog opens centred on the screen.
    CentreOnScreen(form);
    try {
        const DataFileLoadReport report = form.LoadPriceData();
        if (!report.isComplete())
            ShowIncompleteDataFile(nullptr, dataFile, report);
    } catch (const DataFileError &error) {
        ShowDataFileError(nullptr, error);
    }
    // Who may change the firm's prices is a matter of file permissions: say so before any edit.
    if (!dataFile.empty()) {
        const bool package = IsInstalledDataFile(dataFile) && !FirmDataFilePath().empty();
        const std::filesystem::path target = package ? FirmDataFilePath() : dataFile;
        const DataFileWriteAccess access = CheckDataFileWriteAccess(whereSaveWrites(target));
        if (access.kind != DataFileWriteAccess::Allowed) {
            QString advice;
            if (package)
                advice = QStringLiteral(
                    "\n\nToto je ceník z balíčku programu, který aktualizace přepíše. „Ulož“ "
                    "proto úpravy uloží jako vlastní ceník firmy do %1: tam ho programy najdou "
                    "dřív a aktualizace ani odinstalace na něj nesáhnou. Zapisovat tam smí "
                    "správce (spusťte editor přes sudo); jinak „Ulož“ nabídne jiný soubor.")
                             .arg(QString::fromStdString(PathText(target)));
            else
                advice = QStringLiteral(
                    "\n\nÚpravy můžete i tak udělat a „Ulož“ nabídne uložit je do jiného "
                    "souboru; nebo editor zavřete a spusťte ho jako uživatel, který do souboru "
                    "smí zapisovat.");
            ShowMessage(nullptr, QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
                QString::fromStdString(CannotSaveText(access)) + advice);
        }
    }
    form.exec();
    return 0;
}
