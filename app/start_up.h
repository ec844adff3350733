#pragma once

// The program's three windows, created once and in this order: the order window first, so that it
// is the main window, then the configuration dialog, which holds the price data set, and the
// contact dialog. Show the order window only once this exists: its show handler loads the prices
// through KonfiguraceForm. The program, the benchmarks and the window tests all start this way.

#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"

#include <filesystem>

struct ProgramWindows
{
    explicit ProgramWindows(const std::filesystem::path &dataFile = DefaultDataFilePath());

    TTessaroquintform Tessaroquintform;
    TKonfiguraceForm KonfiguraceForm{&Tessaroquintform};
    TAbout About{&Tessaroquintform};
};
