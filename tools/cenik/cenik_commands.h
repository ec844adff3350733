#pragma once

// The commands of tessaroquint-cenik on files, apart from the argument handling. Each
// returns the exit status: 0 done (for check: nothing found), 1 bad input or a finding.
// Diagnostics go to `err` in Czech, prefixed with the program and file name, with control
// characters escaped; so are the findings of check. A failed write to `out` stops the output;
// the caller reports it.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>

// The largest JSON price list import reads; a real one is about 12 kB.
inline constexpr std::size_t MaxPriceListBytes = 8 * 1024 * 1024;

int exportCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err);
// Nothing is written unless the whole JSON file is accepted; the write itself is atomic.
int importCommand(const std::filesystem::path &jsonFile, const std::filesystem::path &dataFile,
    std::ostream &err);
// Purchase prices in the file are a finding, but for the status only when `forPublic`: a file meant
// for customers must hold none.
int checkCommand(const std::filesystem::path &dataFile, std::ostream &out, std::ostream &err,
    bool forPublic = false);
// Writes the price list of `fullFile` to `publicFile` with every purchase table and setting empty,
// dated as `fullFile`, so that both name the same price list in a quote. A `fullFile` that lacks
// lines is refused: the public file would have them all, empty, and look whole.
int publicCommand(const std::filesystem::path &fullFile, const std::filesystem::path &publicFile,
    std::ostream &err);

// The orders file of diff may hold many orders; a line is at most what the batch calculator takes.
inline constexpr std::size_t MaxOrdersFileBytes = 64 * 1024 * 1024;

// Every changed cell and setting, then how the orders' totals change (the built-in typical orders,
// or the order lines of `ordersFile`); as text or as JSON. Returns 0 when the lists hold the same,
// 1 when they differ, 2 when a file cannot be read (as diff does).
int diffCommand(const std::filesystem::path &oldFile, const std::filesystem::path &newFile,
    const std::optional<std::filesystem::path> &ordersFile, bool json, std::ostream &out,
    std::ostream &err);
