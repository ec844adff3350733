/*
 * Turns the text of a drill file into counts of hits, via hits, slots and tools, with notes on
 * what the file leaves out and an error where reading stopped. ReadExcellon cuts the text into
 * lines and hands them in order to one Reader, whose line() is a chain of tests where an earlier
 * test takes a line away from a later one. The Reader carries state from line to line: header,
 * chosen tool, route mode, number format and position. Coordinates are parsed and followed, but
 * only the counts and the parse errors reach the result.
 */
#include "board_data/excellon.h"
#include "board_data/decimal.h"

#include "board_data/gerber.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace BoardData {

namespace {

// Cutting both ends also removes the carriage return that a CR LF file leaves before each line
// feed. The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
        line.remove_prefix(1);
    return line;
}

bool isToolLine(std::string_view line)
{
    // The digit is required so that other words starting with T do not pass: "T1C0.8" is a tool
    // line, "TZ" is not.
    if (line.size() < 2 || line[0] != 'T' || !std::isdigit(static_cast<unsigned char>(line[1])))
        return false;
    return true;
}

bool isCoordinateLine(std::string_view line)
{
    return !line.empty() && (line[0] == 'X' || line[0] == 'Y');
}

} // namespace

bool LooksLikeExcellon(std::string_view text)
{
    // Only the first 200 lines are looked at, so the cost does not grow with the file. Without
    // M48, one tool line and one coordinate line among them are enough.
    std::size_t tools = 0, coordinates = 0, lines = 0;
    while (!text.empty() && lines < 200) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lines;
        if (line == "M48")
            return true;
        tools += isToolLine(line);
        coordinates += isCoordinateLine(line);
        // A lone % closes an Excellon header, so only a longer line starting with % speaks for
        // Gerber, as does the asterisk that ends Gerber blocks.
        if ((line.starts_with('%') && line.size() > 1) || line.find('*') != std::string_view::npos)
            return false; // Gerber
    }
    return tools > 0 && coordinates > 0;
}

namespace {

// Writes into the caller's DrillFile through a reference, so that object must outlive the Reader.
// The caller passes the lines in file order, stops at the first false, and calls finish() only
// after the last line.
class Reader
{
public:
    explicit Reader(DrillFile &file) : m_file(file) { }
    bool line(std::string_view line);
    void finish();

private:
    bool fail(std::string message)
    {
        m_file.error = std::move(message);
        return false;
    }
    bool units(std::string_view line);
    bool coordinates(std::string_view text, double &x, double &y);
    std::optional<double> number(std::string_view digits);
    void hit(std::size_t count = 1);

    DrillFile &m_file;
    bool m_inHeader = false;
    bool m_leadingZerosKept = false; // LZ: trailing zeros may be left out
    int m_integers = 3, m_decimals = 3;
    std::set<int> m_viaTools;
    std::set<int> m_usedTools;
    // Tools met so far. Being in the map, with either value, is what keeps a tool from getting
    // another "no diameter" note.
    std::map<int, bool> m_defined;
    // Set by an AperFunction comment and used up by the next tool definition.
    bool m_pendingVia = false;
    // Stays -1 until a T line chooses a tool; a hit before that is an error.
    int m_tool = -1;
    bool m_routing = false; // G00 seen: the coordinates position the router
    bool m_toolDown = false; // M15
    bool m_routed = false; // the current path has cut
    bool m_incremental = false;
    bool m_ended = false;
    double m_x = 0, m_y = 0;
};

bool Reader::units(std::string_view line)
{
    m_file.unitsGiven = true;
    // The unit word sets default digit counts first, so that an explicit format later in the same
    // line can replace them.
    m_file.metric = line.starts_with("METRIC");
    if (m_file.metric) {
        m_integers = 3;
        m_decimals = 3;
    } else {
        m_integers = 2;
        m_decimals = 4;
    }
    if (line.find("LZ") != std::string_view::npos)
        m_leadingZerosKept = true;
    else if (line.find("TZ") != std::string_view::npos)
        m_leadingZerosKept = false;
    // An explicit format such as ",000.000": the first comma followed by zeros, a point and zeros.
    for (std::size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',', comma + 1)) {
        // Example "METRIC,TZ,0000.00": after the first comma comes T, so the search ends at comma
        // + 1 and the loop moves on; after the second, four zeros lead to the point and two follow
        // it, giving 4 integer and 2 decimal digits.
        const std::size_t point = line.find_first_not_of('0', comma + 1);
        if (point == comma + 1 || point == std::string_view::npos || line[point] != '.')
            continue;
        // When the zeros run to the end of the line the search returns npos, which min turns into
        // the line's length.
        const std::size_t end = std::min(line.find_first_not_of('0', point + 1), line.size());
        if (end == point + 1)
            continue;
        m_integers = static_cast<int>(point - comma - 1);
        m_decimals = static_cast<int>(end - point - 1);
        break;
    }
    return true;
}

