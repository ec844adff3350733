#pragma once

// The three commands of tessaroquint-cenik on files, apart from the argument handling. Each
// returns the exit status: 0 done (for check: nothing found), 1 bad input or a finding.
// Diagnostics go to `err` in Czech, prefixed with the program and file name.

#include <filesystem>
#include <iosfwd>

int exportCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err);
// Nothing is written unless the whole JSON file is accepted; the write itself is atomic.
int importCommand(const std::filesystem::path &jsonFile, const std::filesystem::path &dataFile,
    std::ostream &err);
int checkCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err);
