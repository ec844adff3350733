#pragma once

// The firm's price list editor: the configuration dialog alone over one data file. The order window
// offers no way to change prices, so this is where they are kept.

#include <filesystem>

// Loads the file, reporting a failure in the error box and going on with the empty data set as the
// order window does, then shows the dialog modally; saving writes the file, and the close returns.
int RunPriceListEditor(const std::filesystem::path &dataFile);
