#pragma once

// The program's three windows, created once and in this order: the order window first (the form
// inside the main window with the menu bar), so that it is the main window, then the configuration
// dialog, which holds the price data set, and the contact dialog. Show the main window only once
// this exists: the form's show handler loads the prices through KonfiguraceForm. The program, the
// benchmarks and the window tests all start this way.

#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#include "app/order_menu.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"

#include <filesystem>

struct ProgramWindows
{
    explicit ProgramWindows(const std::filesystem::path &dataFile = DefaultDataFilePath());

    OrderMenuWindow MainWindow;
    TTessaroquintform &Tessaroquintform = MainWindow.form();
    TKonfiguraceForm KonfiguraceForm{&Tessaroquintform};
    TAbout About{&Tessaroquintform};
};
