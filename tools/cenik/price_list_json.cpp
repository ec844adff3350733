/*
 * Converts a price list between PriceDataSet and its JSON form in both directions, walking the
 * data set's own lists of tables, texts and roundings. Export assembles the text piece by piece
 * and turns the Windows-1250 cells into UTF-8. Import parses the whole document, rejects repeated
 * and unknown names, then fills a local data set entry by entry and stops at the first missing or
 * unusable one. A rejected document leaves through refuse() as a PriceListError, so the caller
 * gets a full list or none. Rows and cells are identified only by their position in the arrays, so
 * both directions must count from the same firstDataRow().
 */
#include "tools/cenik/price_list_json.h"

#include "data/cp1250.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

using nlohmann::json;

namespace {

// Import looks the three parts up by these constants, while exportPriceList writes the same names
// as literals; change both together or an exported list can no longer be read back.
constexpr std::string_view TablesKey = "tables";
constexpr std::string_view SettingsKey = "settings";
constexpr std::string_view RoundingKey = "rounding";

// JSON string of a UTF-8 text. Control characters, C1 ones included, are escaped so that odd bytes
// of the data file stay visible in a diff.
std::string jsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char escape[8];
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else if (byte == 0xC2 && i + 1 < utf8.size()
            && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
            && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            std::snprintf(
                escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(utf8[i + 1]));
            out += escape;
            // The second byte is already part of the escape; without this step it would also be
            // copied as a stray byte.
            ++i;
        } else {
            // Bytes of other multi-byte characters pass through one by one, so accented letters
            // stay readable in the document.
            out += static_cast<char>(byte);
        }
    }
    out += '"';
    return out;
}

std::string jsonCell(const std::string &bytes)
{
    return jsonString(Cp1250ToUtf8(bytes));
}

// Looks for the last row holding any text first, because the comma after a row depends on whether
// another follows. Empty rows before that one are still written, since importTable knows a row
// only by its position.
void exportTable(std::string &out, const PriceTable &table)
{
    const int first = table.firstDataRow();
    // One before the first data row means that no cell holds text; the table is then written as
    // [].
    int lastRow = first - 1;
    for (int row = first; row < PriceTable::RowCount; ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            if (!table.cell(column, row).empty())
                lastRow = row;
    if (lastRow < first) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (int row = first; row <= lastRow; ++row) {
        // Stays -1 for an empty row, which then comes out as [] and keeps its place. A row with
        // the cells "a", "", "b", "" is cut after "b", but the gap between stays as "".
        int lastColumn = -1;
        for (int column = 0; column < table.columnCount(); ++column)
            if (!table.cell(column, row).empty())
                lastColumn = column;
        out += "      [";
        for (int column = 0; column <= lastColumn; ++column) {
            if (column > 0)
                out += ", ";
            out += jsonCell(table.cell(column, row));
        }
        out += row < lastRow ? "],\n" : "]\n";
    }
    out += "    ]";
}

// Being noreturn, it lets callers go on without an else: section() may dereference its iterator
// right after the check.
[[noreturn]] void refuse(const std::string &message)
{
    throw PriceListError(message);
}

std::string named(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

// The first character of a UTF-8 text that Windows-1250 cannot hold, shown with its code point.
std::string firstUnencodable(const std::string &utf8)
{
    // DecodeUtf8 moves position past the character it read, so start and position enclose exactly
    // that character. For "aя" the first round passes "a", the second returns "я" (U+044F).
    std::size_t position = 0;
    while (position < utf8.size()) {
        const std::size_t start = position;
        const std::optional<char32_t> codePoint = DecodeUtf8(utf8, position);
        if (!codePoint)
            break; // the JSON parser hands over valid UTF-8 only
        const std::string character = utf8.substr(start, position - start);
        if (!Utf8ToCp1250(character)) {
            char number[16];
            std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(*codePoint));
            return "\"" + character + "\" (" + number + ")";
        }
    }
    return "?";
}

// The Windows-1250 bytes of one JSON value that must become a line of the data file.
std::string lineBytes(const json &value, const std::string &where)
{
    // Numbers are refused as well, so a price has to be written in quotes and keeps its exact
    // spelling, trailing zeros included.
    if (!value.is_string())
        refuse(where + ": očekáván text v uvozovkách");
    const auto &utf8 = value.get_ref<const std::string &>();
    // Each value takes one line of the data file, so a line break inside it would shift every
    // value after it. The search can go byte by byte because in UTF-8 these three codes never
    // occur inside a longer character.
    for (const char c : utf8) {
        if (c == '\r')
            refuse(where + ": text obsahuje znak CR, který datový soubor neunese");
        if (c == '\n')
            refuse(where + ": text obsahuje znak LF, který datový soubor neunese");
        if (c == '\x1A')
            refuse(where + ": text obsahuje bajt 0x1A, který datový soubor čte jako konec souboru");
    }
    auto bytes = Utf8ToCp1250(utf8);
    if (!bytes)
        refuse(where + ": text obsahuje znak " + firstUnencodable(utf8)
            + ", který Windows-1250 neumí uložit");
    return std::move(*bytes);
}

// Line and column (both from 1) of the character at `offset`, as an editor shows them.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset)
{
    // A parse error at the end of the input may point past the last character, hence the limit.
    offset = std::min(offset, text.size());
    const std::size_t line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t column =
        lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
    return {line, column};
}

// Parses the document and refuses a name given twice in one object: the parser would keep only
// the last one, so a price table could be replaced without anyone noticing.
json parseDocument(std::string_view text)
{
    // One set of names for each object still open, the innermost last. A name is compared only
    // within its own object, so two different objects may both use it.
    std::vector<std::set<std::string>> openObjects;
    std::optional<std::string> duplicate;
    const json::parser_callback_t callback = [&](int, json::parse_event_t event, json &parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == json::parse_event_t::key && !openObjects.empty()) {
            const auto &key = parsed.get_ref<const std::string &>();
            // Only the first repeated name is kept, and it is reported after parsing; a syntax
            // error anywhere in the document therefore takes precedence.
            if (!openObjects.back().insert(key).second && !duplicate)
                duplicate = key;
        }
        // True tells the parser to keep the value; false would drop it from the document.
        return true;
    };
    json document;
    try {
        document = json::parse(text.begin(), text.end(), callback);
    } catch (const json::parse_error &error) {
        // The parser counts bytes from 1, lineAndColumn from 0.
        const std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
        const auto [line, column] = lineAndColumn(text, offset);
        refuse("neplatný JSON na řádku " + std::to_string(line) + ", ve sloupci "
            + std::to_string(column));
    }
    if (duplicate)
        refuse("název " + named(*duplicate) + " je v jednom objektu uveden dvakrát");
    return document;
}

