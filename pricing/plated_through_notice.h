#pragma once

// What the order window says instead of pricing a plated-through board, and what the batch
// calculator answers when one is asked for. UTF-8; a lone carriage return separates its two lines,
// which the window's box shows as a line break.

#include <string_view>

inline constexpr std::string_view PlatedThroughNotice =
    "Ceny prokovených desek zatím nejsou v tomto ceníku obsaženy,\rrádi Vám je sdělíme na dotaz.";
