/*
 * Runs the quote program with --board-data and checks what its caller sees: the exit code, the
 * JSON on standard output and the message on the error output. The input files are written to a
 * scratch folder first, then each is passed to the program by its path. The field values
 * themselves are checked for one good archive.
 */
#include "tests/board_data/board_fixtures.h"
#include "tests/board_data/zip_writer.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

ProgramRun boardData(const std::string &file)
{
    return runProgram(BuildProgram("tessaroquint-quote"), {"--board-data", file});
}

TEST(BoardDataProgram, ExitCodesAndOneJsonObject)
{
    const ScratchFolder folder;
    writeFile(folder.path("board.zip"), MakeZip(BoardFixtures::TwoLayerBoard()));
    writeFile(folder.path("notes.txt"), "Prosím 10 kusů.\n");
    // Opens with the ZIP local header signature and goes on with filler, so it must end as a
    // damaged archive with code 2, not as unusable data with code 1 like the text file.
    writeFile(folder.path("broken.zip"), std::string("PK\3\4", 4) + std::string(100, 'z'));
    const struct
    {
        const char *name;
        std::string file;
        int exitCode;
        const char *key; // a key the answer holds
    } cases[] = {
        {"read", folder.path("board.zip").string(), 0, "Deska"},
        {"nothing usable", folder.path("notes.txt").string(), 1, "error"},
        {"broken archive", folder.path("broken.zip").string(), 2, "error"},
        {"missing file", folder.path("missing.zip").string(), 2, "error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = boardData(c.file);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // An assertion, because the parse below needs a complete object. Together with the next
        // check it allows one line break, at the very end.
        ASSERT_TRUE(run.out.ends_with("}\n")) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
        const json answer = json::parse(run.out);
        EXPECT_TRUE(answer.contains(c.key)) << run.out;
        // An error stands alone: no half-read fields may come with it.
        if (answer.contains("error")) {
            EXPECT_EQ(answer.size(), 1u);
        }
    }
    const json read = json::parse(boardData(folder.path("board.zip").string()).out);
    EXPECT_EQ(read["X"], "5");
    EXPECT_EQ(read["Y"], "3.5");
    EXPECT_EQ(read["Deska"], "Prokovena");
    EXPECT_EQ(read["Zdroj"]["Y"], "board-Edge_Cuts.gbr");
}

TEST(BoardDataProgram, OptionWithoutFileIsACommandLineError)
{
    const ProgramRun run = runProgram(BuildProgram("tessaroquint-quote"), {"--board-data"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("volba --board-data očekává název souboru"), std::string::npos)
        << run.err;
}

} // namespace
