// What the Gerber and Excellon readers make of each file named on the command line, one JSON object
// a line, for comparison with another reader: the kind, the counts, and the extents of the centre
// lines of draws and region contours in mm.

#include "board_data/excellon.h"
#include "board_data/gerber.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    using namespace BoardData;
    for (int k = 1; k < argc; ++k) {
        std::ifstream in(argv[k], std::ios::binary);
        const std::string text(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json answer = {{"file", argv[k]}};
        if (!in.good() && !in.eof()) {
            answer["type"] = "unreadable";
        } else if (LooksLikeGerber(text)) {
            const GerberLayer layer = ReadGerber(text, true);
            answer["type"] = "gerber";
            answer["error"] = layer.error;
            answer["draws"] = layer.draws;
            answer["flashes"] = layer.flashes;
            answer["regions"] = layer.regions;
            if (!layer.segments.empty()) {
                Box box = SegmentBox(layer.segments.front());
                for (const Segment &segment : layer.segments) {
                    const Box b = SegmentBox(segment);
                    box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY),
                        std::max(box.maxX, b.maxX), std::max(box.maxY, b.maxY)};
                }
                answer["extents_mm"] = {box.minX, box.minY, box.maxX, box.maxY};
            }
        } else if (LooksLikeExcellon(text)) {
            const DrillFile drill = ReadExcellon(text);
            answer["type"] = "drill";
            answer["error"] = drill.error;
            answer["hits"] = drill.hits;
            answer["slots"] = drill.slots;
        } else {
            answer["type"] = "none";
        }
        std::cout << answer.dump() << '\n';
    }
    return 0;
}
