/*
 * Sets the data file's path, then attaches both dialogs to the main window.
 */
#include "app/start_up.h"

ProgramWindows::ProgramWindows(const std::filesystem::path &dataFile)
{
    KonfiguraceForm.setDataFilePath(dataFile);
    MainWindow.attach(KonfiguraceForm, About);
}
