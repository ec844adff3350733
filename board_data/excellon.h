#pragma once

// A reader of Excellon drill files: units, tools, hits and routed slots; the KiCad comments that
// carry X2 attributes (plated or not, via drills) are read too.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BoardData {

// A line longer than this is taken for a file that is not a drill file.
inline constexpr std::size_t MaxExcellonLineLength = 4096;

struct DrillFile
{
    std::string fileFunction; // "Plated,1,2,PTH", "NonPlated,1,2,NPTH", … ; empty without
    bool hasHeader = false;
    bool metric = true;
    bool unitsGiven = false; // METRIC/INCH, M71/M72 seen
    std::size_t hits = 0;
    std::size_t viaHits = 0; // hits of tools marked ViaDrill
    bool toolsMarked = false; // the tools carry .AperFunction: a hit not marked ViaDrill is no via
    std::size_t slots = 0; // G85 slots and routed paths (M15 … M16, or G00 … G01)
    std::size_t tools = 0; // tools that drill at least once
    std::vector<std::string> notes;
    std::string error;
};

// Whether the text looks like a drill file: a header (M48) or tool and coordinate lines.
bool LooksLikeExcellon(std::string_view text);

DrillFile ReadExcellon(std::string_view text);

} // namespace BoardData
