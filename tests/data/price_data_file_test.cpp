/*
 * Tests how a price data set is written to and read back from one text file with a fixed number of
 * lines, where a value's position is its line number. The helpers build data sets whose texts name
 * their own place, or build raw file bytes, and the fixture gives each test a scratch folder. Most
 * tests save or write bytes, then load and compare with the source, so a value on a wrong line
 * shows up as a difference. Others make a save or load fail and check the error text, the data set
 * in memory and the folder's contents.
 */
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "data/price_data_file_testing.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// The line end the save writes; the loader also takes a lone LF or CR.
constexpr std::string_view CrLf = "\r\n";

bool isExTable(std::string_view name)
{
    return name == "ExJ" || name == "ExO" || name == "ExP" || name == "ExF";
}

// Every stored cell and text setting holds a text of its own, so each file line is unique.
PriceDataSet distinctPrices(const std::string &prefix, const std::array<int, 7> &roundings)
{
    // With prefix "old", row 1 of column 0 in the first table becomes "oldt0c0r1". Two sets built
    // with different prefixes therefore differ in every filled cell, which shows which of them a
    // loaded value came from. Rounding settings hold just a small index, so their lines do repeat.
    PriceDataSet prices;
    int tableNumber = 0;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        PriceTable &table = prices.*entry.member;
        // Row 0 has a line in the file for DoporucenePocty alone. Text put in row 0 of another
        // table would be lost on saving, and comparing the loaded set with its source would then
        // fail.
        const int firstRow = entry.name == "DoporucenePocty" ? 0 : 1;
        for (int column = 0; column < table.columnCount(); ++column) {
            for (int row = firstRow; row < PriceTable::RowCount; ++row) {
                table.setCell(column, row,
                    prefix + "t" + std::to_string(tableNumber) + "c" + std::to_string(column) + "r"
                        + std::to_string(row));
            }
        }
        // Numbers follow the order of tableEntries(), so equal columns and rows in two tables
        // still get different texts.
        ++tableNumber;
    }
    for (const auto &entry : PriceDataSet::textEntries())
        prices.*entry.member = prefix + std::string(entry.name);
    // Position i of the argument goes to entry i of roundingEntries(), whose order is not the
    // order of lines in the file.
    for (std::size_t i = 0; i < roundings.size(); ++i)
        (prices.*PriceDataSet::roundingEntries()[i].member).setIndex(roundings[i]);
    return prices;
}

// Clears the text settings explicitly, so the result does not depend on what a new data set puts
// in them.
PriceDataSet emptyPrices()
{
    PriceDataSet prices;
    for (const auto &entry : PriceDataSet::textEntries())
        (prices.*entry.member).clear();
    return prices;
}

void writeBytes(const fs::path &path, std::string_view bytes)
{
    // Binary mode matters on Windows, where text mode would turn each LF into CR LF and spoil the
    // cases that test other line ends. The stream closes on return, so the bytes are in the file
    // before a load opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a file in which every line ends with CR LF; fails the test otherwise.
std::vector<std::string> crLfLines(std::string_view bytes)
{
    // "a\r\n\r\n" gives two lines, "a" and an empty one. "a\r\nb" gives "a" and a failed
    // expectation. EXPECT is used because the ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find(CrLf);
        EXPECT_NE(end, std::string_view::npos) << "last line lacks CR LF";
        // Without this exit, end + 2 would wrap round to 1 and the loop would go on cutting the
        // rest in the wrong places.
        if (end == std::string_view::npos)
            break;
        const std::string line(bytes.substr(0, end));
        // Finds a stray CR or LF inside a line, which the loader would take as a line end of its
        // own.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << lines.size() + 1;
        lines.push_back(line);
        bytes.remove_prefix(end + 2);
    }
    return lines;
}

// The reverse of crLfLines when given CR LF. The last line gets its end too, so the number of line
// ends equals the number of lines.
std::string joinLines(const std::vector<std::string> &lines, std::string_view lineEnd)
{
    std::string bytes;
    for (const auto &line : lines) {
        bytes += line;
        bytes += lineEnd;
    }
    return bytes;
}

// A whole file of empty lines except the given ones (1-based).
std::string fileWith(const std::map<int, std::string> &values)
{
    std::vector<std::string> lines(DataFileLineCount);
    // Keys must lie between 1 and DataFileLineCount, as nothing checks the index. Key 8119 fills
    // element 8118.
    for (const auto &[line, value] : values)
        lines[line - 1] = value;
    return joinLines(lines, CrLf);
}

