// tessaroquint-quote and its data file: a short file is priced but reported, and the default file
// is found beside the program, not in the working directory, even where /proc cannot tell where
// the program is.

#include "data/price_data_file.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char *Order = "{\"X\": 10, \"Y\": 10}\n";

class QuoteDataFile : public ::testing::Test
{
protected:
    // Runs `program` in the scratch folder with one order on its standard input.
    ProgramRun run(const fs::path &program, const std::vector<std::string> &arguments)
    {
        RunOptions options;
        options.input = Order;
        options.workingDirectory = m_folder.path();
        return runProgram(program, arguments, options);
    }

    ScratchFolder m_folder;
};

TEST_F(QuoteDataFile, ShortFileIsPricedAndReported)
{
    const std::string whole = readFile(DefaultDataFile());
    std::size_t cut = 0;
    for (int line = 0; line < 8120; ++line)
        cut = whole.find("\r\n", cut) + 2;
    const fs::path shortFile = m_folder.path("short.DAT");
    writeFile(shortFile, whole.substr(0, cut));

    const ProgramRun outcome =
        run(BuildProgram("tessaroquint-quote"), {"--data", shortFile.string()});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err,
        "tessaroquint-quote: varování: " + shortFile.string()
            + ": soubor má jen 8120 z 8583 řádků; chybějící ceny a nastavení jsou prázdné, "
              "chybějící zaokrouhlení „Haléře“\n");
    EXPECT_NE(outcome.out.find("\"Cena\""), std::string::npos) << outcome.out;

    const ProgramRun whole8583 = run(BuildProgram("tessaroquint-quote"), {});
    EXPECT_EQ(whole8583.exitCode, 0);
    EXPECT_EQ(whole8583.err, "");
}

// The working directory's file is not the program's, wherever the program is started from.
TEST_F(QuoteDataFile, FileBesideTheProgramIsReadNotTheWorkingDirectorys)
{
    fs::create_directory(m_folder.path(DataFileName));
    const ProgramRun outcome = run(BuildProgram("tessaroquint-quote"), {});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("\"Cena\""), std::string::npos) << outcome.out;
}

TEST_F(QuoteDataFile, WithoutProcTheFileBesideTheProgramIsRead)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /proc; the program's file comes from GetModuleFileNameW";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime cannot start without /proc";
#endif
    if (runProgram("unshare", {"-m", "--propagation", "private", "true"}).exitCode != 0)
        GTEST_SKIP() << "no mount namespace for this user";
    // What the program must not take for its own file: the working directory's.
    fs::create_directory(m_folder.path(DataFileName));
    const ProgramRun outcome = run("unshare",
        {"-m", "--propagation", "private", "sh", "-c", "mount -t tmpfs none /proc && exec \"$0\"",
            BuildProgram("tessaroquint-quote")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("\"Cena\""), std::string::npos) << outcome.out;
}

} // namespace
