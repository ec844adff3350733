// tessaroquint-konfigurace: the price list editor over "Tessaroquint.DAT" beside the program.

#include "config/price_list_editor.h"
#include "data/price_data_file.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    return RunPriceListEditor(DefaultDataFilePath());
}
