/*
 * Turns one order line of JSON into one answer line of JSON. A LineReader splits the text into
 * named values; QuoteLine matches each name against the tables of text fields, radio groups and
 * check boxes and writes the value into an OrderInputs through a member pointer. The material and
 * the term are only set aside at first, because the lists they pick from depend on the board type.
 * Calculate then prices the order, and its result is written out key by key. The first problem met
 * ends the work and becomes an answer that holds nothing but the error. Apart from constant
 * tables, nothing is kept from one line to the next.
 */
#include "tools/quote/quote.h"

#include "data/cp1250.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A field value as the order needs it. Numbers keep the text they were written with, since the
// window reads its fields as typed ("-0" and "0" differ there).
struct Value
{
    // Nested marks an object or array whose content was not read. No order field accepts Nested or
    // Null, so either one ends in an error answer.
    enum class Kind { String, Number, Boolean, Null, Nested };
    Kind kind = Kind::Null;
    std::string text; // the decoded string, or the number as written
    // Decided by the spelling, not the amount: 5 and -0 count as integers, 5.0 and 5e0 do not.
    bool integer = false; // a number without fraction and exponent
    bool boolean = false;
};

struct Field
{
    std::string name;
    Value value;
};

// A reader for the one shape an order line has: a flat JSON object. Nested values are not
// descended into, since any of them is the wrong type for every field.
class LineReader
{
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit LineReader(std::string_view text) : m_text(text) { }

    // The fields in order; nullopt when the line is not a JSON object, `error` then says why.
    std::optional<std::vector<Field>> readObject(std::string &error);

private:
    void skipBlanks();
    bool readString(std::string &out);
    bool readNumber(std::string &out, bool &integer);
    bool readLiteral(std::string_view literal);
    bool readValue(Value &value);
    bool readHex4(std::uint32_t &out);
    bool readUtf8Sequence(std::string &out);
    bool atEnd() const { return m_position >= m_text.size(); }
    // Needs a position before the end; callers test atEnd() first.
    char peek() const { return m_text[m_position]; }

    std::string_view m_text;
    // Index of the next unread byte. It never passes the size of the text, which the substr calls
    // (they throw beyond the end) and the unsigned subtractions for the remaining length rely on.
    std::size_t m_position = 0;
};