// Gives each test an empty folder that is deleted afterwards. Since nothing else writes there,
// directoryNames() can prove that a save left no extra file behind.
class DataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own: create_directory says whether this call made it.
        std::random_device seed;
        // A name already taken makes create_directory return false, and the next round draws
        // another number. The loop stops at the first folder it made itself, so TearDown never
        // deletes one that was there before.
        for (int attempt = 0; attempt < 100 && m_dir.empty(); ++attempt) {
            const fs::path candidate =
                fs::path(::testing::TempDir()) / ("tq-data-" + std::to_string(seed()));
            if (fs::create_directory(candidate))
                m_dir = candidate;
        }
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path file() const { return m_dir / DataFileName; }

    // Directory order is unspecified. Callers expect one name or none, so they need no sorting; a
    // test expecting several would.
    std::vector<std::string> directoryNames() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_dir;
};

// Covers each index from -1 to 4, with 3 used twice because there are seven settings and six
// values.
constexpr std::array<int, 7> SomeRoundings = {0, 1, 2, 3, 4, -1, 3};

} // namespace

// Pins the file layout by line number. A round trip alone would not notice if save and load
// changed the order in the same way, yet files written earlier would then be misread.
TEST_F(DataFileTest, NamedLinesHoldTheirCells)
{
    const PriceDataSet prices = distinctPrices("", SomeRoundings);
    SavePriceData(prices, file());
    const auto lines = crLfLines(readFile(file()));
    // Must stop the test here, because the checks below index the lines without a bounds check.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(DataFileLineCount));

    struct Case
    {
        // Counted from 1, as in an editor, hence the "- 1" where it is used as an index.
        int line;
        const char *table;
        int column;
        int row;
    };
    const Case cells[] = {
        {1, "CenikJednostranne", 0, 1},
        {2, "CenikOboustranne", 0, 1},
        {3, "CenikFolioveJednostranne", 0, 1},
        {8, "NCenikFolioveOboustranne", 0, 1},
        {9, "CenikJednostranne", 0, 2},
        {393, "CenikJednostranne", 1, 1},
        {4704, "NCenikFolioveOboustranne", 11, 49},
        {4705, "CenikProkovene", 0, 1},
        {4706, "NcenikProkovene", 0, 1},
        {5390, "NcenikProkovene", 6, 49},
        {5391, "CenikFilmy", 0, 1},
        {5392, "CenikDigitalizace", 0, 1},
        {5393, "CenikFrezovani", 0, 1},
        {5978, "CenikFrezovani", 3, 49},
        {5979, "DoporucenePocty", 0, 0},
        {5980, "DoporucenePocty", 0, 1},
        {6029, "DoporucenePocty", 1, 0},
        {7478, "DoporucenePocty", 29, 49},
        {7479, "CenikDigitalizaceVrtacky", 0, 1},
        {7480, "CenikDrazkovani", 0, 1},
        {7674, "CenikDrazkovani", 1, 49},
        {7675, "MaterialyJ", 0, 1},
        {7677, "MaterialyP", 0, 1},
        {8115, "MaterialyP", 2, 49},
        {8140, "ExJ", 0, 1},
        {8142, "ExP", 0, 1},
        {8433, "ExP", 1, 49},
        {8434, "ExF", 0, 1},
        {8435, "ExF", 0, 2},
        {8580, "ExF", 2, 49},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lines[c.line - 1], prices.findTable(c.table)->cell(c.column, c.row));
    }

    // The numbers skipped between 8116 and 8139 are rounding lines (8119, 8120 and 8129 to 8132),
    // checked separately below.
    const std::pair<int, const char *> texts[] = {{8116, "IndexJ"}, {8117, "IndexO"},
        {8118, "IndexP"}, {8121, "SazbaDigit"}, {8122, "SazbaFilm"}, {8123, "SazbaTech"},
        {8124, "SazbaDPS"}, {8125, "MinCenaLak"}, {8126, "CenaRucnihoVrtani"},
        {8127, "TechPripDraz"}, {8128, "TechPripFrez"}, {8133, "Pri1"}, {8134, "Pri2"},
        {8135, "Pri3"}, {8136, "Plus1"}, {8137, "Plus2"}, {8138, "Plus3"}, {8139, "MinCenaFilmu"},
        {8582, "NMinCenaLak"}, {8583, "NCenaRucnihoVrtani"}};
    for (const auto &[line, name] : texts) {
        SCOPED_TRACE(line);
        EXPECT_EQ(lines[line - 1], *prices.findText(name));
    }

    // Two assignments, so that no two rounding lines could trade places unseen.
    const std::pair<int, const char *> roundingLines[] = {{8119, "ZaokrDesky"},
        {8120, "ZaokrFilmu"}, {8129, "ZaokrDrazka"}, {8130, "ZaokrFreza"}, {8131, "ZaokrDig"},
        {8132, "ZaokrTech"}, {8581, "NZaokrDesky"}};
    // Seven settings share six values, so one assignment must repeat one. SomeRoundings has 3 at
    // positions 3 and 6, where the second has 0 and 1; the second has 1 at positions 4 and 6,
    // where SomeRoundings has 4 and 3. Each pair therefore differs in at least one pass.
    for (const auto &roundings : {SomeRoundings, std::array<int, 7>{4, 3, -1, 0, 1, 2, 1}}) {
        const PriceDataSet other = distinctPrices("", roundings);
        SavePriceData(other, file());
        const auto otherLines = crLfLines(readFile(file()));
        ASSERT_EQ(otherLines.size(), static_cast<std::size_t>(DataFileLineCount));
        for (const auto &[line, name] : roundingLines) {
            SCOPED_TRACE(line);
            EXPECT_EQ(otherLines[line - 1], std::to_string(other.findRounding(name)->index()));
        }
    }
}

