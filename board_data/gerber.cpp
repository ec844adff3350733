/*
 * Reads a Gerber layer into counts of draws, flashes, regions and vias, and for outline layers
 * also into line and arc segments in millimetres. ReadGerber checks that the bytes are text, then
 * Reader::read splits them into %…% commands for extended() and *-ended blocks for word(). The
 * first sets up format, units, apertures and repeats; the second changes the modes and carries out
 * draws, moves and flashes from the current point. Since these settings are modal, blocks must be
 * handled strictly in file order. An open step and repeat is multiplied out when the next one
 * starts or the reading ends.
 */
#include "board_data/gerber.h"
#include "board_data/decimal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace BoardData {

// Drops trailing NUL and Ctrl-Z bytes, which would otherwise count as binary data or be read as
// commands. Only the view shrinks; the bytes stay with the caller.
std::string_view WithoutPadding(std::string_view bytes)
{
    while (!bytes.empty() && (bytes.back() == '\0' || bytes.back() == '\x1a'))
        bytes.remove_suffix(1);
    return bytes;
}

bool LooksLikeText(std::string_view bytes)
{
    // Padding goes first, because a single NUL anywhere else settles that the bytes are binary.
    bytes = WithoutPadding(bytes);
    std::size_t control = 0;
    for (unsigned char c : bytes) {
        if (c == 0)
            return false;
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            ++control;
    }
    // Control characters may make up one byte in a hundred: 2 in 200 bytes pass (200 <= 200), 3 do
    // not (300 <= 200 fails). Empty input passes, and bytes above 0x7f are not counted, so text in
    // any 8-bit encoding or UTF-8 is accepted.
    return control * 100 <= bytes.size();
}

bool LooksLikeGerber(std::string_view text)
{
    // Some programs (Mentor, OrCAD) open with an empty block.
    const std::size_t start = text.find_first_not_of(" \t\r\n*");
    if (start == std::string_view::npos)
        return false;
    text = text.substr(start);
    for (std::string_view opening :
        {"%FS", "%MO", "%TF", "%TA", "%AD", "%AM", "%IN", "%LP", "G04", "G4 ", "%IP", "%OF", "%SF"})
        if (text.starts_with(opening))
            return true;
    // Some programs (Eagle) start with G codes: then a format block early on decides.
    const std::string_view head = text.substr(0, 4096);
    // A drill file may begin with G or % too, so the opening letter is not enough: a format
    // command and a block end must both appear within the first 4096 characters.
    return (text.starts_with('G') || text.starts_with('%'))
        && head.find("%FS") != std::string_view::npos && head.find('*') != std::string_view::npos;
}

namespace {

// What is remembered of an aperture is only whether it marks vias; its shape and size play no part
// in the counts or the outline.
struct Aperture
{
    bool viaPad = false;
    bool viaDrill = false;
};

// Holds the modal state of one file and writes into the caller's layer through a reference, so the
// layer must outlive it. Meant for one call of read(), since nothing resets the state.
class Reader
{
public:
    Reader(GerberLayer &layer, bool outline) : m_layer(layer), m_outline(outline) { }

    // Returns false, with the layer's error set, at the first thing that stops the reading.
    bool read(std::string_view text);

private:
    bool fail(std::string message)
    {
        m_layer.error = std::move(message);
        return false;
    }
    bool extended(std::string_view block);
    bool word(std::string_view block);
    bool attribute(std::string_view block);
    std::optional<double> coordinate(std::string_view digits, bool isX);
    bool interpolate(Point to, std::optional<double> i, std::optional<double> j);
    bool add(const Segment &segment);
    void closeStepAndRepeat();
    double unit()
    {
        // The default is settled when a length is first needed, which leaves the file time to give
        // its unit. Setting m_unit here also makes the note appear only once.
        if (m_unit == 0) {
            // The older standard made the inch the default; files of that time leave MO out.
            m_unit = 25.4;
            m_layer.notes.push_back("soubor neuvádí jednotky (%MO); čte se v palcích");
        }
        return m_unit;
    }

