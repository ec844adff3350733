// The board data readers on arbitrary bytes: the Gerber and the drill reader each either read the
// bytes or give a Czech reason, keep nothing of a file they refuse, and the whole reader (a zip
// included, when the bytes are one) answers with one JSON object; nothing crashes or hangs.

#include "board_data/board_data.h"
#include "board_data/board_json.h"
#include "board_data/excellon.h"
#include "board_data/gerber.h"
#include "fuzz/fuzz_check.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const BoardData::GerberLayer gerber = BoardData::ReadGerber(bytes);
    if (!gerber.error.empty())
        fuzzCheck(gerber.segments.empty(), "a refused Gerber keeps no outline");
    fuzzCheck(gerber.viaPads <= gerber.flashes, "via pads are flashes");
    fuzzCheck(gerber.segments.size() <= BoardData::MaxGerberSegments, "the outline stays bounded");

    const BoardData::DrillFile drill = BoardData::ReadExcellon(bytes);
    fuzzCheck(drill.viaHits <= drill.hits, "via hits are hits");

    // The name decides nothing the content does not; a Gerber name makes the name rules run too.
    const BoardData::Findings findings =
        BoardData::ReadBoardData({{"board-Edge_Cuts.gbr", std::string(bytes)}});
    nlohmann::json answer;
    try {
        answer = nlohmann::json::parse(BoardData::FindingsJson(findings));
    } catch (const nlohmann::json::exception &) {
        fuzzCheck(false, "the answer is valid JSON");
    }
    fuzzCheck(answer.is_object(), "the answer is one JSON object");
    fuzzCheck(answer.contains("error") == !findings.error.empty(), "an error is answered as one");
    return 0;
}
