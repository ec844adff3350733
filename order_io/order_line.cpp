#include "order_io/order_line.h"

#include "data/cp1250.h"
#include "order_io/json_string.h"
#include "pricing/lists.h"
#include "pricing/plated_through_notice.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <variant>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr const char *Blanks = " \t\r\n";

// A field value as the order needs it. Numbers keep the text they were written with, since the
// window reads its fields as typed ("-0" and "0" differ there).
struct Value
{
    enum class Kind { String, Number, Boolean, Null, Nested };
    Kind kind = Kind::Null;
    std::string text; // the decoded string, or the number as written
    bool boolean = false;

    // A number without fraction and exponent, whatever its size.
    bool isInteger() const
    {
        return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
    }
};

// The control an order field names.
using FieldTarget =
    std::variant<const OrderInputs::TextEntry *, const OrderInputs::RadioGroupEntry *,
        const OrderInputs::CheckBoxEntry *, const OrderInputs::ListEntry *>;

std::optional<FieldTarget> findField(std::string_view name)
{
    for (const auto &entry : OrderInputs::textEntries()) {
        if (entry.name == name)
            return &entry;
    }
    for (const auto &group : OrderInputs::radioGroups()) {
        if (group.name == name)
            return &group;
    }
    for (const auto &entry : OrderInputs::checkBoxEntries()) {
        if (entry.name == name)
            return &entry;
    }
    for (const auto &entry : OrderInputs::listEntries()) {
        if (entry.name == name)
            return &entry;
    }
    return std::nullopt;
}

// What is wrong, in Czech: the batch calculator's answer and the window say it alike.
struct Problem
{
    std::string text;

    bool empty() const { return text.empty(); }
};

Problem fieldError(std::string_view field, std::string_view czech)
{
    return {std::string(field) + ": " + std::string(czech)};
}

// An order line as read: the window state it sets, and the list choices, which can only be
// resolved once the board type, and so the lists, are known.
struct OrderLine
{
    OrderInputs order;
    std::array<std::optional<Value>, 2> lists; // by OrderInputs::listEntries()
};

// Sets one field of the order; returns what is wrong, empty on success.
class FieldSetter
{
public:
    FieldSetter(OrderLine &line, const Value &value) : m_line(line), m_value(value) { }

    Problem operator()(const OrderInputs::TextEntry *entry) const
    {
        const bool spin = entry->kind == OrderInputs::TextKind::Spin;
        const bool number = spin ? m_value.isInteger() : m_value.kind == Value::Kind::Number;
        if (m_value.kind != Value::Kind::String && !number) {
            return spin ? fieldError(entry->name, "čeká se text nebo celé číslo")
                        : fieldError(entry->name, "čeká se text nebo číslo");
        }
        m_line.order.*entry->member = m_value.text;
        return {};
    }

    Problem operator()(const OrderInputs::RadioGroupEntry *group) const
    {
        if (m_value.kind != Value::Kind::String)
            return fieldError(group->name, "čeká se text");
        for (const OrderInputs::Choice &choice : group->choices) {
            if (choice.name != m_value.text)
                continue;
            // The window never rests on plated-through boards: it shows this notice instead.
            if (choice.member == &OrderInputs::Prokovena)
                return fieldError(group->name, PlatedThroughNotice);
            m_line.order.select(*group, choice);
            return {};
        }
        std::string choices;
        for (const OrderInputs::Choice &choice : group->choices) {
            choices += ' ';
            choices += choice.name;
        }
        const std::string value = JsonString(m_value.text);
        return fieldError(group->name, value + " není žádná z možností" + choices);
    }

    Problem operator()(const OrderInputs::CheckBoxEntry *entry) const
    {
        if (m_value.kind != Value::Kind::Boolean)
            return fieldError(entry->name, "čeká se true nebo false");
        m_line.order.*entry->member = m_value.boolean;
        return {};
    }

    Problem operator()(const OrderInputs::ListEntry *entry) const
    {
        if (m_value.kind != Value::Kind::String && !m_value.isInteger())
            return fieldError(entry->name, "čeká se text nebo celé číslo");
        const auto position = entry - OrderInputs::listEntries().data();
        m_line.lists[static_cast<std::size_t>(position)] = m_value;
        return {};
    }

private:
    OrderLine &m_line;
    const Value &m_value;
};