    GerberLayer &m_layer;
    // Set by the caller to keep the segments whatever the file says about itself; without it only
    // a file function starting with Profile keeps them.
    bool m_outline;
    // Format: digits after the point, whether leading zeros are left out (else trailing).
    int m_decimals = -1;
    // Digits before the point. Like m_decimals it comes from %FS, whose X digits serve both axes.
    int m_integers = 0;
    bool m_omitLeading = true;
    double m_unit = 0; // mm per unit of the file; 0 until given
    std::set<std::string> m_macros;
    std::map<int, Aperture> m_apertures;
    Aperture m_nextAperture; // the .AperFunction given for the apertures that follow
    // Stays -1 until a D code of 10 or more chooses an aperture; drawing outside a region, or
    // flashing, before that is an error.
    int m_current = -1;
    int m_interpolation = 1; // 1 linear, 2 clockwise, 3 counter-clockwise
    bool m_multiQuadrant = false;
    bool m_region = false;
    bool m_contour = false; // inside a region, a contour is being drawn
    // The last D01, D02 or D03, used again by a block that gives coordinates without an operation;
    // 0 until there has been one.
    int m_lastOperation = 0;
    int m_blockApertureDepth = 0; // inside %AB …%: drawn where flashed, not here
    Point m_point;
    // Step and repeat: what the open block has added since it opened, copied when it closes.
    bool m_repeat = false;
    int m_repeatX = 1, m_repeatY = 1;
    double m_repeatI = 0, m_repeatJ = 0;
    // Index of the first segment the open block added; those before it are not copied.
    std::size_t m_repeatSegments = 0;
    // Used only for its counters, which hold the layer's counts at the moment the block opened.
    GerberLayer m_repeatCounts;
    bool m_ended = false;
};

bool Reader::read(std::string_view text)
{
    std::size_t pos = 0;
    // Declared outside the loop because words may point into it, and so that its storage is used
    // again.
    std::string block;
    while (pos < text.size() && !m_ended) {
        const char c = text[pos];
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            ++pos;
            continue;
        }
        if (c == '%') {
            // Everything up to the next % is one command, so an asterisk inside does not end it. A
            // missing closing % is an error, as the rest of the file could not be told from the
            // command.
            const std::size_t close = text.find('%', pos + 1);
            if (close == std::string_view::npos)
                return fail("rozšířený příkaz začatý znakem % nekončí");
            std::string_view body = text.substr(pos + 1, close - pos - 1);
            pos = close + 1;
            // An extended command may hold several blocks (a macro does).
            std::string whole;
            // Line breaks may fall anywhere inside a command, so they are dropped before any
            // prefix is compared.
            for (char b : body)
                if (b != '\r' && b != '\n')
                    whole += b;
            if (whole.size() > MaxGerberBlockLength)
                return fail("příkaz je delší než " + std::to_string(MaxGerberBlockLength / 1024)
                    + " kB; soubor asi není Gerber nebo je poškozený");
            if (!extended(whole))
                return false;
            continue;
        }
        const std::size_t star = text.find('*', pos);
        const std::size_t end = star == std::string_view::npos ? text.size() : star;
        // The length is tested before the missing asterisk, so a long run of text without one is
        // reported as probably not Gerber rather than as a file cut short.
        if (end - pos > MaxGerberBlockLength)
            return fail("blok bez ukončení * je delší než "
                + std::to_string(MaxGerberBlockLength / 1024)
                + " kB; soubor asi není Gerber nebo je poškozený");
        if (star == std::string_view::npos)
            return fail("poslední blok nekončí znakem *; soubor je asi neúplný");
        // Line breaks inside a block are rare: most blocks are read where they lie.
        std::string_view words = text.substr(pos, end - pos);
        // A block with line breaks is joined in the buffer and words is turned to view that copy;
        // other blocks are viewed in the input without copying.
        if (words.find_first_of("\r\n") != std::string_view::npos) {
            block.clear();
            for (char b : words)
                if (b != '\r' && b != '\n')
                    block += b;
            words = block;
        }
        pos = star + 1;
        if (!word(words))
            return false;
    }
    // A repeat still open at the end of the file is copied here. Should that exceed the limit, it
    // sets the layer's error and read() still returns true, which is why ReadGerber tests both.
    closeStepAndRepeat();
    if (!m_ended)
        m_layer.notes.push_back("soubor nekončí příkazem M02, může být neúplný");
    return true;
}

bool Reader::attribute(std::string_view block)
{
    // block is ".Name,value,…" after TF / TA / TD
    if (block.starts_with(".FileFunction,"))
        m_layer.fileFunction = std::string(block.substr(14));
    return true;
}

