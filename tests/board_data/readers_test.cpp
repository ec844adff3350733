#include "board_data/decimal.h"
#include "board_data/excellon.h"
#include "board_data/geometry.h"
#include "board_data/gerber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BoardData;

// A layer in mm, 4.6 format, leading zeros left out: the header KiCad writes, then `body`.
std::string metricGerber(const std::string &body)
{
    return "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\n" + body + "M02*\n";
}

struct OutlineCase
{
    const char *name;
    std::string gerber;
    std::size_t loops; // closed outer loops
    double width, height; // of the first, mm
};

// Each case one reader behaviour that moves the outline's extents when it goes wrong.
TEST(GerberReader, OutlineExtentsFollowTheCentreLine)
{
    const OutlineCase cases[] = {
        {"rectangle, stroke width not counted",
            "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,2.0*%\nD10*\nX0Y0D02*\nX50000000Y0D01*\n"
            "X50000000Y30000000D01*\nX0Y30000000D01*\nX0Y0D01*\nM02*\n",
            1, 50, 30},
        {"inches, 2.4 format",
            "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX10000D01*\nY5000D01*\n"
            "X0D01*\nY0D01*\nM02*\n",
            1, 25.4, 12.7},
        {"trailing zeros left out",
            "%FSTAX33Y33*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX000Y000D02*\nX04D01*\nY02D01*\n"
            "X000D01*\nY000D01*\nM02*\n",
            1, 40, 20},
        {"full circle, multi quadrant",
            metricGerber("G75*\nX10000000Y0D02*\nG03*\nX10000000Y0I-10000000J0D01*\n"), 1, 20, 20},
        // A half circle bulging up from a 20 × 5 rectangle: counter-clockwise it reaches
        // y = 10, the other way round it would fold back into the rectangle.
        {"half circle crossing the axis",
            metricGerber("G75*\nX10000000Y0D02*\nG03*\nX-10000000Y0I-10000000J0D01*\nG01*\n"
                         "X-10000000Y-5000000D01*\nX10000000Y-5000000D01*\nX10000000Y0D01*\n"),
            1, 20, 15},
        // Single quadrant: unsigned offsets, the centre the one of four that makes a quarter turn;
        // read as signed they would put it at (30, 25) and the arc round a larger circle.
        {"rounded corner, single quadrant",
            metricGerber("G74*\nX0Y0D02*\nX25000000Y0D01*\nX25000000Y25000000D01*\nG03*\n"
                         "X20000000Y30000000I5000000J0D01*\nG01*\nX0Y30000000D01*\nX0Y0D01*\n"),
            1, 25, 30},
        {"region contour",
            metricGerber("G36*\nX0Y0D02*\nX7000000Y0D01*\nX7000000Y3000000D01*\nX0Y3000000D01*\n"
                         "X0Y0D01*\nG37*\n"),
            1, 7, 3},
        {"step and repeat makes a panel",
            "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%SRX3Y2I30.0J20.0*%\nD10*\nX0Y0D02*\n"
            "X25000000Y0D01*\nX25000000Y15000000D01*\nX0Y15000000D01*\nX0Y0D01*\n%SR*%\nM02*\n",
            6, 25, 15},
        {"cut-out inside the board is no second board",
            metricGerber("X0Y0D02*\nX50000000Y0D01*\nX50000000Y50000000D01*\nX0Y50000000D01*\n"
                         "X0Y0D01*\nX10000000Y10000000D02*\nX20000000Y10000000D01*\n"
                         "X20000000Y20000000D01*\nX10000000Y10000000D01*\n"),
            1, 50, 50},
        {"open outline closes nothing",
            metricGerber("X0Y0D02*\nX50000000Y0D01*\nX50000000Y30000000D01*\nX0Y30000000D01*\n"), 0,
            0, 0},
        {"old modal D01 and attribute comments",
            "G04 #@! TF.FileFunction,Profile,NP*\n%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\n"
            "X0Y0D02*\nX3000000Y0D01*\nY3000000*\nX0*\nY0*\nM02*\n",
            1, 3, 3},
    };
    for (const OutlineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const GerberLayer layer = ReadGerber(c.gerber);
        ASSERT_EQ(layer.error, "");
        const std::vector<Loop> outer = OuterLoops(FindLoops(layer.segments).closed);
        ASSERT_EQ(outer.size(), c.loops);
        if (c.loops == 0)
            continue;
        EXPECT_NEAR(outer[0].box.width(), c.width, 1e-5);
        EXPECT_NEAR(outer[0].box.height(), c.height, 1e-5);
    }
}

