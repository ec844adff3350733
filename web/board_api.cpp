// The page's reader of board data: the programs' C++ (board_data/) as a WebAssembly module of its
// own, which the page loads only when the customer chooses files. The zip's directory is read
// here as in the programs; its deflated entries are inflated by the browser, which does so only
// asynchronously: a read that meets one not yet inflated answers with the entries it needs, the
// page inflates them and hands them in, and the read runs again from the start. Texts cross as
// UTF-8; an answer stays valid until the next call.

#include "board_data/archive.h"
#include "board_data/board_data.h"
#include "board_data/board_json.h"
#include "board_data/order_compare.h"
#include "data/price_data_set.h"
#include "order_io/order_line.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using BoardData::DeflatedEntry;
using BoardData::Inflation;

std::vector<BoardData::InputFile> files;

// What the browser made of each entry asked for: its bytes, or nothing when the data is broken.
struct Inflated
{
    bool ok = false;
    std::string bytes;
};
std::map<std::string, Inflated> inflated;

struct Request
{
    std::string key;
    std::string compressed;
};
std::vector<Request> requests;

std::string answer;

// What the last read found, for the comparisons with the order as the customer changes it.
BoardData::Findings lastFindings;

// Names an entry across the reads: two archives of one name in one choice of files still differ
// in where the entry lies, its CRC or its size.
std::string entryKey(const DeflatedEntry &entry)
{
    return std::string(entry.archive) + '\n' + std::to_string(entry.offset) + '\n'
        + std::to_string(entry.crc) + '\n' + std::to_string(entry.compressed.size()) + '\n'
        + std::to_string(entry.size);
}

Inflation inflateInBrowser(const DeflatedEntry &entry, std::size_t limit, std::string &bytes)
{
    const std::string key = entryKey(entry);
    const auto found = inflated.find(key);
    if (found == inflated.end()) {
        requests.push_back({key, std::string(entry.compressed)});
        return Inflation::Pending;
    }
    if (!found->second.ok)
        return Inflation::Broken;
    // The page stops at limit + 1 bytes as zlib does in the programs.
    bytes.assign(found->second.bytes, 0, limit + 1);
    return Inflation::Done;
}

const char *dump(const nlohmann::ordered_json &json)
{
    answer = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

} // namespace

extern "C" {

// Forgets the files, and what was inflated for them, of the read before.
EMSCRIPTEN_KEEPALIVE void boardBegin()
{
    files.clear();
    inflated.clear();
    requests.clear();
    lastFindings = {};
}

EMSCRIPTEN_KEEPALIVE void boardAddFile(const char *name, const char *bytes, std::size_t size)
{
    files.push_back({name, std::string(bytes, size)});
}

// An entry asked for by boardRead, as the browser inflated it (at most `limit` + 1 bytes); ok 0:
// the browser found the data broken.
EMSCRIPTEN_KEEPALIVE void boardInflated(
    const char *key, const char *bytes, std::size_t size, int ok)
{
    inflated[key] = {ok != 0, ok != 0 ? std::string(bytes, size) : std::string()};
}

// {"pending": n, "limit": bytes}: inflate the n entries of boardRequest… and read again. Or the
// findings: "json" the batch calculator's JSON text, "suggested" each field with its value, file
// and reason, "notes", "error" (empty when read), "trouble".
EMSCRIPTEN_KEEPALIVE const char *boardRead()
{
    requests.clear();
    BoardData::Unpacked unpacked = BoardData::Unpack(files, inflateInBrowser);
    nlohmann::ordered_json json;
    if (unpacked.pending) {
        json["pending"] = requests.size();
        json["limit"] = BoardData::MaxFileSize;
        return dump(json);
    }
    lastFindings = BoardData::ReadUnpacked(std::move(unpacked));
    const BoardData::Findings &findings = lastFindings;
    json["json"] = BoardData::FindingsJson(findings);
    nlohmann::ordered_json suggested = nlohmann::ordered_json::array();
    for (const auto &[field, suggestion] : findings.suggested) {
        suggested.push_back({{"field", field}, {"value", suggestion.value},
            {"source", suggestion.source}, {"reason", suggestion.reason}});
    }
    json["suggested"] = std::move(suggested);
    json["notes"] = findings.notes;
    json["error"] = findings.error;
    json["trouble"] = findings.trouble;
    return dump(json);
}

// Where the page's order differs from the data read last: a JSON array of Czech notes, as the
// window says them. The order is the batch calculator's order line without the lists, which are
// filled from a price list this module does not hold (the data say nothing of material or term).
// Empty before a read, for data that could not be read and for a line the batch calculator
// refuses.
EMSCRIPTEN_KEEPALIVE const char *boardCompare(const char *orderLine)
{
    const OrderFromLine read = ReadOrderLine(orderLine, PriceDataSet());
    return dump(read.order ? BoardData::CompareWithOrder(lastFindings, *read.order)
                           : std::vector<std::string>());
}

EMSCRIPTEN_KEEPALIVE const char *boardRequestKey(std::size_t index)
{
    return requests.at(index).key.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *boardRequestData(std::size_t index)
{
    return requests.at(index).compressed.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t boardRequestSize(std::size_t index)
{
    return requests.at(index).compressed.size();
}

} // extern "C"
