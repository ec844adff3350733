#include "data/price_data_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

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
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

class QuoteProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quote_program_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        PriceDataSet prices;
        prices.MaterialyJ.setCell(0, 1, "FR4");
        prices.MaterialyJ.setCell(1, 1, "1");
        prices.ExJ.setCell(0, 1, "Standard");
        prices.CenikJednostranne.setCell(2, 1, "40");
        prices.SazbaDPS = "21";
        m_dataFile = m_dir / "crafted.DAT";
        SavePriceData(prices, m_dataFile);
    }

    void TearDown() override { fs::remove_all(m_dir); }

    Outcome run(const std::vector<std::string> &arguments, const std::string &input)
    {
        const fs::path in = m_dir / "in.txt";
        const fs::path out = m_dir / "out.txt";
        const fs::path err = m_dir / "err.txt";
        std::ofstream(in, std::ios::binary) << input;
        std::string command = shellQuoted(TESSAROQUINT_QUOTE_PROGRAM);
        for (const std::string &argument : arguments)
            command += " " + shellQuoted(argument);
        command += " <" + shellQuoted(in.string()) + " >" + shellQuoted(out.string()) + " 2>"
            + shellQuoted(err.string());
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = readFile(out);
        outcome.err = readFile(err);
        return outcome;
    }

    fs::path m_dir;
    fs::path m_dataFile;
};

TEST_F(QuoteProgram, AnswersEveryOrderLineInOrderAndSkipsBlankLines)
{
    const Outcome outcome = run({"--data", m_dataFile.string()},
        "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n"
        "\n"
        "   \r\n"
        "{\"X\": 10, \"Y\": \"nope\", \"Pocet\": true}\n"
        "{\"Deska\": \"Prokovena\"}\n"
        "not json\n"
        "{\"X\": 5, \"Y\": 10, \"Pocet\": 4, \"PovrchovaUprava\": \"Pasivace\"}\r\n"
        "{}");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> answers = lines(outcome.out);
    ASSERT_EQ(answers.size(), 6u) << outcome.out;
    EXPECT_EQ(json::parse(answers[0])["Cena"], "48.40");
    EXPECT_NE(json::parse(answers[1])["error"].get<std::string>().find("Pocet"), std::string::npos);
    EXPECT_NE(json::parse(answers[2])["error"].get<std::string>().find("Deska"), std::string::npos);
    EXPECT_TRUE(json::parse(answers[3]).contains("error"));
    const json fourth = json::parse(answers[4]);
    EXPECT_EQ(fourth["Cena"], "24.20");
    EXPECT_EQ(fourth["PlochaCelkem"], "2.00 dm2");
    EXPECT_EQ(fourth["Material"], "FR4");
    EXPECT_EQ(fourth["Termin"], "Standard");
    // The last line has no line break and is still priced: lacquered has no price here.
    EXPECT_EQ(json::parse(answers[5])["Cena"], "Chyba! ");
}

TEST_F(QuoteProgram, DataFileThatCannotBeLoadedExitsWithOne)
{
    Outcome outcome = run({"--data", (m_dir / "missing.DAT").string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "File not found.\n");
    EXPECT_EQ(outcome.out, "");

    outcome = run({"--data=" + m_dir.string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err, "");
}

TEST_F(QuoteProgram, CommandLine)
{
    Outcome outcome = run({"--help"}, "");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out.rfind("Usage: tessaroquint-quote [--data FILE]\n", 0), 0u) << outcome.out;

    const std::vector<std::vector<std::string>> bad = {
        {"--data"}, {"--bogus"}, {"input.txt"}, {"--data", "a", "--data", "b"}, {"--data="}};
    for (const auto &arguments : bad) {
        SCOPED_TRACE(arguments.front());
        outcome = run(arguments, "{}\n");
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage: tessaroquint-quote"), std::string::npos);
    }
}

TEST_F(QuoteProgram, ReadsTheDefaultDataFileBesideTheProgram)
{
    const Outcome implicit = run({}, "{\"X\": 10, \"Y\": 10}\n");
    const Outcome explicitFile =
        run({"--data", TESSAROQUINT_DEFAULT_DATA_FILE}, "{\"X\": 10, \"Y\": 10}\n");
    EXPECT_EQ(implicit.exitCode, 0);
    EXPECT_EQ(implicit.out, explicitFile.out);
    EXPECT_FALSE(json::parse(implicit.out).contains("error"));
}

// Each answer must arrive while the program still waits for the next order.
TEST_F(QuoteProgram, FlushesEachAnswerBeforeReadingOn)
{
    int toProgram[2];
    int fromProgram[2];
    ASSERT_EQ(::pipe(toProgram), 0);
    ASSERT_EQ(::pipe(fromProgram), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(toProgram[0], 0);
        ::dup2(fromProgram[1], 1);
        ::close(toProgram[1]);
        ::close(fromProgram[0]);
        const std::string data = m_dataFile.string();
        ::execl(TESSAROQUINT_QUOTE_PROGRAM, TESSAROQUINT_QUOTE_PROGRAM, "--data", data.c_str(),
            static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(toProgram[0]);
    ::close(fromProgram[1]);

    const auto readLine = [&](std::string &line) {
        line.clear();
        for (;;) {
            pollfd ready{fromProgram[0], POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0)
                return false; // no answer within 10 s: not flushed
            char c;
            if (::read(fromProgram[0], &c, 1) != 1)
                return false;
            if (c == '\n')
                return true;
            line.push_back(c);
        }
    };
    std::string line;
    for (const std::string order : {"{\"X\": 10, \"Y\": 10}\n", "{\"Foo\": 1}\n"}) {
        ASSERT_EQ(
            ::write(toProgram[1], order.data(), order.size()), static_cast<ssize_t>(order.size()));
        ASSERT_TRUE(readLine(line)) << "no answer to " << order;
        EXPECT_FALSE(json::parse(line).empty());
    }
    ::close(toProgram[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fromProgram[0]);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