// The result refers into the document, which must outlive it. The caller has to make sure that the
// document is an object first.
const json &section(const json &document, std::string_view key)
{
    const auto found = document.find(key);
    if (found == document.end())
        refuse("chybí část " + named(key));
    if (!found->is_object())
        refuse("část " + named(key) + " musí být objekt");
    return *found;
}

// The element i of the array goes to row firstDataRow() + i, and a cell's index is its column.
// Only the cells given are written.
void importTable(PriceTable &table, const json &rows)
{
    const std::string name = "tabulka " + table.name();
    if (!rows.is_array())
        refuse(name + ": očekáváno pole řádků");
    const int first = table.firstDataRow();
    const std::string rowRange =
        "řádky " + std::to_string(first) + " až " + std::to_string(PriceTable::LastRow);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Made before the range check so that the message can name a row beyond the end of the
        // table; the wide type keeps the sum from overflowing for a very long array.
        const std::string rowNumber = std::to_string(first + static_cast<long long>(i));
        // Must come before the cast to int below and before any setCell, which would otherwise get
        // a row outside the table.
        if (i >= static_cast<std::size_t>(PriceTable::RowCount - first))
            refuse(name + ", řádek " + rowNumber + ": tabulka má jen " + rowRange);
        const int row = first + static_cast<int>(i);
        const json &cells = rows[i];
        if (!cells.is_array())
            refuse(name + ", řádek " + rowNumber + ": očekáváno pole buněk");
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string where =
                name + ", řádek " + rowNumber + ", sloupec " + std::to_string(column);
            if (column >= static_cast<std::size_t>(table.columnCount()))
                refuse(where + ": tabulka má jen sloupce 0 až "
                    + std::to_string(table.columnCount() - 1));
            table.setCell(static_cast<int>(column), row, lineBytes(cells[column], where));
        }
    }
}

