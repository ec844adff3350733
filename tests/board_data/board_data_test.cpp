/*
 * Checks how board files become findings: which layer a file is, what the order fields are
 * suggested to be, which file each value came from and which notes go with them. The tests write
 * small Gerber and Excellon texts or take them from the fixtures, pass them through ReadBoardData
 * and look at the suggested values, sources and notes. The last one follows the findings on into
 * JSON. Apart from the locale, which one test changes and puts back, the tests share no state that
 * changes.
 */
#include "board_data/board_data.h"
#include "board_data/board_json.h"
#include "tests/board_data/board_fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <string>

namespace {

using namespace BoardData;

// Keeps the order of the entries; tests that index findings.layers count on it.
std::vector<InputFile> files(const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::vector<InputFile> result;
    for (const auto &[name, bytes] : entries)
        result.push_back({name, bytes});
    return result;
}

// Looks for a part of a note, so a test can pin the figure or phrase that matters and leave the
// rest of the wording free.
bool hasNote(const Findings &findings, const std::string &part)
{
    for (const std::string &note : findings.notes)
        if (note.find(part) != std::string::npos)
            return true;
    return false;
}

// Just the name is given here, no content. The cases include a folder in front, capitals in the
// extension, and "board-B_Cu.gbl", where the KiCad layer name decides although the extension alone
// would fit the Protel scheme.
TEST(LayerNames, UsualNamesOfTheThreeFamilies)
{
    const struct
    {
        const char *name;
        LayerKind kind;
        Rule rule;
    } cases[] = {
        {"gerber/board-F_Cu.gbr", LayerKind::CopperTop, Rule::KiCadName},
        {"board-B_Cu.gbl", LayerKind::CopperBottom, Rule::KiCadName},
        {"board-In2_Cu.gbr", LayerKind::CopperInner, Rule::KiCadName},
        {"board-Edge_Cuts.gbr", LayerKind::Outline, Rule::KiCadName},
        {"board-F_SilkS.gbr", LayerKind::SilkTop, Rule::KiCadName},
        {"BOARD.GTL", LayerKind::CopperTop, Rule::ProtelName},
        {"board.gbs", LayerKind::MaskBottom, Rule::ProtelName},
        {"board.gbo", LayerKind::SilkBottom, Rule::ProtelName},
        {"board.gm1", LayerKind::Outline, Rule::ProtelName},
        {"board.gko", LayerKind::Outline, Rule::ProtelName},
        {"board.g2", LayerKind::CopperInner, Rule::ProtelName},
        {"board.cmp", LayerKind::CopperTop, Rule::EagleName},
        {"board.sol", LayerKind::CopperBottom, Rule::EagleName},
        {"board.stc", LayerKind::MaskTop, Rule::EagleName},
        {"board.pls", LayerKind::SilkBottom, Rule::EagleName},
        {"board-NPTH.drl", LayerKind::DrillUnplated, Rule::DrillName},
        {"board-PTH.drl", LayerKind::DrillPlated, Rule::DrillName},
        {"readme.txt", LayerKind::Unknown, Rule::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [kind, rule] = IdentifyByName(c.name);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(rule, c.rule);
    }
}

TEST(LayerNames, FileFunctionComesBeforeTheName)
{
    // Named as top copper, but the attribute says it is the top legend.
    const Findings findings =
        ReadBoardData(files({{"board-F_Cu.gbr", BoardFixtures::layer("Legend,Top", true)}}));
    // Stops the test here if the count is wrong, since indexing an empty vector below would be
    // undefined.
    ASSERT_EQ(findings.layers.size(), 1u);
    EXPECT_EQ(findings.layers[0].kind, LayerKind::SilkTop);
    EXPECT_EQ(findings.layers[0].rule, Rule::FileFunction);
    EXPECT_STREQ(RuleText(findings.layers[0].rule), "atribut X2 .FileFunction");
}

// Eagle's CAM output starts with a G code rather than a format or a comment, and an Altium drill
// file says plated or not in a comment of its own.
TEST(Findings, EagleLayersAndAnAltiumDrillFile)
{
    // G70 sets inches and the format has five decimals, so X100000 is 1 inch. The same text serves
    // for both copper sides; the names .cmp and .sol alone tell them apart.
    const std::string copper = "G75*\nG70*\n%OFA0B0*%\n%FSLAX25Y25*%\n%IPPOS*%\n%LPD*%\n"
                               "%AMOC8*\n5,1,8,0,0,1.08239X$1,22.5*\n%\n%ADD10OC8,0.0600*%\n"
                               "D10*\nX100000Y100000D03*\nM02*\n";
    // 200000 by 100000 units are 2 by 1 inch, that is 50.8 by 25.4 mm, hence the 5.08 and 2.54 cm
    // expected below.
    const std::string outline = "G75*\n%MOIN*%\n%FSLAX25Y25*%\n%ADD10C,0.0080*%\nD10*\n"
                                "X0Y0D02*\nX200000Y0D01*\nX200000Y100000D01*\nX0Y100000D01*\n"
                                "X0Y0D01*\nM02*\n";
    // Two hits of one tool, with NON_PLATED given in a comment. They count as holes but not as
    // vias.
    const std::string drill = "M48\n;Layer_Color=9474304\n;FILE_FORMAT=2:4\nINCH,LZ\n"
                              ";TYPE=NON_PLATED\nT1F00S00C0.1250\n%\nT01\nX010000Y010000\n"
                              "X030000Y010000\nM30\n";
    const Findings findings = ReadBoardData(files({{"board.cmp", copper}, {"board.sol", copper},
        {"board.gko", outline}, {"board-RoundHoles.TXT", drill}}));
    ASSERT_EQ(findings.layers.size(), 4u);
    EXPECT_EQ(findings.layers[0].kind, LayerKind::CopperTop);
    EXPECT_EQ(findings.layers[0].rule, Rule::EagleName);
    EXPECT_EQ(findings.layers[3].kind, LayerKind::DrillUnplated);
    EXPECT_EQ(findings.suggested.at("Deska").value, "Oboustranna");
    EXPECT_EQ(findings.suggested.at("X").value, "5.08");
    EXPECT_EQ(findings.suggested.at("Y").value, "2.54");
    EXPECT_EQ(findings.suggested.at("Otvory").value, "2");
    // With nothing but an unplated drill file and no via pads the field is left out, which is
    // different from a suggested "0".
    EXPECT_FALSE(findings.suggested.contains("Prokovy"));
}

TEST(Findings, TwoLayerBoardWithViasIsPlatedAndEachFieldNamesItsFile)
{
    const Findings findings = ReadBoardData(files(BoardFixtures::TwoLayerBoard()));
    ASSERT_EQ(findings.error, "");
    // Both lambdas use at(), which throws for a field that was not suggested, so a missing field
    // fails the test rather than reading as empty.
    const auto value = [&](const char *field) { return findings.suggested.at(field).value; };
    const auto source = [&](const char *field) { return findings.suggested.at(field).source; };
    EXPECT_EQ(value("X"), "5");
    EXPECT_EQ(value("Y"), "3.5");
    EXPECT_EQ(source("X"), "board-Edge_Cuts.gbr");
    EXPECT_EQ(value("MedeneVrstvy"), "2");
    // The drill file marks T1 as ViaDrill and T1 hits twice. The single hit of T2 is a component
    // hole, so it adds to the 3 holes but not to the vias.
    EXPECT_EQ(value("Prokovy"), "2");
    EXPECT_EQ(source("Prokovy"), "board-PTH.drl");
    EXPECT_EQ(value("Deska"), "Prokovena");
    EXPECT_EQ(value("Otvory"), "3");
    EXPECT_EQ(value("Obrysy"), "1");
    EXPECT_EQ(value("Maska"), "Smaskou");
    // Only layers that hold something count: the bottom silk is empty.
    EXPECT_EQ(value("Potisk"), "JednostranyPotisk");
    EXPECT_EQ(source("Potisk"), "board-F_Silkscreen.gbr");
    EXPECT_EQ(value("TypVrtani"), "StrojneVrtana");
    // The rounded corner: not a rectangle, so milling is offered with its travel.
    EXPECT_EQ(value("Frezovani"), "true");
    // The straight edges make 160 mm and the corner arc a quarter of 2π × 5 mm, about 7.85 mm.
    EXPECT_TRUE(hasNote(findings, "167.85 mm"));
    EXPECT_TRUE(hasNote(findings, "na dotaz"));
}

TEST(Findings, ThroughHolePadsAloneKeepABoardDoubleSided)
{
    // Without the via attribute every plated hole is a component's: no vias, no plated board.
    auto entries = BoardFixtures::DoubleSidedBoard();
    const Findings findings = ReadBoardData(files(entries));
    EXPECT_EQ(findings.suggested.at("Deska").value, "Oboustranna");
    // Here the count is a stated "0", because the plated drill file marks its tool as
    // ComponentDrill.
    EXPECT_EQ(findings.suggested.at("Prokovy").value, "0");
    EXPECT_FALSE(hasNote(findings, "na dotaz"));
}

TEST(Findings, DrillFilesWithoutHolesMeanNoVias)
{
    // KiCad writes its drill files for a board without a hole too: a header and no tool.
    auto entries = BoardFixtures::TwoLayerBoard();
    // The copper has to be exchanged along with the drill file: the fixture's copper carries pads
    // marked ViaPad, and such pads can be counted as vias, as the next test shows.
    for (auto &[name, bytes] : entries) {
        if (name == "board-PTH.drl")
            bytes = "M48\nMETRIC\n%\nG90\nG05\nM30\n";
        if (name.ends_with("_Cu.gbr"))
            bytes = BoardFixtures::layer(
                name == "board-F_Cu.gbr" ? "Copper,L1,Top" : "Copper,L2,Bot", true);
    }
    const Findings findings = ReadBoardData(files(entries));
    EXPECT_EQ(findings.suggested.at("Prokovy").value, "0");
    // A drill file that is present but empty gives a definite count of no holes.
    EXPECT_EQ(findings.suggested.at("Otvory").value, "0");
    EXPECT_EQ(findings.suggested.at("Deska").value, "Oboustranna");
}

TEST(Findings, ViaPadsCountWhereTheDrillFileMarksNoTools)
{
    // A drill file that says it is plated but not which tools drill vias, as older KiCad wrote.
    auto entries = BoardFixtures::TwoLayerBoard();
    // The hits stay as in the fixture; the comments that tell via tools from component tools are
    // gone.
    for (auto &[name, bytes] : entries)
        if (name == "board-PTH.drl")
            bytes = "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nMETRIC\nT1C0.400\nT2C1.000\n%\n"
                    "T1\nX110.0Y-60.0\nX120.0Y-60.0\nT2\nX130.0Y-60.0\nM30\n";
    const Findings findings = ReadBoardData(files(entries));
    // The copper flashes two pads under the ViaPad attribute and a third after %TD*% has cleared
    // it. Both copper sides hold the same two, yet the count is 2, not 4, and the source moves
    // from the drill file to the top copper.
    EXPECT_EQ(findings.suggested.at("Prokovy").value, "2");
    EXPECT_EQ(findings.suggested.at("Prokovy").source, "board-F_Cu.gbr");
    EXPECT_EQ(findings.suggested.at("Deska").value, "Prokovena");
}

TEST(Findings, OutlineIsNeverGuessed)
{
    // Two lines that never return to their start.
    const std::string open = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX0Y0D02*\n"
                             "X50000000Y0D01*\nX50000000Y30000000D01*\nM02*\n";
    // Two closed triangles, one 10 mm wide and the other 20 mm. The number of boards is known, but
    // there is no single size to suggest.
    const std::string panel =
        "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\n"
        "X0Y0D02*\nX10000000Y0D01*\nX10000000Y10000000D01*\nX0Y0D01*\n"
        "X20000000Y0D02*\nX40000000Y0D01*\nX40000000Y10000000D01*\nX20000000Y0D01*\n"
        "M02*\n";
    // Covers the reasons for leaving the size out. The last case repeats two full circles 100 × 51
    // times, which makes 10200 closed lines, just above the limit of 10000.
    const struct
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> entries;
        const char *note;
        const char *outlines; // "Obrysy", empty when not suggested
    } cases[] = {
        {"no outline layer", {{"b-F_Cu.gbr", BoardFixtures::copper("Copper,L1,Top")}},
            "data nemají vrstvu obrysu desky", ""},
        {"open outline", {{"b-Edge_Cuts.gbr", open}}, "není uzavřený", ""},
        {"panel of two sizes", {{"b-Edge_Cuts.gbr", panel}}, "obrysů desek (panel): 2", "2"},
        // Which loop lies in which takes the square of their number: past the limit, none.
        {"too many closed outlines",
            {{"b-Edge_Cuts.gbr",
                "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX100Y51I4.0J2.0*%\nD10*\nG75*\n"
                "G03*\nX1000000Y0D02*\nX1000000Y0I-1000000J0D01*\nX3000000Y0D02*\n"
                "X3000000Y0I-1000000J0D01*\n%SR*%\nM02*\n"}},
            "víc než 10000 uzavřených čar", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Findings findings = ReadBoardData(files(c.entries));
        EXPECT_TRUE(hasNote(findings, c.note));
        // No case may suggest a size, not even the panel, whose boards were counted.
        EXPECT_FALSE(findings.suggested.contains("X"));
        EXPECT_FALSE(findings.suggested.contains("Y"));
        // The lookup is guarded because at() would throw in the cases where the field is absent;
        // those compare as an empty text.
        EXPECT_EQ(findings.suggested.contains("Obrysy") ? findings.suggested.at("Obrysy").value
                                                        : std::string(),
            c.outlines);
    }
}

TEST(Findings, RegularPanelOffersTheScoringLayout)
{
    // Three by two boards of 25 × 15 mm by step and repeat; a fourth board off the grid spoils it.
    const std::string panel = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX3Y2I30.0J20.0*%\nD10*\n"
                              "X0Y0D02*\nX25000000Y0D01*\nX25000000Y15000000D01*\nX0Y15000000D01*\n"
                              "X0Y0D01*\n%SR*%\n";
    // Has the same size as the others but starts at 200 mm, while the columns of the grid start at
    // 0, 30 and 60 mm.
    const std::string extra = "X200000000Y0D02*\nX225000000Y0D01*\nX225000000Y15000000D01*\n"
                              "X200000000Y15000000D01*\nX200000000Y0D01*\n";
    // M02 ends a Gerber file, so it is added here and not in `panel`; otherwise the extra board
    // would come after the end. `panel` also closes its step and repeat, so the extra board is
    // drawn once.
    const Findings grid = ReadBoardData(files({{"p-Edge_Cuts.gbr", panel + "M02*\n"}}));
    // The size is that of one board, 25 mm, not of the whole panel, which is 85 mm wide.
    EXPECT_EQ(grid.suggested.at("X").value, "2.5");
    EXPECT_EQ(grid.suggested.at("Y").value, "1.5");
    EXPECT_EQ(grid.suggested.at("Obrysy").value, "6");
    EXPECT_EQ(grid.suggested.at("DrazkaX").value, "3");
    EXPECT_EQ(grid.suggested.at("DrazkaY").value, "2");
    EXPECT_EQ(grid.suggested.at("Drazkovani").value, "true");

    const Findings ragged = ReadBoardData(files({{"p-Edge_Cuts.gbr", panel + extra + "M02*\n"}}));
    // The seventh board still counts and the common size still holds; just the scoring layout is
    // withdrawn, since rows and columns no longer describe the panel.
    EXPECT_EQ(ragged.suggested.at("Obrysy").value, "7");
    EXPECT_EQ(ragged.suggested.at("X").value, "2.5");
    EXPECT_FALSE(ragged.suggested.contains("DrazkaX"));
}

// The window runs under the user's regional setting: a decimal comma must not change what is read
// (decimal coordinates, step and repeat distances) nor how the sizes are written.
TEST(Findings, IndependentOfLocale)
{
    const char *found = nullptr;
    for (const char *name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        // A locale that is not installed gives null and leaves the setting as it was, so the next
        // spelling can be tried.
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // The fraction in the step of 30.5 mm and the board width of 25.25 mm give a decimal comma
    // something to spoil.
    const std::string panel = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX2Y1I30.5J0*%\nD10*\n"
                              "X0Y0D02*\nX25250000Y0D01*\nX25250000Y15000000D01*\nX0Y15000000D01*\n"
                              "X0Y0D01*\n%SR*%\nM02*\n";
    const Findings findings = ReadBoardData(files({{"p-Edge_Cuts.gbr", panel}}));
    // The setting belongs to the whole process, so it is put back before the checks and the tests
    // that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(findings.suggested.at("X").value, "2.525");
    EXPECT_EQ(findings.suggested.at("DrazkaX").value, "2");
    // Stricter than a check for decimal commas: a comma used as punctuation in a note for this
    // panel would fail as well.
    for (const std::string &note : findings.notes)
        EXPECT_EQ(note.find(','), std::string::npos) << note;
}

// A plain nlohmann::json object sorts its keys, so the expected list must be alphabetical whatever
// order the text has. Suggested fields such as Maska and Potisk are not among the keys, so a new
// suggestion does not have to show up in the JSON.
TEST(FindingsJson, ExactlyTheListedKeys)
{
    const nlohmann::json json =
        nlohmann::json::parse(FindingsJson(ReadBoardData(files(BoardFixtures::TwoLayerBoard()))));
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
        (std::vector<std::string>{"Deska", "MedeneVrstvy", "Obrysy", "Otvory", "Prokovy",
            "Upozorneni", "X", "Y", "Zdroj"}));
    // The size is a JSON string while the layer count is a number; a reader of the JSON sees the
    // difference, so both types are pinned.
    EXPECT_EQ(json["X"], "5");
    EXPECT_EQ(json["MedeneVrstvy"], 2);
    EXPECT_EQ(json["Zdroj"]["Otvory"], "board-PTH.drl");
    EXPECT_TRUE(json["Upozorneni"].is_array());

    Findings broken;
    broken.error = "archiv je poškozený";
    EXPECT_EQ(FindingsJson(broken), "{\"error\":\"archiv je poškozený\"}");
}

} // namespace