// Reads one order line, a flat JSON object, field by field, and stops at the first field at
// fault. Nested values are not descended into, since any of them is the wrong type for every
// field.
class OrderLineReader final : public nlohmann::json_sax<Json>
{
public:
    // True when the line holds a complete order; else error() says why.
    bool read(std::string_view line)
    {
        // The parser would skip a byte order mark silently; one has no place inside the input.
        if (line.starts_with(ByteOrderMark))
            return notAnObject(1);
        std::string resumed;
        std::string_view input = line;
        for (;;) {
            m_resumeAt.reset();
            if (Json::sax_parse(input.begin(), input.end(), this))
                return m_error.empty();
            if (!m_resumeAt || !m_error.empty())
                return false;
            // The rest of the object after a number the parser could not hold, read as an object
            // of its own from the next field on.
            const std::size_t next = line.find_first_not_of(Blanks, *m_resumeAt);
            if (next != std::string_view::npos && line[next] == '}') {
                const std::size_t after = line.find_first_not_of(Blanks, next + 1);
                return after == std::string_view::npos || notAnObject(after + 1);
            }
            if (next == std::string_view::npos || line[next] != ',')
                return notAnObject(std::min(next, line.size()) + 1);
            const std::size_t key = line.find_first_not_of(Blanks, next + 1);
            if (key == std::string_view::npos || line[key] != '"')
                return notAnObject(std::min(key, line.size()) + 1);
            resumed = "{";
            resumed += line.substr(key);
            input = resumed;
            m_offset = key - 1;
            m_inObject = false;
        }
    }

    const Problem &error() const { return m_error; }
    // The field the error is about; empty when the line as a whole is at fault.
    const std::string &faultyField() const { return m_faultyField; }
    OrderLine &line() { return m_line; }

    bool null() override { return setField(Value{}); }
    bool boolean(bool value) override { return setField(Value{Value::Kind::Boolean, {}, value}); }
    // Only a leading minus makes an integer signed, so a signed zero was written "-0"; every
    // other integer is written as its shortest decimal form.
    bool number_integer(number_integer_t value) override
    {
        return setNumber(value == 0 ? "-0" : std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        return setNumber(std::to_string(value));
    }
    bool number_float(number_float_t, const string_t &text) override { return setNumber(text); }
    bool string(string_t &value) override
    {
        return setField(Value{Value::Kind::String, std::move(value), false});
    }
    bool binary(binary_t &) override { return notAnObject(0); }

    bool start_object(std::size_t) override
    {
        if (m_inObject)
            return setField(Value{Value::Kind::Nested, {}, false});
        m_inObject = true;
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override
    {
        return m_inObject ? setField(Value{Value::Kind::Nested, {}, false}) : notAnObject(1);
    }
    bool end_array() override { return true; }

    bool key(string_t &name) override
    {
        m_key = name;
        for (const std::string &earlier : m_seen) {
            if (earlier == name)
                return failField(fieldError(name, "je zadána víckrát"));
        }
        m_target = findField(name);
        if (!m_target)
            return failField(fieldError(name, "zakázka takovou položku nemá"));
        m_seen.push_back(std::move(name));
        return true;
    }

    bool parse_error(std::size_t position, const std::string &lastToken,
        const nlohmann::detail::exception &error) override
    {
        // A number beyond the parser's range is no syntax error: the field takes its text, which
        // the calculation reads with its own range, and the line is read on after it.
        constexpr int NumberOverflow = 406;
        if (error.id == NumberOverflow && m_inObject && m_target) {
            m_resumeAt = m_offset + position;
            setNumber(lastToken);
            return false;
        }
        return notAnObject(m_offset + position);
    }

private:
    bool fail(Problem problem)
    {
        m_error = std::move(problem);
        return false;
    }

    bool failField(Problem problem)
    {
        m_faultyField = m_key;
        return fail(std::move(problem));
    }

    bool notAnObject(std::size_t position)
    {
        const std::string at = std::to_string(position);
        return fail({"řádek není objekt JSON (u bajtu " + at + ")"});
    }

    bool setNumber(std::string text)
    {
        return setField(Value{Value::Kind::Number, std::move(text), false});
    }

    bool setField(const Value &value)
    {
        if (!m_inObject || !m_target)
            return notAnObject(1);
        Problem problem = std::visit(FieldSetter(m_line, value), *m_target);
        m_target.reset();
        return problem.empty() ? true : failField(std::move(problem));
    }

    OrderLine m_line;
    bool m_inObject = false;
    std::optional<FieldTarget> m_target; // the field whose value comes next
    std::size_t m_offset = 0; // of the parser's input in the line, when reading on
    std::optional<std::size_t> m_resumeAt;
    std::vector<std::string> m_seen;
    Problem m_error;
    std::string m_key; // the field being read
    std::string m_faultyField;
};

// A list as the board type handler fills it on a window that started on this type: nothing
// selected before.
BoardList boardList(
    const OrderInputs::ListEntry &entry, const OrderInputs &order, const PriceDataSet &prices)
{
    return entry.member == &OrderInputs::Material ? BoardMaterials(prices, order.Oboustranna, {})
                                                  : BoardTerms(prices, order.Oboustranna, {});
}

// Picks an item as the window's list would: a name regardless of letter case, or a position.
// Returns what is wrong, empty on success.
Problem selectItem(std::string_view field, const Value &value, BoardList &list)
{
    if (value.kind == Value::Kind::String) {
        const std::optional<std::string> name = Utf8ToCp1250(value.text);
        const int found = name ? FindItemIgnoringCase(list.items, *name) : -1;
        if (found < 0) {
            const std::string item = JsonString(value.text);
            return fieldError(field, "seznam nemá položku " + item);
        }
        list.selected = found;
        return {};
    }
    const int last = static_cast<int>(list.items.size()) - 1;
    long long position = 0;
    const char *begin = value.text.data();
    const char *end = begin + value.text.size();
    const auto [stop, code] = std::from_chars(begin, end, position);
    if (code != std::errc() || stop != end || position < -1 || position > last) {
        const std::string range = std::to_string(last);
        return fieldError(field, "pozice " + value.text + " je mimo rozsah -1 až " + range);
    }
    list.selected = static_cast<int>(position);
    return {};
}

// The characters of valid UTF-8 as the window's and the page's fields count them: every byte but
// a continuation byte starts one, and a four-byte one takes two UTF-16 code units.
std::size_t utf16Length(std::string_view utf8)
{
    std::size_t length = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        length += (byte & 0xC0) != 0x80;
        length += byte >= 0xF0;
    }
    return length;
}

} // namespace

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

