#include "config/price_list_editor.h"

#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"
#include "ui/windows.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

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
        const DataFileWriteAccess access = CheckDataFileWriteAccess(dataFile);
        if (access.kind != DataFileWriteAccess::Allowed) {
            QString advice;
            if (IsInstalledDataFile(dataFile) && !FirmDataFilePath().empty())
                advice = QStringLiteral(
                    "\n\nToto je ceník z balíčku programu, který aktualizace přepíše. Vlastní "
                    "ceník firmy patří do %1: tam ho programy najdou dřív a aktualizace ani "
                    "odinstalace na něj nesáhnou. „Ulož“ ho tam nabídne uložit; zapisovat tam "
                    "smí správce (spusťte editor přes sudo).")
                             .arg(QString::fromStdString(PathText(FirmDataFilePath())));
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