std::optional<double> Reader::number(std::string_view digits)
{
    return ParseFixedDecimal(digits, m_integers, m_decimals, m_leadingZerosKept);
}

// x and y come in holding the current position, so an axis the text leaves out keeps its value,
// and in incremental mode the parsed number is added to it. Empty text is valid and moves nothing.
bool Reader::coordinates(std::string_view text, double &x, double &y)
{
    std::size_t p = 0;
    while (p < text.size()) {
        const char letter = text[p++];
        if (letter != 'X' && letter != 'Y')
            return fail("neplatný řádek vrtacího souboru: " + std::string(text.substr(0, 60)));
        std::size_t q = p;
        while (q < text.size() && text[q] != 'X' && text[q] != 'Y')
            ++q;
        const std::optional<double> value = number(text.substr(p, q - p));
        if (!value)
            return fail(
                "neplatná souřadnice ve vrtacím souboru: " + std::string(text.substr(0, 60)));
        (letter == 'X' ? x : y) = m_incremental ? (letter == 'X' ? x : y) + *value : *value;
        p = q;
    }
    return true;
}

void Reader::hit(std::size_t count)
{
    m_file.hits += count;
    if (m_viaTools.contains(m_tool))
        m_file.viaHits += count;
    m_usedTools.insert(m_tool);
}