bool Reader::extended(std::string_view whole)
{
    // A macro is handled whole because its body has asterisks of its own. Only the name is kept:
    // in "AMDONUT*1,…" the star is at 7, so five characters from position 2 give DONUT. Aperture
    // definitions later check their shape against these names, so a macro must come before its
    // use.
    if (whole.starts_with("AM")) {
        const std::size_t star = whole.find('*');
        m_macros.insert(
            std::string(whole.substr(2, star == std::string_view::npos ? whole.npos : star - 2)));
        return true;
    }
    // The other extended commands are one block each, some several in one %…% pair.
    while (!whole.empty()) {
        const std::size_t star = whole.find('*');
        std::string_view block = whole.substr(0, star);
        whole = star == std::string_view::npos ? std::string_view() : whole.substr(star + 1);
        if (block.empty())
            continue;
        if (block.starts_with("FS")) {
            // FS, L or T (zeros left out), A or I, then X<int><dec>Y<int><dec>
            const std::size_t x = block.find('X');
            if (block.size() < 4 || x == std::string_view::npos || x + 2 >= block.size()
                || !std::isdigit(static_cast<unsigned char>(block[x + 1]))
                || !std::isdigit(static_cast<unsigned char>(block[x + 2])))
                return fail("neplatný formát souřadnic (%FS)");
            m_omitLeading = block[2] != 'T';
            if (block.substr(2, 3).find('I') != std::string_view::npos)
                return fail("přírůstkové souřadnice (%FS…I) nejsou podporovány");
            m_integers = block[x + 1] - '0';
            m_decimals = block[x + 2] - '0';
        } else if (block == "MOMM") {
            m_unit = 1;
        } else if (block == "MOIN") {
            m_unit = 25.4;
        } else if (block.starts_with("MO")) {
            return fail("neznámé jednotky " + std::string(block.substr(2)));
        } else if (block.starts_with("ADD")) {
            std::size_t p = 3;
            int code = 0;
            // The bound keeps the code within nine digits, which fit an int.
            while (p < block.size() && std::isdigit(static_cast<unsigned char>(block[p]))
                && code < 100000000)
                code = code * 10 + (block[p++] - '0');
            // Codes below 10 are refused because word() takes D1 to D3 as operations, so such an
            // aperture could never be chosen.
            if (p == 3 || code < 10)
                return fail("neplatná definice clony: " + std::string(block));
            // For "ADD10C,0.5" the digits end at 5 and the comma is at 6, so the shape is "C".
            // Without a comma the count is huge and substr stops at the end of the block.
            const std::string_view shape = block.substr(p, block.find(',', p) - p);
            if (shape != "C" && shape != "R" && shape != "O" && shape != "P"
                && !m_macros.contains(std::string(shape)))
                return fail("clona D" + std::to_string(code) + " používá neznámé makro "
                    + std::string(shape));
            // The via marks are copied at definition, so a later TA or TD changes only the
            // apertures defined after it.
            m_apertures[code] = m_nextAperture;
        } else if (block.starts_with("AB")) {
            // "ABD12" opens block aperture 12 and a bare "AB" closes the innermost one. It is
            // entered without via marks, so flashing it adds one flash and no vias. While the
            // depth is above 0, word() moves the point but counts and draws nothing.
            if (block.size() > 2) {
                int code = 0;
                std::from_chars(block.data() + 3, block.data() + block.size(), code);
                m_apertures[code] = Aperture{};
                ++m_blockApertureDepth;
            } else if (m_blockApertureDepth > 0) {
                --m_blockApertureDepth;
            }
        } else if (block.starts_with("SR")) {
            // A new SR, with or without values, ends the one before it, so repeats do not nest.
            // This must come before the new values overwrite the old ones.
            closeStepAndRepeat();
            if (block.size() > 2) {
                int x = 1, y = 1;
                double i = 0, j = 0;
                for (std::size_t p = 2; p < block.size();) {
                    const char letter = block[p++];
                    const std::size_t q = block.find_first_of("XYIJ", p);
                    // These numbers carry their own decimal point and so do not go through the
                    // coordinate format of %FS.
                    const std::optional<double> parsed = ParseDecimal(block.substr(p, q - p));
                    p = q == std::string_view::npos ? block.size() : q;
                    if (!parsed)
                        return fail("neplatné opakování (%SR)");
                    const double value = *parsed;
                    if (letter == 'X')
                        x = static_cast<int>(std::clamp(value, 0.0, 1e6));
                    else if (letter == 'Y')
                        y = static_cast<int>(std::clamp(value, 0.0, 1e6));
                    else if (letter == 'I')
                        i = value;
                    else
                        j = value;
                }
                // The product is taken in long long, as a million by a million would overflow an
                // int. At least one copy each way keeps the original block itself.
                if (x < 1 || y < 1 || static_cast<long long>(x) * y > 10000)
                    return fail("opakování (%SR) má nepřípustný počet kopií");
                m_repeat = true;
                m_repeatX = x;
                m_repeatY = y;
                // The steps become millimetres here, like the stored segments, so the copies can
                // be shifted without knowing the unit.
                m_repeatI = i * unit();
                m_repeatJ = j * unit();
                // Records where the layer stands now; closeStepAndRepeat() multiplies only what is
                // added after this point.
                m_repeatSegments = m_layer.segments.size();
                m_repeatCounts = GerberLayer{};
                m_repeatCounts.draws = m_layer.draws;
                m_repeatCounts.flashes = m_layer.flashes;
                m_repeatCounts.regions = m_layer.regions;
                m_repeatCounts.viaPads = m_layer.viaPads;
                m_repeatCounts.viaDrills = m_layer.viaDrills;
            }
        } else if (block.starts_with("TF")) {
            attribute(block.substr(2));
        } else if (block.starts_with("TA.AperFunction,")) {
            const std::string_view function = block.substr(16);
            m_nextAperture.viaPad = function.starts_with("ViaPad");
            m_nextAperture.viaDrill = function.starts_with("ViaDrill");
        } else if (block.starts_with("TD")) {
            // A bare TD clears all attributes and the named form just this one; deleting some
            // other attribute leaves the via marks as they are.
            if (block == "TD" || block == "TD.AperFunction")
                m_nextAperture = Aperture{};
        }
        // Polarity, mirroring, scaling, object attributes and the like change no outline.
    }
    return true;
}

