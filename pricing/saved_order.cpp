/*
 * Writes an order as one JSON object on one line. SavedOrderLine walks the field tables of
 * OrderInputs, so a field added there is saved without a change here, and JsonString escapes the
 * names and texts.
 */
#include "pricing/saved_order.h"

#include "data/cp1250.h"

std::string JsonString(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, because a plain char may be negative: the bytes of a UTF-8 letter would then
        // pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string SavedOrderLine(const OrderInputs &order)
{
    std::string line = "{";
    const auto field = [&line](std::string_view name, const std::string &value) {
        // Only the opening brace is there before the first field, which therefore gets no comma.
        if (line.size() > 1)
            line += ", ";
        line += JsonString(name);
        line += ": ";
        line += value;
    };
    for (const auto &entry : OrderInputs::textEntries())
        field(entry.name, JsonString(order.*entry.member));
    // A group with nothing selected is left out, unlike a list, which writes -1.
    for (const auto &group : OrderInputs::radioGroups()) {
        if (const OrderInputs::Choice *choice = order.selected(group))
            field(group.name, JsonString(choice->name));
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        field(entry.name, order.*entry.member ? "true" : "false");
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &list = order.*entry.member;
        field(entry.name, list.index < 0 ? "-1" : JsonString(Cp1250ToUtf8(list.text)));
    }
    line += "}\n";
    return line;
}