// Expects a code point up to 0x10FFFF that is no surrogate; readString rules out both before
// calling. For example 0x159 (ř) takes the two-byte branch: 0xC0 | 5 gives C5, and 0x80 | 0x19
// gives 99.
void appendUtf8(std::string &out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// These four are the only blanks JSON knows; anything else, a form feed for instance, is left for
// the caller to refuse.
void LineReader::skipBlanks()
{
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n'))
        ++m_position;
}

bool LineReader::readHex4(std::uint32_t &out)
{
    if (m_text.size() - m_position < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_text[m_position++];
        out <<= 4;
        if (c >= '0' && c <= '9')
            out |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            out |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            out |= static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

// One well-formed UTF-8 sequence (no overlong forms, no surrogates), copied as it stands.
bool LineReader::readUtf8Sequence(std::string &out)
{
    // Compared as unsigned, since a plain char from 0x80 up may be negative. The index counts from
    // the current position and is not checked, hence the length test below before any byte but the
    // first is read.
    const auto byte = [this](std::size_t i) {
        return static_cast<unsigned char>(m_text[m_position + i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length;
    // The range allowed for the second byte. Four lead bytes narrow it; the later bytes always
    // have the full 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so the two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form of something under U+0800;
        // after ED one above 9F would reach the surrogates, which start at U+D800.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would encode something under U+10000; after F4 one above
        // 8F would pass U+10FFFF, the last code point.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    if (m_text.size() - m_position < length)
        return false;
    if (byte(1) < low || byte(1) > high)
        return false;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return false;
    }
    out.append(m_text.substr(m_position, length));
    m_position += length;
    return true;
}

// Starts on the opening quote and stops just behind the closing one, with escapes decoded into
// `out`. False for a missing quote at either end, a raw control character, malformed UTF-8 or an
// unknown escape.
bool LineReader::readString(std::string &out)
{
    if (atEnd() || peek() != '"')
        return false;
    ++m_position;
    out.clear();
    while (!atEnd()) {
        const unsigned char c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++m_position;
            return true;
        }
        // JSON allows control characters in a string only as escapes.
        if (c < 0x20)
            return false;
        // The sequence moves the position itself, so the loop continues without the single step
        // that ASCII takes below.
        if (c >= 0x80) {
            if (!readUtf8Sequence(out))
                return false;
            continue;
        }
        ++m_position;
        if (c != '\\') {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (atEnd())
            return false;
        const char escape = m_text[m_position++];
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out.push_back(escape);
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            std::uint32_t codePoint;
            if (!readHex4(codePoint))
                return false;
            // The second half of a surrogate pair cannot come first.
            if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
                return false;
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                std::uint32_t low;
                if (m_text.substr(m_position, 2) != "\\u")
                    return false;
                m_position += 2;
                // readHex4 has to run first, since `low` holds no value until it succeeds.
                if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, codePoint);
            break;
        }
        default:
            return false;
        }
    }
    // The text ended before the closing quote.
    return false;
}

// Follows the number grammar of JSON and copies the characters unchanged, so "-0" and "1.50" keep
// their form. A plus sign in front, a bare "-", ".5" and "5." are refused.
bool LineReader::readNumber(std::string &out, bool &integer)
{
    const std::size_t start = m_position;
    const auto digits = [this] {
        const std::size_t first = m_position;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_position;
        // The count lets the callers insist on at least one digit.
        return m_position - first;
    };
    if (!atEnd() && peek() == '-')
        ++m_position;
    if (atEnd())
        return false;
    // A leading zero stands alone. In "01" the number ends after the 0, and readObject then
    // refuses the line because a 1 is neither a comma nor a brace.
    if (peek() == '0')
        ++m_position;
    else if (digits() == 0)
        return false;
    integer = true;
    if (!atEnd() && peek() == '.') {
        ++m_position;
        integer = false;
        if (digits() == 0)
            return false;
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        ++m_position;
        integer = false;
        if (!atEnd() && (peek() == '+' || peek() == '-'))
            ++m_position;
        if (digits() == 0)
            return false;
    }
    out.assign(m_text.substr(start, m_position - start));
    return true;
}

// Moves only on a match, so readValue can try one word after another from the same place. What
// follows the word is not looked at: "truex" passes here and fails in readObject at the x.
bool LineReader::readLiteral(std::string_view literal)
{
    if (m_text.substr(m_position, literal.size()) != literal)
        return false;
    m_position += literal.size();
    return true;
}

// The first character settles the kind, except for the three literals, which are tried in turn.
bool LineReader::readValue(Value &value)
{
    if (atEnd())
        return false;
    const char c = peek();
    if (c == '"') {
        value.kind = Value::Kind::String;
        return readString(value.text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        value.kind = Value::Kind::Number;
        return readNumber(value.text, value.integer);
    }
    // The position stays on the bracket; readObject returns as soon as it sees this kind.
    if (c == '{' || c == '[') {
        value.kind = Value::Kind::Nested;
        return true;
    }
    if (readLiteral("true")) {
        value.kind = Value::Kind::Boolean;
        value.boolean = true;
        return true;
    }
    if (readLiteral("false")) {
        value.kind = Value::Kind::Boolean;
        value.boolean = false;
        return true;
    }
    if (readLiteral("null")) {
        value.kind = Value::Kind::Null;
        return true;
    }
    return false;
}

std::optional<std::vector<Field>> LineReader::readObject(std::string &error)
{
    std::vector<Field> fields;
    // Bytes are counted from 1 and the position is where reading stopped, so an empty text is
    // reported at byte 1.
    const auto fail = [&] {
        error = "the line is not a JSON object (at byte " + std::to_string(m_position + 1) + ")";
        return std::nullopt;
    };
    skipBlanks();
    if (atEnd() || peek() != '{')
        return fail();
    ++m_position;
    skipBlanks();
    // An empty object is valid and gives no fields; the order then keeps its initial values.
    if (!atEnd() && peek() == '}') {
        ++m_position;
    } else {
        // Each round takes one name, colon and value. After a comma a further name is required, so
        // a trailing comma as in {"X":1,} fails in readString.
        for (;;) {
            skipBlanks();
            Field field;
            if (!readString(field.name))
                return fail();
            skipBlanks();
            if (atEnd() || peek() != ':')
                return fail();
            ++m_position;
            skipBlanks();
            if (!readValue(field.value))
                return fail();
            fields.push_back(std::move(field));
            // A nested value is an error of its field whatever follows, so reading stops here.
            if (fields.back().value.kind == Value::Kind::Nested)
                return fields;
            skipBlanks();
            if (atEnd())
                return fail();
            if (peek() == ',') {
                ++m_position;
                continue;
            }
            if (peek() != '}')
                return fail();
            ++m_position;
            break;
        }
    }
    // Only blanks may follow the closing brace; a second object on the line is an error.
    skipBlanks();
    if (!atEnd())
        return fail();
    return fields;
}

void appendJsonString(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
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
}

// A complete answer by itself; a caller returns it instead of adding to a partly built one.
std::string errorAnswer(std::string_view message)
{
    std::string answer = "{\"error\": ";
    appendJsonString(answer, message);
    answer += '}';
    return answer;
}

// Gives for example "Deska: expected a string".
std::string fieldError(std::string_view field, std::string_view problem)
{
    std::string message(field);
    message += ": ";
    message += problem;
    return message;
}

// The carriage return inside reaches the client as the escape \r.
constexpr std::string_view PlatedThroughNotice =
    "Ceny prokovených desek zatím nejsou v tomto ceníku obsaženy,\rrádi Vám je sdělíme na dotaz.";

using TextMember = std::string OrderInputs::*;
using FlagMember = bool OrderInputs::*;

struct TextField
{
    std::string_view name;
    TextMember member;
    // With this set, the number 2.5 is refused but the string "2.5" is passed on as typed.
    bool spin; // takes integers only, when given as a number
};

// The names are the JSON keys and must match exactly, letter case included. A new entry also needs
// the array size raised.
constexpr std::array<TextField, 11> textFields = {{
    {"X", &OrderInputs::X, false},
    {"Y", &OrderInputs::Y, false},
    {"Pocet", &OrderInputs::Pocet, false},
    {"PocetMotivu", &OrderInputs::PocetMotivu, false},
    {"RucneVrtanaOtvoru", &OrderInputs::RucneVrtanaOtvoru, false},
    {"FR1", &OrderInputs::FR1, false},
    {"FR2", &OrderInputs::FR2, false},
    {"FR3", &OrderInputs::FR3, false},
    {"DigitalizacePocet", &OrderInputs::DigitalizacePocet, false},
    {"DrazkaX", &OrderInputs::DrazkaX, true},
    {"DrazkaY", &OrderInputs::DrazkaY, true},
}};

struct Choice
{
    std::string_view name;
    FlagMember member;
};

// Choices of which exactly one is on once the group's field has been given; QuoteLine sets the
// others to false.
struct RadioGroup
{
    std::string_view name;
    std::vector<Choice> choices;
};

const std::array<RadioGroup, 6> &radioGroups()
{
    using O = OrderInputs;
    // Built on the first call and never changed, so pointers to its choices stay valid. The order
    // of the choices is the order in which an error message lists them.
    static const std::array<RadioGroup, 6> groups = {{
        {"Deska",
            {{"Jednostranna", &O::Jednostranna}, {"Oboustranna", &O::Oboustranna},
                {"Prokovena", &O::Prokovena}}},
        {"Maska", {{"BezMasky", &O::BezMasky}, {"Smaskou", &O::Smaskou}}},
        {"PovrchovaUprava",
            {{"Lakovani", &O::Lakovani}, {"Pasivace", &O::Pasivace}, {"Cinovani", &O::Cinovani}}},
        {"Potisk",
            {{"BezPotisku", &O::BezPotisku}, {"JednostranyPotisk", &O::JednostranyPotisk},
                {"OboustrannyPotisk", &O::OboustrannyPotisk}}},
        {"TypVrtani",
            {{"Nevrtana", &O::Nevrtana}, {"RucneVrtana", &O::RucneVrtana},
                {"StrojneVrtana", &O::StrojneVrtana}}},
        {"TypPredlohy",
            {{"NaPapire", &O::NaPapire}, {"NaPauzaku", &O::NaPauzaku}, {"NaFilmu", &O::NaFilmu},
                {"Eagle", &O::Eagle}, {"Jiny", &O::Jiny}}},
    }};
    return groups;
}

struct CheckBox
{
    std::string_view name;
    FlagMember member;
};

constexpr std::array<CheckBox, 4> checkBoxes = {{
    {"Frezovani", &OrderInputs::Frezovani},
    {"Drazkovani", &OrderInputs::Drazkovani},
    {"DigitalizaceVrtacky", &OrderInputs::DigitalizaceVrtacky},
    {"DigitalizaceVse", &OrderInputs::DigitalizaceVse},
}};

// The list choice of an order line, resolved once the board type, and so the list, is known.
struct ListChoice
{
    // While false, the default position worked out in QuoteLine stays.
    bool given = false;
    // A string or an integer number; QuoteLine refuses other kinds before storing it, and
    // selectItem relies on that.
    Value value;
};

// Picks an item as the window's list would: a name regardless of letter case, or a position.
// Returns an error message, empty on success.
std::string selectItem(std::string_view field, const ListChoice &choice,
    const std::vector<std::string> &items, int &index)
{
    const Value &value = choice.value;
    if (value.kind == Value::Kind::String) {
        // The items are in code page 1250, so the name is converted before comparing. A name with
        // a character outside that page can match no item and counts as not found.
        const std::optional<std::string> name = Utf8ToCp1250(value.text);
        const int found = name ? FindItemIgnoringCase(items, *name) : -1;
        if (found < 0) {
            std::string problem = "the list holds no item ";
            // Quotes the name as the order gave it, still in UTF-8.
            appendJsonString(problem, value.text);
            return fieldError(field, problem);
        }
        index = found;
        return {};
    }
    // Cast before subtracting, so an empty list gives -1 and not a huge unsigned number; -1 is
    // then the only position accepted.
    const int last = static_cast<int>(items.size()) - 1;
    long long position = 0;
    const char *begin = value.text.data();
    const char *end = begin + value.text.size();
    const auto [stop, code] = std::from_chars(begin, end, position);
    // -1 means no item is selected. A number too long for long long fails through `code`, so with
    // three items 3, -2 and a thirty-digit number all get the same message. `index` is written
    // only after this check.
    if (code != std::errc() || stop != end || position < -1 || position > last) {
        return fieldError(
            field, "position " + value.text + " is outside -1 to " + std::to_string(last));
    }
    index = static_cast<int>(position);
    return {};
}

// The index has to be -1 or a valid position. For -1 the text keeps its initial value.
ListInput listInput(const std::vector<std::string> &items, int index)
{
    ListInput list;
    list.index = index;
    list.count = static_cast<int>(items.size());
    if (index >= 0)
        list.text = items[static_cast<std::size_t>(index)];
    return list;
}

// Ends with a comma, so another member must follow. The name is written without escaping and must
// therefore be plain text.
void appendLabel(std::string &out, std::string_view name, std::string_view text)
{
    out += '"';
    out += name;
    out += "\": ";
    appendJsonString(out, text);
    out += ", ";
}

// Unlike appendLabel it adds no comma, so it can also write the last member; the caller puts in
// whatever separates it from the next one.
void appendOptional(std::string &out, std::string_view name, const std::optional<std::string> &text)
{
    out += '"';
    out += name;
    out += "\": ";
    if (text)
        appendJsonString(out, *text);
    else
        out += "null";
}

// Turns the item back into UTF-8 for the answer; with nothing selected the answer shows null.
std::optional<std::string> selectedItem(const std::vector<std::string> &items, int index)
{
    if (index < 0)
        return std::nullopt;
    return Cp1250ToUtf8(items[static_cast<std::size_t>(index)]);
}

} // namespace

bool IsBlankLine(std::string_view line)
{
    // An empty line counts as blank too. The carriage return is included so that the rest of a CR
    // LF line end does not turn a blank line into an order.
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string QuoteUsage()
{
    return "Usage: tessaroquint-quote [--data FILE]\n"
           "Prices orders read from standard input, one JSON object per line, and writes one JSON\n"
           "answer per order line to standard output.\n"
           "  --data FILE  the price data file; by default Tessaroquint.DAT in the program's "
           "folder\n"
           "  --help       show this help and exit\n";
}

// Problems are reported in a fixed order: syntax first, then the fields as they stand in the line,
// then the choice of Material and last that of Termin. The prices are only read.
std::string QuoteLine(std::string_view line, const PriceDataSet &prices)
{
    std::string syntaxError;
    LineReader reader(line);
    const std::optional<std::vector<Field>> fields = reader.readObject(syntaxError);
    if (!fields)
        return errorAnswer(syntaxError);

    OrderInputs order;
    ListChoice material;
    ListChoice term;
    // Views into the names held by `fields`, which is const and lives until the function returns.
    std::vector<std::string_view> seen;

    for (const Field &field : *fields) {
        const std::string_view name = field.name;
        const Value &value = field.value;
        // Comes before the name is looked up, so a repeated name is reported as such even if it is
        // no order field.
        for (const std::string_view earlier : seen) {
            if (earlier == name)
                return errorAnswer(fieldError(name, "given more than once"));
        }
        seen.push_back(name);

        bool known = false;
        for (const TextField &text : textFields) {
            if (text.name != name)
                continue;
            known = true;
            // An ordinary text field takes any number, a spin field only one spelled as an
            // integer.
            const bool number = value.kind == Value::Kind::Number && (!text.spin || value.integer);
            if (value.kind != Value::Kind::String && !number)
                return errorAnswer(fieldError(name,
                    text.spin ? "expected a string or an integer"
                              : "expected a string or a number"));
            // Both spellings end up the same: 100 and "100" store the text 100.
            order.*text.member = value.text;
        }
        for (const RadioGroup &group : radioGroups()) {
            if (group.name != name)
                continue;
            known = true;
            if (value.kind != Value::Kind::String)
                return errorAnswer(fieldError(name, "expected a string"));
            const Choice *chosen = nullptr;
            for (const Choice &choice : group.choices) {
                if (choice.name == value.text)
                    chosen = &choice;
            }
            if (!chosen) {
                std::string problem;
                appendJsonString(problem, value.text);
                problem += " is not one of";
                for (const Choice &choice : group.choices) {
                    problem += ' ';
                    problem += choice.name;
                }
                return errorAnswer(fieldError(name, problem));
            }
            // The window never rests on plated-through boards: it shows this notice instead.
            if (chosen->member == &OrderInputs::Prokovena)
                return errorAnswer(fieldError(name, PlatedThroughNotice));
            // Sets the chosen flag and clears its siblings, including one that is on initially:
            // "Oboustranna" turns Jednostranna and Prokovena off. Comparing addresses works
            // because `chosen` points into this same vector.
            for (const Choice &choice : group.choices)
                order.*choice.member = &choice == chosen;
        }
        for (const CheckBox &box : checkBoxes) {
            if (box.name != name)
                continue;
            known = true;
            if (value.kind != Value::Kind::Boolean)
                return errorAnswer(fieldError(name, "expected true or false"));
            order.*box.member = value.boolean;
        }
        // Only the type is checked here, since Deska may still follow later in the line;
        // selectItem checks the rest.
        if (name == "Material" || name == "Termin") {
            known = true;
            const bool integer = value.kind == Value::Kind::Number && value.integer;
            if (value.kind != Value::Kind::String && !integer)
                return errorAnswer(fieldError(name, "expected a string or an integer"));
            ListChoice &choice = name == "Material" ? material : term;
            choice.given = true;
            choice.value = value;
        }
        // A misspelled name is refused rather than ignored, as the order would otherwise be priced
        // without the value the client meant to give.
        if (!known)
            return errorAnswer(fieldError(name, "not an order field"));
    }

    // The lists as the board type handler fills them on a window that started on this type.
    const bool doubleSided = order.Oboustranna;
    // The materials, the terms and the default index have to come from the same side, O or J,
    // since positions are valid only within their own list.
    const std::vector<std::string> materials =
        FillListFromTable(doubleSided ? prices.MaterialyO : prices.MaterialyJ);
    const std::vector<std::string> terms = FillListFromTable(doubleSided ? prices.ExO : prices.ExJ);

    int materialIndex = DefaultMaterialPosition(
        doubleSided ? prices.IndexO : prices.IndexJ, static_cast<int>(materials.size()));
    // Without a Termin the last term applies: position 2 of three, or -1, nothing selected, when
    // the list is empty.
    int termIndex = static_cast<int>(terms.size()) - 1;
    if (material.given) {
        const std::string error = selectItem("Material", material, materials, materialIndex);
        if (!error.empty())
            return errorAnswer(error);
    }
    if (term.given) {
        const std::string error = selectItem("Termin", term, terms, termIndex);
        if (!error.empty())
            return errorAnswer(error);
    }
    // Filled in only now, when defaults and choices are settled, so index, count and text agree
    // with each other.
    order.Material = listInput(materials, materialIndex);
    order.Termin = listInput(terms, termIndex);

    const OrderResult result = Calculate(order, prices);

    std::string answer = "{";
    appendLabel(answer, "Plocha", result.Plocha);
    appendLabel(answer, "PlochaCelkem", result.PlochaCelkem);
    appendLabel(answer, "Cena", result.Cena);
    appendLabel(answer, "CenaBD", result.CenaBD);
    appendLabel(answer, "CenaPriprava", result.CenaPriprava);
    appendLabel(answer, "CenaPripravaBD", result.CenaPripravaBD);
    appendLabel(answer, "CenaDigit", result.CenaDigit);
    appendLabel(answer, "CenaDigitBD", result.CenaDigitBD);
    appendLabel(answer, "CenaFilm", result.CenaFilm);
    appendLabel(answer, "CenaFilmBD", result.CenaFilmBD);
    appendLabel(answer, "CenaCelkem", result.CenaCelkem);
    // May be null, hence the comma added by hand after it.
    appendOptional(answer, "PocetPredloh", result.PocetPredloh);
    answer += ", ";
    appendLabel(answer, "Info", result.Info);
    // Names the item in the list's own spelling, even if the order gave a position, other letter
    // case or nothing at all.
    appendOptional(answer, "Material", selectedItem(materials, materialIndex));
    answer += ", ";
    // The last member, so the closing brace follows without a comma.
    appendOptional(answer, "Termin", selectedItem(terms, termIndex));
    answer += '}';
    return answer;
}
