// tessaroquint-quote and its data file: a short file is priced but reported, and the default file
// is found beside the program even where /proc cannot tell where that is.

#include "data/price_data_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

constexpr const char *Order = "{\"X\": 10, \"Y\": 10}\n";

class QuoteDataFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "tq-quote-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs `command` in the scratch folder with one order on its standard input.
    Outcome run(const std::string &command)
    {
        std::ofstream(m_dir / "in.txt", std::ios::binary) << Order;
        const std::string line =
            "cd " + shellQuoted(m_dir.string()) + " && " + command + " <in.txt >out.txt 2>err.txt";
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(m_dir / "out.txt"),
            readFile(m_dir / "err.txt")};
    }

    fs::path m_dir;
};

TEST_F(QuoteDataFile, ShortFileIsPricedAndReported)
{
    const std::string whole = readFile(TESSAROQUINT_DEFAULT_DATA_FILE);
    std::size_t cut = 0;
    for (int line = 0; line < 8120; ++line)
        cut = whole.find("\r\n", cut) + 2;
    const fs::path shortFile = m_dir / "short.DAT";
    std::ofstream(shortFile, std::ios::binary) << whole.substr(0, cut);

    const Outcome outcome =
        run(shellQuoted(TESSAROQUINT_QUOTE_PROGRAM) + " --data " + shellQuoted(shortFile.string()));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err,
        "tessaroquint-quote: warning: " + shortFile.string()
            + ": the file holds only 8120 of its 8583 lines; missing prices and settings read as "
              "empty, missing roundings as \"Haléře\"\n");
    EXPECT_NE(outcome.out.find("\"Cena\""), std::string::npos) << outcome.out;

    const Outcome whole8583 = run(shellQuoted(TESSAROQUINT_QUOTE_PROGRAM));
    EXPECT_EQ(whole8583.exitCode, 0);
    EXPECT_EQ(whole8583.err, "");
}

TEST_F(QuoteDataFile, WithoutProcTheFileBesideTheProgramIsRead)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime cannot start without /proc";
#endif
    if (std::system("unshare -m --propagation private true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace for this user";
    // What the program must not take for its own file: the working directory's.
    fs::create_directory(m_dir / DataFileName);
    const std::string hideProc =
        "mount -t tmpfs none /proc && exec " + shellQuoted(TESSAROQUINT_QUOTE_PROGRAM);

    const Outcome outcome = run("unshare -m --propagation private sh -c " + shellQuoted(hideProc));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("\"Cena\""), std::string::npos) << outcome.out;
}

} // namespace
