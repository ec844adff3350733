// The fields the data fill beyond size and layers (milling travel, motifs, hole counts) and the
// conflicts between the data and an order as the form holds it.

#include "board_data/board_data.h"
#include "board_data/order_compare.h"
#include "tests/board_data/board_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace BoardData;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Takes the entries by reference and copies them, so one fixture can be read again after a change;
// the vector built here is then moved into the reader.
Findings read(const Entries &entries)
{
    std::vector<InputFile> input;
    for (const auto &[name, bytes] : entries)
        input.push_back({name, bytes});
    return ReadBoardData(std::move(input));
}

std::string value(const Findings &findings, const char *field)
{
    const auto found = findings.suggested.find(field);
    return found == findings.suggested.end() ? "<none>" : found->second.value;
}

// One tool marked as ComponentDrill, so the holes are plated but none is a via. The hits lie 1 mm
// apart in a row; with 0 the tool is still declared but never used.
std::string drill(int hits)
{
    std::string text = "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nMETRIC\n"
                       "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nT2\n";
    for (int k = 0; k < hits; ++k)
        text += "X" + std::to_string(1 + k) + ".0Y1.0\n";
    return text + "M30\n";
}

// The fixture's board without vias: two copper layers with pads only, one component hole.
Entries doubleSidedBoard()
{
    // Both replacements are needed to lose the vias: the drill file marks a via tool and the
    // fixture's copper has ViaPad pads.
    Entries entries = BoardFixtures::TwoLayerBoard();
    for (auto &[name, bytes] : entries) {
        if (name == "board-PTH.drl")
            bytes = drill(1);
        if (name.ends_with("_Cu.gbr"))
            bytes = BoardFixtures::layer(
                name == "board-F_Cu.gbr" ? "Copper,L1,Top" : "Copper,L2,Bot", true);
    }
    return entries;
}

// Has no M02, so that a cut-out can follow it in the same file; whoever uses it adds the end. The
// cut-out in turn relies on the format, unit and aperture set here.
constexpr const char *Rectangle40x30 = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\n"
                                       "X0Y0D02*\nX40000000Y0D01*\nX40000000Y30000000D01*\n"
                                       "X0Y30000000D01*\nX0Y0D01*\n";
// A round cut-out of 5 mm radius in the middle of the rectangle.
constexpr const char *RoundCutout = "G75*\nG03*\nX25000000Y15000000D02*\n"
                                    "X25000000Y15000000I-5000000J0D01*\nG01*\n";

TEST(OrderFields, MillingTravelOfTheEdgeAndTheCutouts)
{
    // The fixture's rounded corner: 50 + 30 + 45 + 35 mm of lines and a quarter circle of 5 mm.
    const Findings rounded = read(BoardFixtures::TwoLayerBoard());
    EXPECT_EQ(value(rounded, "Frezovani"), "true");
    // 160 mm of lines and an arc of 7.854 mm make 167.854 mm, written in cm with three decimals.
    EXPECT_EQ(value(rounded, "FR2"), "16.785");
    EXPECT_EQ(rounded.suggested.at("FR2").source, "board-Edge_Cuts.gbr");
    // Drawing files are artwork in an electronic format, whatever else they say.
    EXPECT_EQ(value(rounded, "TypPredlohy"), "Jiny");

    // A rectangle is sheared; only its cut-out needs the cutter.
    const Findings cut =
        read({{"b-Edge_Cuts.gbr", std::string(Rectangle40x30) + RoundCutout + "M02*\n"}});
    // The size comes from the outer outline; the circle inside does not change it.
    EXPECT_EQ(value(cut, "X"), "4");
    EXPECT_EQ(value(cut, "Frezovani"), "true");
    // The circumference of the circle alone, 2π × 5 = 31.416 mm. The 140 mm of straight edge stay
    // out of it.
    EXPECT_EQ(value(cut, "FR2"), "3.142");
    EXPECT_NE(cut.suggested.at("Frezovani").reason.find("výřezy"), std::string::npos);

    const Findings plain = read({{"b-Edge_Cuts.gbr", std::string(Rectangle40x30) + "M02*\n"}});
    EXPECT_EQ(value(plain, "Frezovani"), "<none>");
    EXPECT_EQ(value(plain, "FR2"), "<none>");
}

