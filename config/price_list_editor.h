#pragma once

// The firm's price list editor: the configuration dialog alone over one data file. The order window
// offers no way to change prices, so this is where they are kept.

#include <filesystem>

// Loads the file, reporting a failure in the error box and going on with the empty data set as the
// order window does, and says so when the file lacks lines or this user may not save it; then
// shows the dialog modally. Saving writes the file it loaded (the firm's own list in place of the
// package's), and the close returns, once any unsaved edits are saved or dropped as the user says.
int RunPriceListEditor(const std::filesystem::path &dataFile);