TEST(GerberReader, AttributesNameTheLayerAndMarkVias)
{
    const GerberLayer layer = ReadGerber(
        "%TF.FileFunction,Copper,L1,Top*%\n%FSLAX46Y46*%\n%MOMM*%\n"
        "%TA.AperFunction,ViaPad*%\n%ADD10C,0.8*%\n%TD*%\n"
        "%AMRoundRect*\n0 a comment*\n21,1,$1,$2,0,0,0*%\n%ADD11RoundRect,1X2*%\n"
        "D10*\nX0Y0D03*\nX1000000Y0D03*\nD11*\nX2000000Y0D03*\nX0Y0D02*\nX1000000Y0D01*\nM02*\n");
    ASSERT_EQ(layer.error, "");
    EXPECT_EQ(layer.fileFunction, "Copper,L1,Top");
    EXPECT_EQ(layer.flashes, 3u);
    EXPECT_EQ(layer.viaPads, 2u); // the macro aperture came after %TD*%
    EXPECT_EQ(layer.draws, 1u);
}

// One region statement may hold several contours, each a region of its own; an empty one draws
// nothing.
TEST(GerberReader, RegionsAreTheirContours)
{
    const GerberLayer layer = ReadGerber(metricGerber(
        "G36*\nX0Y0D02*\nX1000000Y0D01*\nY1000000D01*\nX0Y0D01*\n"
        "X5000000Y0D02*\nX6000000Y0D01*\nY1000000D01*\nX5000000Y0D01*\n"
        "X8000000Y0D02*\nX9000000Y0D01*\nY1000000D01*\nX8000000Y0D01*\nG37*\nG36*\nG37*\n"));
    ASSERT_EQ(layer.error, "");
    EXPECT_EQ(layer.regions, 3u);
    EXPECT_EQ(layer.draws, 0u);
}

// An arc whose end lies on its own centre (seen in a Mentor layer) has no direction at that end:
// read as the straight line it is, not as whatever turn the rounding of the centre suggests.
TEST(GerberReader, ArcEndingOnItsCentreIsALine)
{
    const GerberLayer layer = ReadGerber("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.005*%\nD10*\nG75*\n"
                                         "X56225Y31952D02*\nG03X56250Y31950I25J-2D01*\nM02*\n");
    ASSERT_EQ(layer.error, "");
    ASSERT_EQ(layer.segments.size(), 1u);
    const Box box = SegmentBox(layer.segments[0]);
    EXPECT_NEAR(box.maxY, 3.1952 * 25.4, 1e-9);
    EXPECT_NEAR(box.minY, 3.1950 * 25.4, 1e-9);
    EXPECT_NEAR(box.minX, 5.6225 * 25.4, 1e-9);
}

// Files of older programs that other readers take: an empty block first (Mentor, OrCAD), NUL
// bytes padding the file after its end, no units (the inch of the older standard).
TEST(GerberReader, OlderFilesAreRead)
{
    const std::string padded = metricGerber("X0Y0D02*\nX1000000Y0D01*\n") + std::string(300, '\0');
    const std::string noUnits =
        "%FSLAX24Y24*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nM02*\n";
    const struct
    {
        const char *name;
        std::string text;
        double length; // of the one draw, mm
        const char *note; // part of a note, or ""
    } cases[] = {
        {"empty first block",
            "*\r\nG04 Layer : Top*\r\n%MOIN*%\r\n%FSLAX24Y24*%\r\n"
            "%ADD10C,0.01*%\r\nD10*\r\nX0Y0D02*\r\nX10000Y0D01*\r\nM02*\r\n",
            25.4, ""},
        {"padded with NUL bytes", padded, 1, ""},
        {"no units", noUnits, 25.4, "palcích"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LooksLikeText(c.text));
        EXPECT_TRUE(LooksLikeGerber(c.text));
        const GerberLayer layer = ReadGerber(c.text);
        ASSERT_EQ(layer.error, "");
        ASSERT_EQ(layer.segments.size(), 1u);
        EXPECT_NEAR(SegmentLength(layer.segments[0]), c.length, 1e-9);
        std::string notes;
        for (const std::string &note : layer.notes)
            notes += note + "\n";
        EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
    }
    EXPECT_TRUE(
        LooksLikeExcellon("M48\nMETRIC\nT1C1.0\n%\nT1\nX1.0Y1.0\nM30\n" + std::string(9, '\0')));
    EXPECT_EQ(
        ReadExcellon("M48\nMETRIC\nT1C1.0\n%\nT1\nX1.0Y1.0\nM30\n" + std::string(9, '\0')).hits,
        1u);
}

struct BadCase
{
    const char *name;
    std::string bytes;
    const char *message; // part of the Czech error
};