TEST_F(DataFileTest, EmptyDataSetHasOnlyTheSevenRoundingLines)
{
    // A rounding left unset is written as "-1", while empty cells and texts still take a line
    // each. That keeps later values on their numbers.
    SavePriceData(emptyPrices(), file());
    const std::string expected = fileWith({{8119, "-1"}, {8120, "-1"}, {8129, "-1"}, {8130, "-1"},
        {8131, "-1"}, {8132, "-1"}, {8581, "-1"}});
    EXPECT_EQ(readFile(file()), expected);
    // Seven times the two characters of "-1" plus two bytes of line end for each line. With 8583
    // lines that is 14 + 17166 = 17180 bytes.
    EXPECT_EQ(expected.size(), 7u * 2 + DataFileLineCount * 2u);
}

TEST_F(DataFileTest, SaveLoadSaveIsByteExact)
{
    PriceDataSet prices = distinctPrices("v", SomeRoundings);
    // Cells hold Windows-1250 bytes, not UTF-8. The accented letters check that save and load pass
    // bytes above 127 through unchanged.
    const auto czech = Utf8ToCp1250("Cuprextit jednostranný žluťoučký");
    ASSERT_TRUE(czech);
    prices.MaterialyJ.setCell(0, 1, *czech);
    prices.NMinCenaLak = *Utf8ToCp1250("Kč 12,50");
    SavePriceData(prices, file());
    const std::string first = readFile(file());
    EXPECT_NE(first.find(*czech + "\r\n"), std::string::npos);

    // Starts from empty values so that an equal result can only have come from the file.
    PriceDataSet loaded = emptyPrices();
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded, prices);
    EXPECT_EQ(Cp1250ToUtf8(loaded.MaterialyJ.cell(0, 1)), "Cuprextit jednostranný žluťoučký");

    // Comparing the bytes as well catches a difference in the file that comparing the data sets
    // would not show.
    SavePriceData(loaded, file());
    EXPECT_EQ(readFile(file()), first);
}