std::optional<double> Reader::coordinate(std::string_view digits, bool)
{
    // Both flags describe which zeros are missing, but in opposite senses, hence the negation.
    const std::optional<double> value =
        ParseFixedDecimal(digits, m_integers, m_decimals, !m_omitLeading);
    if (!value)
        return std::nullopt;
    return *value * unit();
}

bool Reader::add(const Segment &segment)
{
    // Segments of other layers are dropped without an error, while the counts made in word() still
    // hold for them. The file function is tested as it stands now, so it has to come before the
    // first draw to have an effect.
    if (!m_outline && !m_layer.fileFunction.starts_with("Profile"))
        return true;
    if (m_layer.segments.size() >= MaxGerberSegments)
        return fail("vrstva má víc než " + std::to_string(MaxGerberSegments) + " čar");
    m_layer.segments.push_back(segment);
    return true;
}

// Builds the segment from the current point to the given one, so the caller must move m_point only
// afterwards. Offsets that are missing count as 0.
bool Reader::interpolate(Point to, std::optional<double> i, std::optional<double> j)
{
    Segment segment;
    segment.start = m_point;
    segment.end = to;
    if (m_interpolation != 1) {
        segment.arc = true;
        segment.clockwise = m_interpolation == 2;
        const double di = i.value_or(0), dj = j.value_or(0);
        if (m_multiQuadrant) {
            segment.centre = {m_point.x + di, m_point.y + dj};
            // In this mode equal ends mean a whole turn, not an arc of no length.
            segment.fullCircle = std::hypot(to.x - m_point.x, to.y - m_point.y) < 1e-9;
            // An end on the centre gives no direction: the angle there would be rounding noise.
            if (std::min(std::hypot(di, dj),
                    std::hypot(to.x - segment.centre.x, to.y - segment.centre.y))
                < 1e-6)
                segment.arc = segment.fullCircle = false;
        } else {
            // Single quadrant: the offsets are unsigned; the centre is the one of four that
            // lies as far from both ends and turns at most a quarter.
            double best = INFINITY;
            // Example: counter-clockwise from (10, 0) to (0, 10) with I10 J0. Centre (20, 0) would
            // turn by far more than a quarter and is skipped; centre (0, 0) turns exactly a
            // quarter with both radii 10, so it is taken.
            for (double si : {1.0, -1.0})
                for (double sj : {1.0, -1.0}) {
                    Segment candidate = segment;
                    candidate.centre = {
                        m_point.x + si * std::abs(di), m_point.y + sj * std::abs(dj)};
                    const double r0 =
                        std::hypot(m_point.x - candidate.centre.x, m_point.y - candidate.centre.y);
                    const double r1 =
                        std::hypot(to.x - candidate.centre.x, to.y - candidate.centre.y);
                    // The length of an arc is its radius times its turn, so dividing by the radius
                    // gives the angle. The lower bound avoids dividing by zero when both offsets
                    // are 0.
                    const double turn = SegmentLength(candidate) / std::max(r0, 1e-12);
                    if (turn > std::numbers::pi / 2 + 1e-6)
                        continue;
                    // Rounded coordinates seldom give exactly equal radii, so the candidate with
                    // the smallest difference wins instead of one that matches exactly.
                    if (std::abs(r0 - r1) < best) {
                        best = std::abs(r0 - r1);
                        segment.centre = candidate.centre;
                    }
                }
            if (best == INFINITY)
                segment.arc = false; // a zero-length arc: its ends are all it has
        }
    }
    // An arc that lost its arc flag above is stored as a straight line between its ends.
    return add(segment);
}

