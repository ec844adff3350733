#include "config/price_list_editor.h"

#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"

#include <QCoreApplication>

int RunPriceListEditor(const std::filesystem::path &dataFile)
{
    // The error box takes its title from here.
    QCoreApplication::setApplicationName(QStringLiteral("Tessaroquint"));

    TKonfiguraceForm form;
    form.setDataFilePath(dataFile);
    try {
        form.LoadPriceData();
    } catch (const DataFileError &error) {
        ShowDataFileError(nullptr, error);
    }
    form.exec();
    return 0;
}
