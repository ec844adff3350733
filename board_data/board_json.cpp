/*
 * Writes the findings as a single line of JSON, either the error alone or a fixed choice of
 * suggested fields followed by their sources and the notes.
 */
#include "board_data/board_json.h"

#include <nlohmann/json.hpp>

namespace BoardData {

std::string FindingsJson(const Findings &findings)
{
    nlohmann::ordered_json json;
    if (!findings.error.empty()) {
        json["error"] = findings.error;
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    nlohmann::ordered_json sources = nlohmann::ordered_json::object();
    for (const char *name : {"X", "Y", "Deska", "MedeneVrstvy", "Prokovy", "Otvory", "Obrysy"}) {
        const auto field = findings.suggested.find(name);
        if (field == findings.suggested.end())
            continue;
        const std::string &value = field->second.value;
        // Counts become JSON numbers, while X and Y keep the exact decimal text and Deska its
        // button name. stoull throws on text without digits; ReadUnpacked writes these counts with
        // to_string or as "0".
        const bool number = std::string_view(name) != "X" && std::string_view(name) != "Y"
            && std::string_view(name) != "Deska";
        if (number)
            json[name] = std::stoull(value);
        else
            json[name] = value;
        sources[name] = field->second.source;
    }
    json["Zdroj"] = sources;
    json["Upozorneni"] = findings.notes;
    // File names come from the customer's zip, which need not be UTF-8.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace BoardData