bool Reader::word(std::string_view block)
{
    if (block.starts_with("G04") || block.starts_with("G4 ") || block == "G4") {
        // KiCad before X2 proper wrote the attributes as comments.
        const std::size_t mark = block.find("#@! T");
        // The attribute is rebuilt in the form extended() expects, "TA.AperFunction,…" or "TD…",
        // so comments and real attribute commands share one path.
        if (mark != std::string_view::npos) {
            const std::string_view attr = block.substr(mark + 5);
            if (attr.starts_with("F"))
                attribute(attr.substr(1));
            else if (attr.starts_with("A.AperFunction,"))
                return extended("TA" + std::string(attr.substr(1)));
            else if (attr.starts_with("D"))
                return extended("TD" + std::string(attr.substr(1)));
        }
        return true;
    }
    // The whole block is scanned before anything is drawn, so modes set in it, such as the G01 in
    // "G01X5Y5D01", already apply to its own operation. An unset coordinate is told apart from a
    // zero one.
    std::optional<double> x, y, i, j;
    int operation = 0;
    std::size_t p = 0;
    while (p < block.size()) {
        const char letter = block[p++];
        std::size_t q = p;
        while (q < block.size()
            && (std::isdigit(static_cast<unsigned char>(block[q])) || block[q] == '-'
                || block[q] == '+' || block[q] == '.'))
            ++q;
        const std::string_view number = block.substr(p, q - p);
        p = q;
        int code = 0;
        if (letter == 'G' || letter == 'D' || letter == 'M') {
            // The number must be used up entirely: an empty one, a sign + or a decimal point makes
            // the command invalid.
            const auto [ptr, ec] =
                std::from_chars(number.data(), number.data() + number.size(), code);
            if (ec != std::errc() || ptr != number.data() + number.size())
                return fail("neplatný příkaz " + std::string(1, letter) + std::string(number));
        }
        switch (letter) {
        case 'G':
            if (code == 1 || code == 2 || code == 3)
                m_interpolation = code;
            else if (code == 74)
                m_multiQuadrant = false;
            else if (code == 75)
                m_multiQuadrant = true;
            else if (code == 36) {
                // Clearing the contour makes the first draw after G36 start a new region.
                m_region = true;
                m_contour = false;
            } else if (code == 37)
                m_region = false;
            else if (code == 70)
                m_unit = 25.4;
            else if (code == 71)
                m_unit = 1;
            else if (code == 91)
                return fail("přírůstkové souřadnice (G91) nejsou podporovány");
            // G54/G55 (aperture selection follows), G90 and the like need nothing.
            break;
        case 'D':
            if (code >= 10) {
                // Checked at selection, so that a flash can look up m_current knowing it is in the
                // map.
                if (!m_apertures.contains(code))
                    return fail(
                        "clona D" + std::to_string(code) + " se používá, ale není definována");
                m_current = code;
            } else if (code >= 1 && code <= 3) {
                operation = code;
            } else {
                return fail("neznámý příkaz D" + std::to_string(code));
            }
            break;
        case 'M':
            // M00 and M02 end the reading and M01 does not. The flag is tested between blocks, so
            // an operation in the same block is still carried out.
            if (code == 2 || code == 0 || code == 1)
                m_ended = code != 1;
            break;
        case 'X':
        case 'Y':
        case 'I':
        case 'J': {
            // Without the format the digits have no scale, so a coordinate before %FS cannot be
            // read.
            if (m_decimals < 0)
                return fail("souřadnice před určením jejich formátu (%FS)");
            const std::optional<double> value = coordinate(number, letter == 'X');
            if (!value)
                return fail("neplatná souřadnice " + std::string(1, letter) + std::string(number));
            (letter == 'X' ? x : letter == 'Y' ? y : letter == 'I' ? i : j) = value;
            break;
        }
        default:
            if (letter == 'N' || letter == '\x1a')
                break; // a sequence number, an end-of-file byte
            return fail("neznámý příkaz začínající znakem „" + std::string(1, letter) + "“");
        }
    }
    if (operation == 0 && (x || y))
        operation = m_lastOperation; // the old modal operation
    if (operation == 0)
        return true;
    m_lastOperation = operation;
    // An axis missing from the block keeps its current value.
    const Point to{x.value_or(m_point.x), y.value_or(m_point.y)};
    if (m_blockApertureDepth > 0) {
        m_point = to;
        return true;
    }
    if (operation == 1) {
        // Region edges need no aperture and do not count as draws. G36, a move, four D01, a move,
        // four D01 and G37 give two regions and no draws.
        if (!m_region) {
            if (m_current < 0)
                return fail("kreslí se bez zvolené clony");
            ++m_layer.draws;
        } else if (!m_contour) {
            // Each contour of a region statement is a region of its own.
            m_contour = true;
            ++m_layer.regions;
        }
        if (!interpolate(to, i, j))
            return false;
    } else if (operation == 2) {
        // A move closes the contour, so the next draw inside the region counts as a new one.
        m_contour = false;
    } else if (operation == 3) {
        if (m_current < 0)
            return fail("bliká se bez zvolené clony");
        ++m_layer.flashes;
        // The via marks are bools and add 0 or 1.
        m_layer.viaPads += m_apertures[m_current].viaPad;
        m_layer.viaDrills += m_apertures[m_current].viaDrill;
    }
    // Moved last, because interpolate() takes m_point as the start of the segment.
    m_point = to;
    return true;
}