bool Reader::line(std::string_view raw)
{
    // Checked on the raw line and before the test for the end of the program, so it also holds for
    // lines after M30.
    if (raw.size() > MaxExcellonLineLength)
        return fail("řádek je delší než " + std::to_string(MaxExcellonLineLength)
            + " znaků; soubor asi není vrtací soubor nebo je poškozený");
    std::string_view line = trimmed(raw);
    if (line.empty() || m_ended)
        return true;
    // The TYPE form fills fileFunction only while it is empty, whereas a TF.FileFunction comment
    // overwrites what is there, so the more detailed value wins in either order.
    if (line.starts_with(';')) {
        // KiCad: "; #@! TF.FileFunction,Plated,1,2,PTH",
        // "; #@! TA.AperFunction,Plated,PTH,ViaDrill" before the tool it marks.
        // Altium: ";TYPE=PLATED", ";TYPE=NON_PLATED"
        if (line.starts_with(";TYPE=") && m_file.fileFunction.empty())
            m_file.fileFunction = line.substr(6) == "NON_PLATED" ? "NonPlated" : "Plated";
        const std::size_t mark = line.find("#@! T");
        if (mark != std::string_view::npos) {
            // Skips the five characters of the mark including its T, so attr begins with F for a
            // file attribute or A for an aperture attribute.
            const std::string_view attr = line.substr(mark + 5);
            if (attr.starts_with("F.FileFunction,"))
                m_file.fileFunction = std::string(attr.substr(15));
            else if (attr.starts_with("A.AperFunction,")) {
                m_file.toolsMarked = true;
                m_pendingVia = attr.find("ViaDrill") != std::string_view::npos;
            }
        }
        return true;
    }
    if (line == "M48") {
        m_inHeader = true;
        m_file.hasHeader = true;
        return true;
    }
    if (line == "%" || line == "M95") {
        m_inHeader = false;
        return true;
    }
    if (line.starts_with("METRIC") || line.starts_with("INCH"))
        return units(line);
    if (line == "M71" || line == "M72") {
        m_file.unitsGiven = true;
        m_file.metric = line == "M71";
        return true;
    }
    if (line == "M30" || line == "M00") {
        m_ended = true;
        return true;
    }
    if (line.starts_with("FMAT") || line.starts_with("VER") || line.starts_with("ICI")
        || line.starts_with("ATC") || line.starts_with("DETECT") || line == "G05" || line == "G90"
        || line == "M17" || line.starts_with("G40") || line == "M47" || line.starts_with("G93")) {
        return true;
    }
    if (line == "G91" || line == "ICI,ON") {
        m_incremental = true;
        return true;
    }
    if (isToolLine(line)) {
        std::size_t p = 1;
        // T1 and T01 both give 1. The bound stops the loop once the number has six digits, so a
        // long run of digits cannot overflow the int.
        int tool = 0;
        while (
            p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])) && tool < 100000)
            tool = tool * 10 + (line[p++] - '0');
        if (p < line.size() && line.find('C', p) != std::string_view::npos) {
            // A definition: in the header, or in the body of a file without one.
            m_defined[tool] = true;
            if (m_pendingVia)
                m_viaTools.insert(tool);
            m_pendingVia = false;
            // In the header a definition only describes the tool; in the body the same line also
            // chooses it, so it falls through.
            if (m_inHeader)
                return true;
        }
        m_tool = tool;
        // T0 gets no note. Storing false for another unknown tool makes the note appear once,
        // however often the tool is chosen.
        if (tool != 0 && !m_defined.contains(tool)) {
            m_defined[tool] = false;
            m_file.notes.push_back("nástroj T" + std::to_string(tool) + " nemá průměr");
        }
        return true;
    }
    if (m_inHeader)
        return true; // other header lines (tool tables of other machines) carry no hits
    if (line.starts_with("G00") || line.starts_with("G01")) {
        const bool rapid = line[2] == '0';
        // Starting from the current position lets "G01X5" keep the old Y.
        double x = m_x, y = m_y;
        if (!coordinates(line.substr(3), x, y))
            return false;
        if (rapid) {
            m_routing = true;
            m_routed = false;
        } else if (m_toolDown || m_routing) {
            // A path counts once, at its first cut. In G00, M15, G01, G01, M16 the first G01 finds
            // m_routed false and adds a slot, and the second only continues it.
            if (!m_routed)
                ++m_file.slots;
            m_routed = true;
            m_usedTools.insert(m_tool);
        }
        m_x = x, m_y = y;
        return true;
    }
    if (line == "M15") {
        m_toolDown = true;
        m_routed = false;
        return true;
    }
    if (line == "M16") {
        // Leaves route mode altogether, so the next plain coordinate line is a hit again.
        m_toolDown = false;
        m_routing = false;
        return true;
    }
    if (line.starts_with("G02") || line.starts_with("G03")) {
        if (!m_toolDown && !m_routing)
            return fail("oblouk frézy bez spuštěného nástroje");
        if (!m_routed)
            ++m_file.slots;
        m_routed = true;
        return true;
    }
    if (isCoordinateLine(line)) {
        const std::size_t slot = line.find("G85");
        double x = m_x, y = m_y;
        // With "X1Y1G85X2" this call reads (1, 1) and the one below starts from there and reads
        // (2, 1). Without G85 the position is npos and substr takes the whole line.
        if (!coordinates(line.substr(0, slot), x, y))
            return false;
        if (slot != std::string_view::npos) {
            if (!coordinates(line.substr(slot + 3), x, y))
                return false;
            ++m_file.slots;
            m_usedTools.insert(m_tool);
        } else if (m_routing || m_toolDown) {
            // A move in route mode: a cut with the tool down, else a positioning move.
            if (m_toolDown) {
                if (!m_routed)
                    ++m_file.slots;
                m_routed = true;
            }
        } else {
            if (m_tool < 0)
                return fail("vrtá se bez zvoleného nástroje");
            hit();
        }
        m_x = x, m_y = y;
        return true;
    }
    if (line.starts_with("R") && line.size() > 1
        && std::isdigit(static_cast<unsigned char>(line[1]))) {
        // Only the count is read, so "R5X1" adds 5 hits at once and leaves the position as it was.
        // The bound keeps the count below a million.
        std::size_t p = 1;
        std::size_t count = 0;
        while (
            p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])) && count < 100000)
            count = count * 10 + static_cast<std::size_t>(line[p++] - '0');
        // Counted at once: a file of repeat lines must not take time by the holes it claims.
        if (m_tool < 0)
            return fail("vrtá se bez zvoleného nástroje");
        hit(count);
        return true;
    }
    if (line.starts_with('G') || line.starts_with('M'))
        return true; // machine settings: no hits
    return fail("neznámý řádek vrtacího souboru: " + std::string(line.substr(0, 60)));
}

// Needs the whole file: the number of tools and the notes on a missing header or units are known
// only after the last line. It does not run when reading fails, so the tool count then stays 0.
void Reader::finish()
{
    m_file.tools = m_usedTools.size();
    if (!m_file.hasHeader)
        m_file.notes.push_back("vrtací soubor nemá hlavičku (M48)");
    if (!m_file.unitsGiven)
        m_file.notes.push_back("vrtací soubor neuvádí jednotky");
}

} // namespace

DrillFile ReadExcellon(std::string_view text)
{
    DrillFile file;
    if (!LooksLikeText(text)) {
        file.error = "soubor obsahuje binární data, není to vrtací soubor";
        return file;
    }
    Reader reader(file);
    text = WithoutPadding(text);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A failed line has already put its message in file.error; the hits and slots counted
        // before it stay in the result.
        if (!reader.line(text.substr(0, end)))
            return file;
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    reader.finish();
    return file;
}

} // namespace BoardData