TEST_F(DataFileTest, AnyLineEndReadsTheWholeFile)
{
    const PriceDataSet prices = distinctPrices("", SomeRoundings);
    SavePriceData(prices, file());
    const auto lines = crLfLines(readFile(file()));

    std::string mixed;
    // Line ends change from line to line: CR LF, LF, CR, then again. The loader cannot settle on
    // one kind from the first line.
    const std::string_view ends[] = {"\r\n", "\n", "\r"};
    for (std::size_t i = 0; i < lines.size(); ++i)
        mixed += lines[i] + std::string(ends[i % 3]);

    struct Case
    {
        const char *name;
        std::string bytes;
    };
    // The last case adds a surplus line, then byte 1A and more text. Neither may disturb the
    // values already read or raise an error.
    const Case cases[] = {
        {"LF only", joinLines(lines, "\n")},
        {"CR only", joinLines(lines, "\r")},
        {"mixed", mixed},
        {"extra lines and end-of-file mark", joinLines(lines, CrLf) + "extra\r\n\x1A" + "junk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.bytes);
        PriceDataSet loaded;
        LoadPriceData(loaded, file());
        EXPECT_EQ(loaded, prices);
    }
}

TEST_F(DataFileTest, FileCutAfterTheMaterialsEmptiesTheRest)
{
    const PriceDataSet source = distinctPrices("", SomeRoundings);
    SavePriceData(source, file());
    auto lines = crLfLines(readFile(file()));
    lines.resize(8115);
    writeBytes(file(), joinLines(lines, CrLf));

    // Old values everywhere, with roundings of 4, show that lines past the end are reset and not
    // merely skipped: cells and texts become empty, roundings become 0. This differs from the -1
    // that an unset rounding is saved as.
    PriceDataSet loaded = distinctPrices("old", {4, 4, 4, 4, 4, 4, 4});
    LoadPriceData(loaded, file());

    for (const auto &entry : PriceDataSet::tableEntries()) {
        SCOPED_TRACE(entry.name);
        if (isExTable(entry.name))
            EXPECT_EQ(
                loaded.*entry.member, PriceTable(entry.name, (loaded.*entry.member).columnCount()));
        else
            EXPECT_EQ(loaded.*entry.member, source.*entry.member);
    }
    for (const auto &entry : PriceDataSet::textEntries())
        EXPECT_EQ(loaded.*entry.member, "") << entry.name;
    for (const auto &entry : PriceDataSet::roundingEntries())
        EXPECT_EQ((loaded.*entry.member).index(), 0) << entry.name;
}

TEST_F(DataFileTest, RoundingLineTakesTheLowEightBitsOfAWholeNumber)
{
    struct Case
    {
        const char *text;
        int expected;
    };
    // The low eight bits count as the index when they give 0 to 4; other values here give -1. 260
    // is 256 + 4 and gives 4, -252 is -256 + 4 and gives 4, and 2147483647 ends in FF and gives
    // -1. The last two cases are the limits of a 32-bit int. Text after the number is ignored if a
    // space separates it.
    const Case cases[] = {
        {"2", 2},
        {"0", 0},
        {"4", 4},
        {"-1", -1},
        {"7", -1},
        {"5", -1},
        {"255", -1},
        {"260", 4},
        {"-256", 0},
        {"-252", 4},
        {"+3", 3},
        {" \t 1  trailing words", 1},
        {"2147483647", -1},
        {"-2147483648", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(file(), fileWith({{8119, c.text}, {8120, "3"}, {8121, "21"}}));
        PriceDataSet loaded;
        LoadPriceData(loaded, file());
        EXPECT_EQ(loaded.ZaokrDesky.index(), c.expected);
        EXPECT_EQ(loaded.ZaokrFilmu.index(), 3);
        EXPECT_EQ(loaded.SazbaDigit, "21");
    }
}

TEST_F(DataFileTest, BlankRoundingLineTakesTheNumberFromTheNextLine)
{
    // Lines 8119 empty and 8120 "2": ZaokrDesky takes the 2, and every later value reads one
    // line further on.
    writeBytes(file(), fileWith({{8120, "2"}, {8121, "1"}, {8122, "21"}}));
    PriceDataSet loaded;
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded.ZaokrDesky.index(), 2);
    EXPECT_EQ(loaded.ZaokrFilmu.index(), 1);
    EXPECT_EQ(loaded.SazbaDigit, "21");
}

// Unlike a missing or oversized file, a bad number is found midway. The data set then holds new
// values up to that line and its earlier values from there on.
TEST_F(DataFileTest, BadRoundingLineStopsThereKeepingWhatWasRead)
{
    const PriceDataSet source = distinctPrices("new", SomeRoundings);
    SavePriceData(source, file());
    const auto goodLines = crLfLines(readFile(file()));
    const PriceDataSet old = distinctPrices("old", {4, 4, 4, 4, 4, 4, 4});

    struct Case
    {
        const char *text;
        int line;
    };
    // Covers text without a number, a number with a letter or comma attached, a lone sign, and
    // numbers too large for an int; 2147483648 is the first of those. The lines run from the first
    // rounding line, 8119, to the last, 8581.
    const Case cases[] = {
        {"abc", 8129},
        {"1x", 8129},
        {"-", 8119},
        {"2,5", 8132},
        {"99999999999", 8581},
        {"2147483648", 8129},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = goodLines;
        lines[c.line - 1] = c.text;
        writeBytes(file(), joinLines(lines, CrLf));

        PriceDataSet loaded = old;
        try {
            LoadPriceData(loaded, file());
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            EXPECT_EQ(std::string(error.what()),
                "Invalid numeric input (line " + std::to_string(c.line) + ")");
        }

        // Load the same file with the bad line and everything after it cut off: that is exactly
        // what the failed load must have replaced.
        auto before = goodLines;
        before.resize(c.line - 1);
        writeBytes(file(), joinLines(before, CrLf));
        PriceDataSet cutLoad = old;
        LoadPriceData(cutLoad, file());
        // cutLoad emptied what lies after the cut; the failed load kept the old values there.
        for (const auto &entry : PriceDataSet::tableEntries()) {
            SCOPED_TRACE(entry.name);
            const PriceTable &got = loaded.*entry.member;
            const PriceTable &replaced = cutLoad.*entry.member;
            const PriceTable &kept = old.*entry.member;
            const PriceTable &fresh = source.*entry.member;
            for (int column = 0; column < got.columnCount(); ++column) {
                for (int row = 0; row < PriceTable::RowCount; ++row) {
                    // A cell counts as read if the cut file delivered its new text. Cells past the
                    // cut are empty in cutLoad and so differ from the new text. The second
                    // condition rules out row 0 cells that no line stores, which are empty in
                    // both.
                    const bool wasRead = replaced.cell(column, row) == fresh.cell(column, row)
                        && !fresh.cell(column, row).empty();
                    ASSERT_EQ(got.cell(column, row),
                        wasRead ? fresh.cell(column, row) : kept.cell(column, row))
                        << column << "," << row;
                }
            }
        }
        const std::pair<int, const char *> texts[] = {
            {8121, "SazbaDigit"}, {8139, "MinCenaFilmu"}, {8583, "NCenaRucnihoVrtani"}};
        // The line numbers decide which value is expected. With the bad line at 8129, SazbaDigit
        // on 8121 must be new and MinCenaFilmu on 8139 old. NCenaRucnihoVrtani on 8583 lies behind
        // all the bad lines and stays old in each case.
        for (const auto &[textLine, name] : texts) {
            EXPECT_EQ(*loaded.findText(name),
                textLine < c.line ? *source.findText(name) : *old.findText(name))
                << name;
        }
        const std::pair<int, const char *> roundings[] = {
            {8119, "ZaokrDesky"}, {8130, "ZaokrFreza"}, {8581, "NZaokrDesky"}};
        // The comparison is strict, so the rounding on the bad line itself keeps its old value.
        for (const auto &[roundingLine, name] : roundings) {
            EXPECT_EQ(loaded.findRounding(name)->index(),
                roundingLine < c.line ? source.findRounding(name)->index()
                                      : old.findRounding(name)->index())
                << name;
        }
    }
}

TEST_F(DataFileTest, MissingFileFailsBeforeAnythingChanges)
{
    const PriceDataSet before = distinctPrices("old", SomeRoundings);
    PriceDataSet prices = before;
    try {
        LoadPriceData(prices, m_dir / "Chybi.DAT");
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.czech(), "soubor neexistuje");
    }
    EXPECT_EQ(prices, before);

    try {
        // A path that exists but is a folder gets its own message, and it too must fail before the
        // data set is touched.
        LoadPriceData(prices, m_dir);
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_STREQ(error.what(), "Is a directory");
        EXPECT_EQ(error.czech(), "je to složka, ne soubor");
    }
    EXPECT_EQ(prices, before);
}