// Multiplies what was added since the SR opened, both segments and counts. Does nothing when no
// repeat is open, so it can be called at every SR and at the end.
void Reader::closeStepAndRepeat()
{
    if (!m_repeat)
        return;
    m_repeat = false;
    const std::size_t copies = static_cast<std::size_t>(m_repeatX) * m_repeatY;
    const std::size_t end = m_layer.segments.size();
    const std::size_t block = end - m_repeatSegments;
    // Tested before any copy is made, so a short file asking for many copies cannot fill the
    // memory. With 10 segments before the block, 4 in it and 3 by 2 copies, the total compared is
    // 4 * 6 + 10 = 34.
    if (block * copies + m_repeatSegments > MaxGerberSegments) {
        m_layer.error =
            "vrstva má s opakováním (%SR) víc než " + std::to_string(MaxGerberSegments) + " čar";
        return;
    }
    for (int ix = 0; ix < m_repeatX; ++ix)
        for (int iy = 0; iy < m_repeatY; ++iy) {
            // The copy at (0, 0) is the block as already drawn.
            if (ix == 0 && iy == 0)
                continue;
            const double dx = ix * m_repeatI, dy = iy * m_repeatJ;
            for (std::size_t k = m_repeatSegments; k < end; ++k) {
                // Taken by value, since push_back may move the vector's storage while a reference
                // into it is in use. The bound end was fixed beforehand, so copies are not copied
                // again.
                Segment s = m_layer.segments[k];
                s.start.x += dx, s.start.y += dy, s.end.x += dx, s.end.y += dy;
                s.centre.x += dx, s.centre.y += dy;
                m_layer.segments.push_back(s);
            }
        }
    const auto grow = [&](std::size_t &count, std::size_t before) {
        // Only the increase is multiplied: with 10 before, 14 now and 6 copies the count becomes
        // 10 + 4 * 6 = 34.
        count = before + (count - before) * copies;
    };
    grow(m_layer.draws, m_repeatCounts.draws);
    grow(m_layer.flashes, m_repeatCounts.flashes);
    grow(m_layer.regions, m_repeatCounts.regions);
    grow(m_layer.viaPads, m_repeatCounts.viaPads);
    grow(m_layer.viaDrills, m_repeatCounts.viaDrills);
}

} // namespace

GerberLayer ReadGerber(std::string_view text, bool outline)
{
    GerberLayer layer;
    if (!LooksLikeText(text)) {
        layer.error = "soubor obsahuje binární data, není to Gerber";
        return layer;
    }
    Reader reader(layer, outline);
    // A failed layer gives up its segments, so half an outline is not taken for a whole one; its
    // error, notes and the counts made so far remain.
    if (!reader.read(WithoutPadding(text)) || !layer.error.empty()) {
        layer.segments.clear();
        layer.segments.shrink_to_fit();
    }
    return layer;
}

} // namespace BoardData