TEST(OrderFields, HoleCountsAndMotifsPerBoardOfAPanel)
{
    // Three by two boards of 25 × 15 mm by step and repeat.
    const std::string panel = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX3Y2I30.0J20.0*%\nD10*\n"
                              "X0Y0D02*\nX25000000Y0D01*\nX25000000Y15000000D01*\nX0Y15000000D01*\n"
                              "X0Y0D01*\n%SR*%\nM02*\n";
    // The panel holds six boards. 12 holes share out as 2 for each board, but 13 do not divide by
    // 6, so the full 13 is suggested instead of a rounded share. With no holes at all the two
    // counts are left out, and a single board gets no motif count.
    const struct
    {
        const char *name;
        Entries entries;
        const char *motifs, *pins;
    } cases[] = {
        {"one board", BoardFixtures::TwoLayerBoard(), "<none>", "3"},
        {"panel, holes shared out", {{"p-Edge_Cuts.gbr", panel}, {"p-PTH.drl", drill(12)}}, "6",
            "2"},
        {"panel, holes not shared out", {{"p-Edge_Cuts.gbr", panel}, {"p-PTH.drl", drill(13)}}, "6",
            "13"},
        {"no holes", {{"p-Edge_Cuts.gbr", panel}, {"p-PTH.drl", drill(0)}}, "6", "<none>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Findings findings = read(c.entries);
        EXPECT_EQ(value(findings, "PocetMotivu"), c.motifs);
        EXPECT_EQ(value(findings, "DigitalizacePocet"), c.pins);
        EXPECT_EQ(value(findings, "RucneVrtanaOtvoru"), c.pins);
    }
    // When the count is for the whole panel, the reason has to say so, or the customer would take
    // 13 for the holes of one board.
    const Findings unshared = read({{"p-Edge_Cuts.gbr", panel}, {"p-PTH.drl", drill(13)}});
    EXPECT_NE(
        unshared.suggested.at("DigitalizacePocet").reason.find("celého panelu"), std::string::npos);
    EXPECT_NE(
        unshared.suggested.at("DigitalizacePocet").reason.find("digitalizac"), std::string::npos);
}

TEST(CompareWithOrder, EachConflictSaidPlainly)
{
    const Findings doubleSided = read(doubleSidedBoard());
    const Findings plated = read(BoardFixtures::TwoLayerBoard());
    Entries withoutDrill = doubleSidedBoard();
    // Removes the file, while `emptyDrill` below keeps it without a hit. The two states lead to
    // different notes, so both are needed.
    std::erase_if(withoutDrill, [](const auto &entry) { return entry.first == "board-PTH.drl"; });
    const Findings undrilled = read(withoutDrill);
    Entries emptyDrill = doubleSidedBoard();
    // Relies on the drill file being the last entry of the fixture; an entry added after it would
    // be overwritten instead.
    emptyDrill.back().second = drill(0);
    const Findings noHoles = read(emptyDrill);
    const Findings panel = read({{"p-Edge_Cuts.gbr",
        "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX3Y2I30.0J20.0*%\nD10*\nX0Y0D02*\n"
        "X25000000Y0D01*\nX25000000Y15000000D01*\nX0Y15000000D01*\nX0Y0D01*\n%SR*%\nM02*\n"}});

    // What the double-sided board's data say, as a customer would order it.
    OrderInputs matching;
    // This order must agree with the double-sided data in everything compared, because most cases
    // change one thing in it and expect the note for that alone. The height has a decimal comma,
    // so the comparison must read that form too. Milling is on because of the rounded corner.
    matching.X = "5";
    matching.Y = "3,5";
    matching.Jednostranna = false;
    matching.Oboustranna = true;
    matching.BezMasky = false;
    matching.Smaskou = true;
    matching.BezPotisku = false;
    matching.JednostranyPotisk = true;
    matching.Nevrtana = false;
    matching.StrojneVrtana = true;
    matching.Frezovani = true;

    // Sets the three buttons of the group together, so that a case cannot leave two of them on.
    // The inner lambda captures by value, as the parameters are gone by the time it runs.
    const auto print = [](bool none, bool one, bool both) {
        return [=](OrderInputs &o) {
            o.BezPotisku = none;
            o.JednostranyPotisk = one;
            o.OboustrannyPotisk = both;
        };
    };
    const auto drilling = [](bool none, bool hand, bool machine) {
        return [=](OrderInputs &o) {
            o.Nevrtana = none;
            o.RucneVrtana = hand;
            o.StrojneVrtana = machine;
        };
    };
    const struct
    {
        const char *name;
        const Findings &findings;
        std::function<void(OrderInputs &)> change;
        // Empty where order and data agree.
        std::vector<std::string> notes;
    } cases[] = {
        {"as the data say", doubleSided, [](OrderInputs &) {}, {}},
        {"print on both sides", doubleSided, print(false, false, true),
            {"objednán oboustranný potisk, data mají potisk jen na straně součástek"}},
        {"no print", doubleSided, print(true, false, false),
            {"objednáno bez potisku, data mají potisk jen na straně součástek"}},
        {"no mask", doubleSided,
            [](OrderInputs &o) {
                o.BezMasky = true;
                o.Smaskou = false;
            },
            {"objednáno bez nepájivé masky, data mají vrstvu masky"}},
        {"single-sided", doubleSided,
            [](OrderInputs &o) {
                o.Jednostranna = true;
                o.Oboustranna = false;
            },
            {"objednána jednostranná deska, data mají dvě vrstvy mědi bez prokovů"}},
        {"double-sided, data with vias", plated, [](OrderInputs &) {},
            {"objednána oboustranná deska, data jsou pro prokovenou desku (vrstvy mědi: 2, "
             "prokovy: 2)"}},
        {"width within 0.01 cm", doubleSided, [](OrderInputs &o) { o.X = "5,01"; }, {}},
        {"width off by more", doubleSided, [](OrderInputs &o) { o.X = "5.02"; },
            {"objednán rozměr X 5.02 cm, data mají 5 cm"}},
        {"height off", doubleSided, [](OrderInputs &o) { o.Y = "4"; },
            {"objednán rozměr Y 4 cm, data mají 3.5 cm"}},
        {"turned", doubleSided,
            [](OrderInputs &o) {
                // Sides that fit when exchanged give one note about the turned board, not one for
                // each side.
                o.X = "3.5";
                o.Y = "5";
            },
            {"objednán rozměr 3.5 × 5 cm, data mají desku otočenou: 5 × 3.5 cm"}},
        {"size not entered", doubleSided,
            [](OrderInputs &o) {
                // Both "0" and an empty text count as a size not yet entered, which is no
                // conflict.
                o.X = "0";
                o.Y = "";
            },
            {}},
        {"machine drilling, no drill file", undrilled, [](OrderInputs &) {},
            {"objednáno strojní vrtání, data nemají vrtací soubor"}},
        {"machine drilling, no holes", noHoles, [](OrderInputs &) {},
            {"objednáno strojní vrtání, data nemají žádné otvory"}},
        {"not drilled", doubleSided, drilling(true, false, false),
            {"objednána deska bez vrtání, data mají otvory: 1"}},
        {"hand drilling, other count", doubleSided,
            [&](OrderInputs &o) {
                drilling(false, true, false)(o);
                // The count matters once hand drilling is chosen: 4 ordered against the single
                // hole in the data.
                o.RucneVrtanaOtvoru = "4";
            },
            {"objednáno ruční vrtání (otvorů: 4), data mají na desce otvory: 1"}},
        {"digitization, other pin count", doubleSided,
            [](OrderInputs &o) {
                o.DigitalizaceVrtacky = true;
                // Machine drilling stays as in `matching` and agrees with the data, so the pin
                // count is the one thing reported.
                o.DigitalizacePocet = "7";
            },
            {"objednána digitalizace (pinů: 7), data mají na desce otvory: 1"}},
        {"no milling", doubleSided, [](OrderInputs &o) { o.Frezovani = false; },
            {"objednáno bez frézování, obrys není obdélník; dráha frézy 167.85 mm"}},
        {"scoring layout", panel,
            [](OrderInputs &o) {
                // Starts from a fresh order, since the panel's data consist of an outline and the
                // choices in `matching` belong to another board. DrazkaY keeps its default, which
                // the note shows as 1.
                o = OrderInputs();
                o.X = "2.5";
                o.Y = "1.5";
                o.Drazkovani = true;
                o.DrazkaX = "2";
            },
            {"objednáno drážkování 2 × 1, data mají panel 3 × 2"}},
        {"several at once", doubleSided,
            [&](OrderInputs &o) {
                // Two conflicts from different parts of the order; the size is expected before the
                // print.
                print(false, false, true)(o);
                o.X = "6";
            },
            {"objednán rozměr X 6 cm, data mají 5 cm",
                "objednán oboustranný potisk, data mají potisk jen na straně součástek"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's change out of the next.
        OrderInputs order = matching;
        c.change(order);
        // Compares whole lists, so an extra note or another order of notes fails as well as a
        // missing one.
        EXPECT_EQ(CompareWithOrder(c.findings, order), c.notes);
    }

    // Data that could not be read say nothing about the order, so no conflict may be reported, not
    // even a missing drill file.
    Findings broken;
    broken.error = "archiv je poškozený";
    EXPECT_TRUE(CompareWithOrder(broken, matching).empty());
}

} // namespace