// Breaks the save at each stage in turn, from creating the file to renaming it. Whatever the
// stage, the target keeps its old bytes, or stays absent, and no partly written file remains in
// the folder.
TEST_F(DataFileTest, FailedSaveLeavesTheOldFileAsItWas)
{
    struct Case
    {
        const char *name;
        DataFileSaveFaults faults;
        std::string message;
        std::string czech; // what the command-line tools say
    };
    // what() carries the English text and czech() the Czech one. A failed create also names the
    // folder, since it is the folder that cannot be written.
    const Case cases[] = {
        {"create", {.failCreate = true, .error = EACCES},
            "Permission denied: the folder " + m_dir.string() + " cannot be written",
            "do složky " + m_dir.string() + " nelze zapisovat: chybí oprávnění"},
        {"first line", {.failAtLine = 1, .error = ENOSPC}, "No space left on device",
            "na disku není místo"},
        {"part-way", {.failAtLine = 4000, .error = ENOSPC}, "No space left on device",
            "na disku není místo"},
        {"last line", {.failAtLine = DataFileLineCount, .error = EIO}, "Input/output error",
            "chyba vstupu/výstupu"},
        {"flush to disk", {.failSync = true, .error = EIO}, "Input/output error",
            "chyba vstupu/výstupu"},
#ifdef EDQUOT
        {"close", {.failClose = true, .error = EDQUOT}, "Disk quota exceeded",
            "překročena disková kvóta"},
#else
        {"close", {.failClose = true, .error = ENOSPC}, "No space left on device",
            "na disku není místo"},
#endif
        {"rename", {.failRename = true, .error = EBUSY}, "Device or resource busy",
            "zařízení nebo soubor je právě používán"},
    };
    const PriceDataSet oldPrices = distinctPrices("old", SomeRoundings);
    const PriceDataSet newPrices = distinctPrices("new", {1, 1, 1, 1, 1, 1, 1});

    // The second pass has no earlier file, so a failed save must leave the folder empty.
    for (const bool oldFileExists : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (oldFileExists ? ", over a file" : ", no file"));
            // Removes what the previous case left; removing an absent file is not an error.
            fs::remove(file());
            std::string oldBytes;
            if (oldFileExists) {
                SavePriceData(oldPrices, file());
                oldBytes = readFile(file());
            }
            try {
                // Lives only inside the try block, so the faults are gone before the catch body
                // runs and before the next case saves its old file.
                ScopedDataFileSaveFaults faults(c.faults);
                SavePriceData(newPrices, file());
                ADD_FAILURE() << "no error";
            } catch (const DataFileError &error) {
                EXPECT_EQ(error.what(), c.message);
                EXPECT_EQ(error.czech(), c.czech);
            }
            if (oldFileExists) {
                EXPECT_EQ(readFile(file()), oldBytes);
                EXPECT_EQ(directoryNames(), std::vector<std::string>{DataFileName});
            } else {
                EXPECT_EQ(directoryNames(), std::vector<std::string>{});
            }
        }
    }

    // The injection ends with its scope: the next save goes through.
    SavePriceData(newPrices, file());
    PriceDataSet loaded;
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded, newPrices);
}