// A label's position in RoundingLabels is the setting's index, the same relation that
// exportPriceList uses the other way round. The label must match exactly; null gives a newly made
// setting with no index set here.
RoundingSetting roundingFromLabel(const json &value, std::string_view name)
{
    RoundingSetting setting;
    if (value.is_null())
        return setting;
    if (value.is_string()) {
        const auto &label = value.get_ref<const std::string &>();
        const auto found = std::find(RoundingLabels.begin(), RoundingLabels.end(), label);
        if (found != RoundingLabels.end()) {
            setting.setIndex(static_cast<int>(found - RoundingLabels.begin()));
            return setting;
        }
    }
    std::string labels;
    for (const auto label : RoundingLabels)
        labels += named(label) + ", ";
    refuse("nastavení " + std::string(name) + ": " + value.dump()
        + " není způsob zaokrouhlení; platí " + labels + "nebo null");
}

} // namespace

// Written by hand because a json object would sort the names, while this keeps the order of the
// data set's entries and puts one table row on a line, so a changed price shows as one changed
// line.
std::string exportPriceList(const PriceDataSet &prices)
{
    std::string out = "{\n  \"tables\": {\n";
    const auto &tables = PriceDataSet::tableEntries();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        out += "    " + jsonString(tables[i].name) + ": ";
        exportTable(out, prices.*tables[i].member);
        out += i + 1 < tables.size() ? ",\n" : "\n";
    }
    out += "  },\n  \"settings\": {\n";
    const auto &texts = PriceDataSet::textEntries();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += "    " + jsonString(texts[i].name) + ": " + jsonCell(prices.*texts[i].member);
        out += i + 1 < texts.size() ? ",\n" : "\n";
    }
    out += "  },\n  \"rounding\": {\n";
    const auto &roundings = PriceDataSet::roundingEntries();
    for (std::size_t i = 0; i < roundings.size(); ++i) {
        // A negative index means nothing is selected and has to be caught before it is used to
        // index RoundingLabels.
        const int index = (prices.*roundings[i].member).index();
        out += "    " + jsonString(roundings[i].name) + ": "
            + (index < 0 ? std::string("null") : jsonString(RoundingLabels[index]));
        out += i + 1 < roundings.size() ? ",\n" : "\n";
    }
    out += "  }\n}\n";
    return out;
}

// Unknown names are looked for before missing ones, so a misspelt table is reported under the name
// the author typed and not as the absence of the right one.
PriceDataSet importPriceList(std::string_view text)
{
    const json document = parseDocument(text);
    if (!document.is_object())
        refuse("dokument musí být objekt s částmi \"tables\", \"settings\" a \"rounding\"");
    for (const auto &item : document.items())
        if (item.key() != TablesKey && item.key() != SettingsKey && item.key() != RoundingKey)
            refuse("část " + named(item.key()) + " neexistuje");
    const json &tables = section(document, TablesKey);
    const json &settings = section(document, SettingsKey);
    const json &roundings = section(document, RoundingKey);

    // Local until everything has been read, so an exception halfway leaves no partly filled list
    // with the caller.
    PriceDataSet prices;
    for (const auto &item : tables.items())
        if (!prices.findTable(item.key()))
            refuse("tabulka " + named(item.key()) + " neexistuje");
    for (const auto &item : settings.items())
        if (!prices.findText(item.key()))
            refuse("nastavení " + named(item.key()) + " neexistuje");
    for (const auto &item : roundings.items())
        if (!prices.findRounding(item.key()))
            refuse("nastavení zaokrouhlení " + named(item.key()) + " neexistuje");

    // Going through the data set's entries, not the document's, is what proves that nothing is
    // missing; a table added to tableEntries() becomes required here without further change.
    for (const auto &entry : PriceDataSet::tableEntries()) {
        const auto found = tables.find(entry.name);
        if (found == tables.end())
            refuse("chybí tabulka " + std::string(entry.name));
        importTable(prices.*entry.member, *found);
    }
    for (const auto &entry : PriceDataSet::textEntries()) {
        const auto found = settings.find(entry.name);
        if (found == settings.end())
            refuse("chybí nastavení " + std::string(entry.name));
        prices.*entry.member = lineBytes(*found, "nastavení " + std::string(entry.name));
    }
    for (const auto &entry : PriceDataSet::roundingEntries()) {
        const auto found = roundings.find(entry.name);
        if (found == roundings.end())
            refuse("chybí nastavení " + std::string(entry.name));
        prices.*entry.member = roundingFromLabel(*found, entry.name);
    }
    return prices;
}