OrderFromLine ReadOrderLine(std::string_view text, const PriceDataSet &prices)
{
    OrderFromLine result;
    const auto fault = [&result](const Problem &problem, std::string_view field) {
        result.error = problem.text;
        result.field = field;
        return result;
    };
    OrderLineReader reader;
    if (!reader.read(text))
        return fault(reader.error(), reader.faultyField());
    OrderLine &line = reader.line();

    for (std::size_t i = 0; i < OrderInputs::listEntries().size(); ++i) {
        const OrderInputs::ListEntry &entry = OrderInputs::listEntries()[i];
        BoardList list = boardList(entry, line.order, prices);
        if (line.lists[i]) {
            const Problem problem = selectItem(entry.name, *line.lists[i], list);
            if (!problem.empty())
                return fault(problem, entry.name);
        }
        line.order.*entry.member = list.input();
    }
    result.order = std::move(line.order);
    return result;
}

void RefuseOverlongFields(OrderFromLine &read)
{
    if (!read.order)
        return;
    for (const auto &entry : OrderInputs::textEntries()) {
        const std::size_t length = utf16Length((*read.order).*entry.member);
        if (length > static_cast<std::size_t>(MaxFieldLength)) {
            read.order.reset();
            read.field = entry.name;
            const std::string czech = "text má " + std::to_string(length)
                + " znaků, pole jich pojme nejvýše " + std::to_string(MaxFieldLength);
            read.error = fieldError(entry.name, czech).text;
            return;
        }
    }
}

OrderFromLine ReadSavedOrder(std::string_view bytes, const PriceDataSet &prices)
{
    // Editors on Windows like to start UTF-8 with a byte order mark.
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    OrderFromLine read = ReadOrderLine(bytes, prices);
    RefuseOverlongFields(read);
    return read;
}

std::string WriteOrderObject(const OrderInputs &order, const PriceDataSet &prices, bool compact)
{
    const OrderInputs initial;
    std::string line = "{";
    const auto field = [&line, compact](std::string_view name, const std::string &value) {
        if (line.size() > 1)
            line += compact ? "," : ", ";
        line += JsonString(name);
        line += compact ? ":" : ": ";
        line += value;
    };
    for (const auto &entry : OrderInputs::textEntries()) {
        if (!compact || order.*entry.member != initial.*entry.member)
            field(entry.name, JsonString(order.*entry.member));
    }
    for (const auto &group : OrderInputs::radioGroups()) {
        const OrderInputs::Choice *choice = order.selected(group);
        if (choice && (!compact || choice != initial.selected(group)))
            field(group.name, JsonString(choice->name));
    }
    for (const auto &entry : OrderInputs::checkBoxEntries()) {
        if (!compact || order.*entry.member != initial.*entry.member)
            field(entry.name, order.*entry.member ? "true" : "false");
    }
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &list = order.*entry.member;
        // A name the reader finds at an earlier item (the same, or the same but for letter case)
        // would reopen there: such an item is kept by its position.
        const bool nameFindsIt = list.index >= 0
            && FindItemIgnoringCase(boardList(entry, order, prices).items, list.text) == list.index;
        field(entry.name,
            nameFindsIt ? JsonString(Cp1250ToUtf8(list.text)) : std::to_string(list.index));
    }
    line += '}';
    return line;
}

std::string WriteOrderLine(const OrderInputs &order, const PriceDataSet &prices)
{
    return WriteOrderObject(order, prices, false) + '\n';
}