// Each value owns one line, so a line end inside a value would move everything after it down by
// one. Byte 1A would make the loader stop there. The save must refuse both and leave the existing
// file alone.
TEST_F(DataFileTest, SaveRefusesValuesThatWouldShiftTheLines)
{
    SavePriceData(distinctPrices("old", SomeRoundings), file());
    const std::string oldBytes = readFile(file());

    struct Case
    {
        const char *name;
        void (*edit)(PriceDataSet &);
        const char *where;
    };
    const Case cases[] = {
        {"CR LF in a cell", [](PriceDataSet &p) { p.MaterialyO.setCell(0, 2, "a\r\nb"); },
            "MaterialyO (0, 2)"},
        {"LF in a setting", [](PriceDataSet &p) { p.SazbaDPS = "21\n"; }, "SazbaDPS"},
        {"end-of-file mark", [](PriceDataSet &p) { p.ExF.setCell(2, 49, "\x1A"); }, "ExF (2, 49)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PriceDataSet prices = distinctPrices("new", SomeRoundings);
        c.edit(prices);
        try {
            SavePriceData(prices, file());
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            // rfind with position 0 matches only at the start, so the message must begin with the
            // place of the bad value.
            EXPECT_EQ(std::string(error.what()).rfind(c.where, 0), 0u) << error.what();
        }
        EXPECT_EQ(readFile(file()), oldBytes);
        EXPECT_EQ(directoryNames(), std::vector<std::string>{DataFileName});
    }
}

TEST_F(DataFileTest, SaveKeepsThePermissionsOfTheFileItReplaces)
{
#ifdef _WIN32
    // Windows' file attributes beyond read-only: a hidden file stays hidden, a plain one plain.
    SavePriceData(emptyPrices(), file());
    ASSERT_TRUE(::SetFileAttributesW(file().c_str(), FILE_ATTRIBUTE_HIDDEN));
    SavePriceData(distinctPrices("", SomeRoundings), file());
    EXPECT_EQ(
        ::GetFileAttributesW(file().c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
    const fs::path plain = m_dir / "plain.DAT";
    SavePriceData(emptyPrices(), plain);
    SavePriceData(emptyPrices(), plain);
    EXPECT_EQ(::GetFileAttributesW(plain.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    // The permissions are changed between two saves. The second must carry them over to the new
    // contents and not fall back to the defaults for a new file.
    SavePriceData(emptyPrices(), file());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SavePriceData(distinctPrices("", SomeRoundings), file());
    EXPECT_EQ(fs::status(file()).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

TEST(DataFilePath, IsBesideTheRunningProgram)
{
    // The test program serves as its own landmark: the folder is right if this executable is in
    // it.
    const fs::path path = DefaultDataFilePath();
    EXPECT_EQ(path.filename(), DataFileName);
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(path.parent_path() / "data_tests.exe"));
#else
    EXPECT_TRUE(fs::exists(path.parent_path() / "data_tests"));
#endif
}

// A short file loads without an error, so the report is the caller's only sign that values are
// missing.
TEST_F(DataFileTest, LoadReportsAFileWithoutAllItsLines)
{
    SavePriceData(distinctPrices("", SomeRoundings), file());
    const std::string whole = readFile(file());
    const auto lines = crLfLines(whole);
    const auto firstLines = [&](int count) {
        return joinLines(std::vector<std::string>(lines.begin(), lines.begin() + count), CrLf);
    };

    struct Case
    {
        const char *name;
        std::string bytes;
        int completeLines;
    };
    const Case cases[] = {
        {"as saved", whole, DataFileLineCount},
        {"LF line ends", joinLines(lines, "\n"), DataFileLineCount},
        {"extra lines", whole + "x\r\ny\r\n", DataFileLineCount + 2},
        {"cut at line 8120", firstLines(8120), 8120},
        {"last line end missing", whole.substr(0, whole.size() - 2), DataFileLineCount - 1},
        {"end-of-file mark after line 100", firstLines(100) + "\x1A" + whole, 100},
        {"empty", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.bytes);
        PriceDataSet loaded;
        const DataFileLoadReport report = LoadPriceData(loaded, file());
        EXPECT_EQ(report.completeLines, c.completeLines);
        EXPECT_EQ(report.isComplete(), c.completeLines >= DataFileLineCount);
    }

    // Builds the report by hand to check the message, which names the file, the lines found and
    // the lines needed.
    const std::string text = IncompleteDataFileText(file(), {8120, {}});
    EXPECT_NE(text.find(file().string() + " má jen 8120 úplných řádků z 8583."), std::string::npos)
        << text;
}

TEST_F(DataFileTest, FileLargerThanAnyPriceListIsRefusedUnread)
{
    const PriceDataSet before = distinctPrices("old", SomeRoundings);
    // Sparse: no byte of it lies on the disk.
    for (const std::uint64_t size : {MaxDataFileSize + 1, std::uint64_t{2} << 30}) {
        SCOPED_TRACE(size);
        writeBytes(file(), "");
        // Growing an empty file fills it with zero bytes. The second size, 2 GiB, is one more than
        // a signed 32-bit integer can hold.
        fs::resize_file(file(), size);
        PriceDataSet prices = before;
        try {
            LoadPriceData(prices, file());
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            EXPECT_EQ(error.what(),
                "File too large (" + std::to_string(size)
                    + " bytes); a price data file holds at most 32 MB");
        }
        EXPECT_EQ(prices, before);
    }

    // The bound itself still loads.
    fs::resize_file(file(), MaxDataFileSize);
    PriceDataSet prices;
    EXPECT_EQ(LoadPriceData(prices, file()).completeLines, 0);
    EXPECT_EQ(prices.CenikJednostranne.cell(0, 1).size(), MaxDataFileSize);

    // Bytes that came another way (the page fetches them) keep to the same bound.
    std::string bytes(MaxDataFileSize + 1, '\0');
    PriceDataSet fromBytes = before;
    try {
        LoadPriceDataFromBytes(fromBytes, bytes);
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_EQ(error.what(),
            "File too large (" + std::to_string(bytes.size())
                + " bytes); a price data file holds at most 32 MB");
    }
    EXPECT_EQ(fromBytes, before);
    // One byte fewer is exactly the bound, which must be accepted here as it is for a file.
    bytes.pop_back();
    EXPECT_EQ(LoadPriceDataFromBytes(fromBytes, bytes).completeLines, 0);
}

// 255 is a common limit for one file name. A save that needed a second file named after the target
// plus a suffix would fail there.
TEST_F(DataFileTest, LongestFileNamesCanBeSaved)
{
    const PriceDataSet prices = distinctPrices("", SomeRoundings);
    for (const std::size_t length : {245u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path path = m_dir / (std::string(length - 4, 'c') + ".DAT");
        SavePriceData(prices, path);
        // The first save creates the file and this one replaces it; both must work with the long
        // name.
        SavePriceData(prices, path);
        PriceDataSet loaded;
        LoadPriceData(loaded, path);
        EXPECT_EQ(loaded, prices);
        EXPECT_EQ(directoryNames(), std::vector<std::string>{path.filename().string()});
        fs::remove(path);
    }
}

TEST_F(DataFileTest, NoPathMeansTheProgramFolderWasNotFound)
{
    // Nothing may be read or written in its place, the working directory least of all.
    const std::string message =
        "The folder of the running program cannot be found, and with it Tessaroquint.DAT";
    // An empty path stands for an unknown program folder. Load and save must both refuse it with
    // the same message.
    PriceDataSet prices;
    try {
        LoadPriceData(prices, {});
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_EQ(error.what(), message);
    }
    try {
        SavePriceData(prices, {});
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST_F(DataFileTest, DataFileIsBesideTheProgramElseTheFirmsElseTheInstalledOne)
{
    const fs::path program = m_dir / "bin";
    const fs::path firm = m_dir / "etc";
    const fs::path installed = m_dir / "share";
    for (const fs::path &folder : {program, firm, installed})
        fs::create_directories(folder);
    const auto put = [](const fs::path &folder) { writeBytes(folder / DataFileName, "x\r\n"); };

    // The checks depend on their order, as each put() adds a file that outranks the one before. If
    // no file exists, the program folder's path is the answer.
    EXPECT_EQ(FindDataFile(program, firm, installed), program / DataFileName) << "none exists";
    put(installed);
    EXPECT_EQ(FindDataFile(program, firm, installed), installed / DataFileName);
    EXPECT_EQ(FindDataFile(program, {}, {}), program / DataFileName) << "no other folder";
    put(firm);
    EXPECT_EQ(FindDataFile(program, firm, installed), firm / DataFileName)
        << "firm's over package's";
    // An empty folder argument is skipped, even though the file in that folder still exists on
    // disk.
    EXPECT_EQ(FindDataFile(program, {}, installed), installed / DataFileName);
    put(program);
    EXPECT_EQ(FindDataFile(program, firm, installed), program / DataFileName) << "all exist";
    // Without a program folder the result is an empty path, although the other two folders do hold
    // the file. Load and save then report that path as an error.
    EXPECT_EQ(FindDataFile({}, firm, installed), fs::path()) << "program folder unknown";
}

// On POSIX systems a rename over a file needs write permission on the folder, not on the file. The
// save therefore has to look at the file's own mark to respect it.
TEST_F(DataFileTest, ReadOnlyFileIsNotReplaced)
{
    SavePriceData(distinctPrices("old", SomeRoundings), file());
    const std::string oldBytes = readFile(file());
    fs::permissions(file(),
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
        fs::perm_options::remove);

    EXPECT_EQ(CheckDataFileWriteAccess(file()).kind, DataFileWriteAccess::ReadOnlyFile);
    try {
        SavePriceData(distinctPrices("new", SomeRoundings), file());
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_EQ(error.what(), "Permission denied: " + file().string() + " is read-only");
    }
    EXPECT_EQ(readFile(file()), oldBytes);
    EXPECT_EQ(directoryNames(), std::vector<std::string>{DataFileName});

    // It is the file's mark that stops the save: once writable again, it saves.
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(CheckDataFileWriteAccess(file()).kind, DataFileWriteAccess::Allowed);
    SavePriceData(distinctPrices("new", SomeRoundings), file());
    PriceDataSet loaded;
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded, distinctPrices("new", SomeRoundings));
}
