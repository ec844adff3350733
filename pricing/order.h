#pragma once

// What one calculation run reads from the order window and what it writes back, as plain data so
// the window, the batch calculator and the tests share one calculation. Each struct also lists its
// members by the window's control names, so that every reader and writer of an order by name
// (the batch calculator, the window, the tests) uses one table.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A drop-down list as the calculation sees it. `text` is the selected item's raw Windows-1250
// bytes as held in the data set, empty when nothing is selected.
struct ListInput
{
    int index = -1;
    int count = 0;
    std::string text;
};

// One field per input control, named after the control, at the window's initial values. Texts
// are as typed (UTF-8; the number fields only ever matter through TextToNumber).
struct OrderInputs
{
    std::string X = "0";
    std::string Y = "0";
    std::string Pocet = "1";
    std::string PocetMotivu = "1";
    std::string RucneVrtanaOtvoru = "0";
    std::string FR1 = "0";
    std::string FR2 = "0";
    std::string FR3 = "0";
    std::string DigitalizacePocet = "0";
    std::string DrazkaX = "1";
    std::string DrazkaY = "1";

    ListInput Material;
    ListInput Termin;

    bool Jednostranna = true;
    bool Oboustranna = false;
    bool Prokovena = false;

    bool BezMasky = true;
    bool Smaskou = false;

    bool Lakovani = true;
    bool Pasivace = false;
    bool Cinovani = false;

    bool BezPotisku = true;
    bool JednostranyPotisk = false;
    bool OboustrannyPotisk = false;

    bool Nevrtana = true;
    bool RucneVrtana = false;
    bool StrojneVrtana = false;

    bool NaPapire = true;
    bool NaPauzaku = false;
    bool NaFilmu = false;
    bool Eagle = false;
    bool Jiny = false;

    bool Frezovani = false;
    bool Drazkovani = false;
    bool DigitalizaceVrtacky = false;
    bool DigitalizaceVse = false;

    // Named access, each table in the window's order of controls. Names are the controls' object
    // names, except that a radio group goes by the name of its box (the window's caption without
    // spaces and accents), as the batch calculator's orders spell it. Every name views a string
    // literal, so name.data() may go where a C string is wanted.

    // A text field takes any text; a spin field (the scoring layout) is read as a whole number.
    enum class TextKind { Text, Spin };
    struct TextEntry
    {
        std::string_view name;
        std::string OrderInputs::*member;
        TextKind kind;
    };
    // One radio button of a group.
    struct Choice
    {
        std::string_view name;
        bool OrderInputs::*member;
    };
    // The buttons of one box, of which exactly one is selected; the first is selected at start.
    struct RadioGroupEntry
    {
        std::string_view name;
        std::span<const Choice> choices;
    };
    struct CheckBoxEntry
    {
        std::string_view name;
        bool OrderInputs::*member;
    };
    // A drop-down list filled from the data set (the material and the production term).
    struct ListEntry
    {
        std::string_view name;
        ListInput OrderInputs::*member;
    };

    static const std::array<TextEntry, 11> &textEntries();
    static const std::array<RadioGroupEntry, 6> &radioGroups();
    static const std::array<CheckBoxEntry, 4> &checkBoxEntries();
    static const std::array<ListEntry, 2> &listEntries();

    // Selects `choice` and clears the other buttons of `group`, as a click on it would.
    void select(const RadioGroupEntry &group, const Choice &choice);
    // The selected button of `group`; nullptr when none is (only a hand-made order can do that).
    const Choice *selected(const RadioGroupEntry &group) const;
};

// What the faces beyond the labels show in place of a price the order does not have.
inline constexpr std::string_view NoPriceMark = "nelze – na dotaz";

// The label texts one run writes, UTF-8. `PocetPredloh` is empty when the run left that label as
// it was (an early end); every other label is written by every run.
struct OrderResult
{
    std::string Plocha;
    std::string PlochaCelkem;
    std::string Cena;
    std::string CenaBD;
    std::string CenaPriprava;
    std::string CenaPripravaBD;
    std::string CenaDigit;
    std::string CenaDigitBD;
    std::string CenaFilm;
    std::string CenaFilmBD;
    std::string CenaCelkem;
    std::optional<std::string> PocetPredloh;
    std::string Info; // the status panel

    // Why the order has no price a customer may take. The early ends put the error mark into
    // Cena; the window shows no reason of its own: its Info explains most ends, but not all.
    // Scoring or milling at an express term lets the run finish with the board at 0 per dm2: the
    // labels show what that run gives, but the figures are no price of the order.
    enum class NoPriceReason {
        None, // priced
        OutOfRange, // a figure beyond the extended range
        NoBoardRate, // the board price table gives 0 per dm2 for this board and these options
        ScoringLayout, // the piece count does not fill whole scoring panels
        NoTerm, // nothing selected in a term list that has items
        FirstTermNeedsOwnMasters, // the first term without own film or tracing-paper masters
        ScoringAtExpressTerm, // the run finished; the board was priced at 0 per dm2
        MillingAtExpressTerm, // likewise
    };
    NoPriceReason noPriceReason = NoPriceReason::None;

    // Whether the figures are a price of the order: what every face beyond the labels (quote,
    // summary, price matrix, inquiry, explanation) asks before it shows or offers one.
    bool hasPrice() const { return noPriceReason == NoPriceReason::None; }

    bool operator==(const OrderResult &other) const = default;

    // Named access, in the order the batch calculator's answer lists them: each label by its
    // control name, and Info, shown in the one panel of the status bar of that name.
    enum class Place { Label, StatusPanel };
    struct LabelEntry
    {
        std::string_view name;
        Place place;
        std::string OrderResult::*text; // nullptr for PocetPredloh
        std::optional<std::string> OrderResult::*optionalText; // PocetPredloh only

        // What the run wrote here; nullptr when it left the label as it was.
        const std::string *written(const OrderResult &result) const;
    };
    static const std::array<LabelEntry, 13> &labelEntries();
};
