/*
 * Describes the fields of an order and of its result as constant tables that pair each name with a
 * pointer to the member. Code that holds a table entry can then read or write the field on any
 * order or result without naming it in source. select and selected apply the radio group tables to
 * an order's flags, and LabelEntry::written does the same for the result's labels. The tables are
 * built at compile time and returned by reference, so entries may be kept for the whole run.
 */
#include "pricing/order.h"

namespace {

// An entry whose name is spelled once, as the member it names; clang-format keeps a call laid out
// as written, unlike a braced list in a macro.
template <typename Entry, typename... Fields>
constexpr Entry named(std::string_view name, Fields... fields)
{
    return Entry{name, fields...};
}

// The macros make the text and the member pointer from one token, so the two cannot drift apart:
// TQ_CHECK_BOX(Frezovani) yields "Frezovani" and &OrderInputs::Frezovani. Renaming a member
// therefore also changes the name that callers look up.
#define TQ_TEXT(name, kind) named<OrderInputs::TextEntry>(#name, &OrderInputs::name, kind)
#define TQ_CHOICE(name) named<OrderInputs::Choice>(#name, &OrderInputs::name)
#define TQ_CHECK_BOX(name) named<OrderInputs::CheckBoxEntry>(#name, &OrderInputs::name)
#define TQ_LIST(name) named<OrderInputs::ListEntry>(#name, &OrderInputs::name)
// A label entry carries two member pointers, of which one is null: this macro sets the one for a
// plain string, the next the one for an optional string. written() relies on exactly one being
// set.
#define TQ_LABEL(name, place)                                                                      \
    named<OrderResult::LabelEntry>(#name, place, &OrderResult::name, nullptr)
#define TQ_OPTIONAL_LABEL(name)                                                                    \
    named<OrderResult::LabelEntry>(#name, OrderResult::Place::Label, nullptr, &OrderResult::name)

// The order within each array is the order in which selected() tests the flags.
constexpr std::array deskaChoices = {
    TQ_CHOICE(Jednostranna), TQ_CHOICE(Oboustranna), TQ_CHOICE(Prokovena)};
constexpr std::array maskaChoices = {TQ_CHOICE(BezMasky), TQ_CHOICE(Smaskou)};
constexpr std::array povrchovaUpravaChoices = {
    TQ_CHOICE(Lakovani), TQ_CHOICE(Pasivace), TQ_CHOICE(Cinovani)};
constexpr std::array potiskChoices = {
    TQ_CHOICE(BezPotisku), TQ_CHOICE(JednostranyPotisk), TQ_CHOICE(OboustrannyPotisk)};
constexpr std::array typVrtaniChoices = {
    TQ_CHOICE(Nevrtana), TQ_CHOICE(RucneVrtana), TQ_CHOICE(StrojneVrtana)};
constexpr std::array typPredlohyChoices = {TQ_CHOICE(NaPapire), TQ_CHOICE(NaPauzaku),
    TQ_CHOICE(NaFilmu), TQ_CHOICE(Eagle), TQ_CHOICE(Jiny)};

} // namespace

const std::array<OrderInputs::TextEntry, 11> &OrderInputs::textEntries()
{
    static constexpr std::array<TextEntry, 11> entries = {
        TQ_TEXT(X, TextKind::Text),
        TQ_TEXT(Y, TextKind::Text),
        TQ_TEXT(Pocet, TextKind::Text),
        TQ_TEXT(PocetMotivu, TextKind::Text),
        TQ_TEXT(RucneVrtanaOtvoru, TextKind::Text),
        TQ_TEXT(FR1, TextKind::Text),
        TQ_TEXT(FR2, TextKind::Text),
        TQ_TEXT(FR3, TextKind::Text),
        TQ_TEXT(DigitalizacePocet, TextKind::Text),
        TQ_TEXT(DrazkaX, TextKind::Spin),
        TQ_TEXT(DrazkaY, TextKind::Spin),
    };
    return entries;
}

const std::array<OrderInputs::RadioGroupEntry, 6> &OrderInputs::radioGroups()
{
    // Group names are typed by hand, as no single member stands for a group; the compiler does not
    // check them against the arrays beside them.
    static constexpr std::array<RadioGroupEntry, 6> groups = {{
        {"Deska", deskaChoices},
        {"Maska", maskaChoices},
        {"PovrchovaUprava", povrchovaUpravaChoices},
        {"Potisk", potiskChoices},
        {"TypVrtani", typVrtaniChoices},
        {"TypPredlohy", typPredlohyChoices},
    }};
    return groups;
}

const std::array<OrderInputs::CheckBoxEntry, 4> &OrderInputs::checkBoxEntries()
{
    static constexpr std::array<CheckBoxEntry, 4> entries = {
        TQ_CHECK_BOX(Frezovani),
        TQ_CHECK_BOX(Drazkovani),
        TQ_CHECK_BOX(DigitalizaceVrtacky),
        TQ_CHECK_BOX(DigitalizaceVse),
    };
    return entries;
}

const std::array<OrderInputs::ListEntry, 2> &OrderInputs::listEntries()
{
    static constexpr std::array<ListEntry, 2> entries = {
        TQ_LIST(Material),
        TQ_LIST(Termin),
    };
    return entries;
}

// Sets the chosen flag and clears the others in one pass, so one button of the group stays on.
// Choices are compared by member pointer, so a copy of a Choice works too; one from another group
// would leave this group with none selected.
void OrderInputs::select(const RadioGroupEntry &group, const Choice &choice)
{
    for (const Choice &button : group.choices)
        this->*button.member = button.member == choice.member;
}

// Returns the first set flag in table order, or nullptr when the group has none. The pointer
// refers to the group's entry, not to the order.
const OrderInputs::Choice *OrderInputs::selected(const RadioGroupEntry &group) const
{
    for (const Choice &button : group.choices) {
        if (this->*button.member)
            return &button;
    }
    return nullptr;
}

const std::string *OrderResult::LabelEntry::written(const OrderResult &result) const
{
    // A plain label yields a pointer even when its text is empty; nullptr is kept for an optional
    // label that was not set. The pointer leads into `result` and must not outlive it.
    if (text)
        return &(result.*text);
    const std::optional<std::string> &optional = result.*optionalText;
    return optional ? &*optional : nullptr;
}

const std::array<OrderResult::LabelEntry, 13> &OrderResult::labelEntries()
{
    // PocetPredloh is the one optional label, and Info the one that goes to the status panel.
    static constexpr std::array<LabelEntry, 13> entries = {
        TQ_LABEL(Plocha, Place::Label),
        TQ_LABEL(PlochaCelkem, Place::Label),
        TQ_LABEL(Cena, Place::Label),
        TQ_LABEL(CenaBD, Place::Label),
        TQ_LABEL(CenaPriprava, Place::Label),
        TQ_LABEL(CenaPripravaBD, Place::Label),
        TQ_LABEL(CenaDigit, Place::Label),
        TQ_LABEL(CenaDigitBD, Place::Label),
        TQ_LABEL(CenaFilm, Place::Label),
        TQ_LABEL(CenaFilmBD, Place::Label),
        TQ_LABEL(CenaCelkem, Place::Label),
        TQ_OPTIONAL_LABEL(PocetPredloh),
        TQ_LABEL(Info, Place::StatusPanel),
    };
    return entries;
}
