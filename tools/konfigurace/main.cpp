// The firm's price list editor: the configuration dialog alone over "Tessaroquint.DAT" beside the
// program. The order window offers no way to change prices, so this is where they are kept.

#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tessaroquint"));

    TKonfiguraceForm form;
    try {
        form.LoadPriceData();
    } catch (const DataFileError &error) {
        // As in the order window: report it and edit the empty data set.
        ShowDataFileError(nullptr, error);
    }
    form.exec();
    return 0;
}
