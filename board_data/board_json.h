#pragma once

// The findings as the batch calculator writes them: one JSON object on one line.

#include "board_data/board_data.h"

#include <string>

namespace BoardData {

// "X", "Y", "Deska", "MedeneVrstvy", "Prokovy", "Otvory", "Obrysy" where known, "Zdroj" (field →
// file), "Upozorneni" (notes); or "error" alone.
std::string FindingsJson(const Findings &findings);

} // namespace BoardData
