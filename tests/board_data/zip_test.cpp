/*
 * Packs test boards into zips with MakeZip, passes them to ReadBoardData and checks what comes
 * back: the layers found, or the Czech message and the trouble flag. MakeZip returns plain bytes,
 * so an archive can be an entry of another one, and the damage test can change single bytes of a
 * finished archive. The tables search for their message as a part of the error, so the wording
 * around it may change without breaking them.
 */
#include "board_data/board_data.h"
#include "tests/board_data/board_fixtures.h"
#include "tests/board_data/zip_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace BoardData;

// Sorted, so the order in which the entries were read does not show in the result.
std::vector<std::string> layerFiles(const Findings &findings)
{
    std::vector<std::string> names;
    for (const LayerFinding &layer : findings.layers)
        names.push_back(layer.file);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Zip, FoldersInnerZipAndFinderLeftovers)
{
    std::vector<std::pair<std::string, std::string>> outer;
    std::vector<std::pair<std::string, std::string>> inner;
    // One archive covers both ways of nesting: the drill files go into an inner zip, the rest
    // under a folder.
    for (const auto &[name, bytes] : BoardFixtures::TwoLayerBoard()) {
        if (name.ends_with(".drl"))
            inner.push_back({name, bytes});
        else
            outer.push_back({"gerber/" + name, bytes});
    }
    outer.push_back({"gerber/", ""});
    // What the Finder adds: resource forks named like the layers, which are no Gerber.
    outer.push_back({"__MACOSX/gerber/._board-F_Cu.gbr", std::string("\0\5\26\7", 4)});
    // The inner zip's name becomes a folder in the reported path, as in drill.zip/board-PTH.drl
    // below.
    outer.push_back({"drill.zip", MakeZip(inner)});
    const Findings findings = ReadBoardData({{"board.zip", MakeZip(outer)}});
    ASSERT_EQ(findings.error, "");
    const std::vector<std::string> names = layerFiles(findings);
    // The folder entry, the resource fork and drill.zip itself must not be counted as layers.
    EXPECT_EQ(names.size(), 8u);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "drill.zip/board-PTH.drl") != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "gerber/board-Edge_Cuts.gbr") != names.end());
    EXPECT_EQ(findings.suggested.at("X").source, "gerber/board-Edge_Cuts.gbr");
    EXPECT_EQ(findings.suggested.at("Otvory").source, "drill.zip/board-PTH.drl");
    EXPECT_TRUE(findings.notes.size() < 10);
    for (const std::string &note : findings.notes)
        EXPECT_EQ(note.find("MACOSX"), std::string::npos) << note;
}

// Each one a clear Czech message, nothing read, and no more memory than the limits allow.
TEST(Zip, BadInputTable)
{
    // One byte per entry keeps the total tiny, so only the limit on the number of files can refuse
    // it.
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 10'000; ++i)
        many.push_back({"f" + std::to_string(i) + ".gbr", "x"});
    const struct
    {
        const char *name;
        std::vector<InputFile> input;
        const char *message;
        // True where a limit is exceeded or the archive is damaged, false where there is simply
        // nothing to read.
        bool trouble;
    } cases[] = {
        // 60 MB of zeros deflate to some 60 kB.
        {"zip bomb", {{"bomb.zip", MakeZip({{"b-F_Cu.gbr", std::string(60u << 20, '\0')}})}},
            "po rozbalení větší než 50 MB", true},
        {"10,000 entries", {{"many.zip", MakeZip(many)}}, "víc než 1000 souborů", true},
        {"100 MB loose file", {{"huge.gbr", std::string(100u << 20, 'G')}}, "větší než 50 MB",
            true},
        {"zip in a zip in a zip",
            {{"a.zip",
                MakeZip(
                    {{"b.zip", MakeZip({{"c.zip", MakeZip({{"x.gbr", "G04 x*\nM02*\n"}})}})}})}},
            "žádný soubor k přečtení", false},
        {"broken zip", {{"broken.zip", std::string("PK\3\4", 4) + std::string(200, '\x55')}},
            "poškozený", true},
        {"binary data", {{"photo.gbr", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}},
            "mezi soubory není žádný Gerber", false},
        {"nothing", {}, "žádný soubor", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Findings findings = ReadBoardData(c.input);
        EXPECT_NE(findings.error.find(c.message), std::string::npos) << findings.error;
        EXPECT_EQ(findings.trouble, c.trouble);
        EXPECT_FALSE(findings.usable());
    }
}

// The zip's directory is read here, not by a library: damage to an entry is caught before any of
// its bytes is read as a layer.
TEST(Zip, DamagedEntriesAreRefused)
{
    const std::string zip = MakeZip(BoardFixtures::TwoLayerBoard());
    // The signature of a central directory record, here the first entry's. From its start the
    // method is at offset 10, the CRC at 16 and the compressed size at 20, low byte first: 0x7f at
    // offset 21 claims at least 32,512 bytes.
    const std::size_t entry = zip.find(std::string("PK\1\2", 4));
    ASSERT_NE(entry, std::string::npos);
    // Works on a copy, so each case carries its own damage and no other.
    const auto patched = [&](std::size_t at, char byte) {
        std::string bytes = zip;
        bytes[at] = byte;
        return bytes;
    };
    const struct
    {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"CRC of the directory", patched(entry + 16, static_cast<char>(zip[entry + 16] ^ 1)),
            "nesouhlasí CRC"},
        {"bzip2 in place of deflate", patched(entry + 10, 12), "metodou"},
        {"directory cut short", zip.substr(0, zip.size() - 30), "poškozený"},
        {"entry's data past the end", patched(entry + 21, '\x7f'), "poškozený"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Findings findings = ReadBoardData({{"board.zip", c.bytes}});
        EXPECT_NE(findings.error.find(c.message), std::string::npos) << findings.error;
        EXPECT_TRUE(findings.trouble);
        // One bad entry refuses the whole archive; the sound layers beside it are not returned
        // either.
        EXPECT_TRUE(findings.layers.empty());
    }
}

} // namespace