TEST(GerberReader, BadInputIsNamedNotRead)
{
    const BadCase cases[] = {
        {"unknown aperture", metricGerber("D11*\nX0Y0D03*\n"),
            "clona D11 se používá, ale není definována"},
        {"unknown macro", "%FSLAX46Y46*%\n%MOMM*%\n%ADD12Thermal,1*%\nM02*\n",
            "neznámé makro Thermal"},
        {"block never ends", "%FSLAX46Y46*%\n%MOMM*%\nG04 " + std::string(100'000, 'x'),
            "blok bez ukončení *"},
        {"last block cut off", "%FSLAX46Y46*%\n%MOMM*%\nX0Y0D02", "nekončí znakem *"},
        {"binary data", std::string("%FSLAX46Y46*%\0\1\2\3", 17), "binární data"},
        {"garbage coordinate", metricGerber("X12a4Y0D02*\n"), "neznámý příkaz"},
        {"step and repeat too large", "%FSLAX46Y46*%\n%MOMM*%\n%SRX1000Y1000I1J1*%\n", "%SR"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const GerberLayer layer = ReadGerber(c.bytes);
        EXPECT_NE(layer.error.find(c.message), std::string::npos) << layer.error;
        EXPECT_TRUE(layer.segments.empty());
    }
}

struct DrillCase
{
    const char *name;
    std::string text;
    std::size_t hits, viaHits, slots;
    bool hasHeader;
};

TEST(ExcellonReader, HitsViasAndSlots)
{
    const DrillCase cases[] = {
        {"KiCad with attributes",
            "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nFMAT,2\nMETRIC\n"
            "; #@! TA.AperFunction,Plated,PTH,ViaDrill\nT1C0.400\n"
            "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nG90\nG05\n"
            "T1\nX10.0Y-6.0\nX12.0Y-6.0\nX14.0Y-6.0\nT2\nX13.0Y-6.0\nT0\nM30\n",
            4, 3, 0, true},
        {"inch, leading zeros, no decimals",
            "M48\nINCH,LZ\nT01C0.0320\n%\nT01\nX012500Y-004000\nX013500Y-004000\nM30\n", 2, 0, 0,
            true},
        {"routed slots with M15/M16 and G85",
            "M48\nMETRIC\nT1C1.0\n%\nT1\nG00X1.0Y1.0\nM15\nG01X3.0Y1.0\nG01X3.0Y2.0\nM16\nG05\n"
            "X5.0Y5.0G85X7.0Y5.0\nX9.0Y9.0\nM30\n",
            1, 0, 2, true},
        {"no header, tools in the body", "T1C0.8\nX1.0Y1.0\nX2.0Y1.0\nT2C1.2\nX3.0Y3.0\nM30\n", 3,
            0, 0, false},
        {"repeat", "M48\nMETRIC\nT1C1.0\n%\nT1\nX1.0Y1.0\nR4X1.0\nM30\n", 5, 0, 0, true},
        {"explicit format of more digits than a 64-bit integer holds",
            "M48\nMETRIC,LZ,000000000000.0000000000\nT1C1.0\n%\nT1\nX1Y1\nX2Y2\nM30\n", 2, 0, 0,
            true},
    };
    for (const DrillCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LooksLikeExcellon(c.text));
        const DrillFile file = ReadExcellon(c.text);
        ASSERT_EQ(file.error, "");
        EXPECT_EQ(file.hits, c.hits);
        EXPECT_EQ(file.viaHits, c.viaHits);
        EXPECT_EQ(file.slots, c.slots);
        EXPECT_EQ(file.hasHeader, c.hasHeader);
    }
}

TEST(ExcellonReader, BadInputIsNamedNotRead)
{
    const BadCase cases[] = {
        {"hit without a tool", "M48\nMETRIC\n%\nX1.0Y1.0\nM30\n", "bez zvoleného nástroje"},
        {"endless line", "M48\nMETRIC\nT1C1.0\n%\nT1\nX" + std::string(100'000, '1') + "\n",
            "řádek je delší"},
        {"garbage line", "M48\nMETRIC\nT1C1.0\n%\nT1\nhello\n", "neznámý řádek"},
        {"binary", std::string("M48\n\0\0\0\0T1\n", 11), "binární data"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(ReadExcellon(c.bytes).error.find(c.message), std::string::npos)
            << ReadExcellon(c.bytes).error;
    }
}

TEST(Decimal, PointOnlyAndNothingElse)
{
    EXPECT_EQ(ParseDecimal("-12.5"), -12.5);
    EXPECT_EQ(ParseDecimal("+.25"), 0.25);
    EXPECT_EQ(ParseDecimal("3."), 3.0);
    // What strtod would take and a coordinate must not be: no exponent, infinity, NaN or comma.
    for (const char *bad : {"", ".", "-", "1e5", "nan", "inf", "1,5", "1.2.3", "0x10"})
        EXPECT_FALSE(ParseDecimal(bad).has_value()) << bad;
    EXPECT_EQ(FormatDecimal(35.0, 3), "35");
    EXPECT_EQ(FormatDecimal(2.5254, 3), "2.525");
    EXPECT_EQ(FormatDecimal(0.0004, 3), "0");
    EXPECT_EQ(FormatDecimal(-0.0004, 3), "0");
    EXPECT_EQ(FormatDecimal(-1.5, 2), "-1.5");
}

} // namespace
