#include "data/price_data_file.h"
#include "pricing/order.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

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
        PriceDataSet prices;
        prices.MaterialyJ.setCell(0, 1, "FR4");
        prices.MaterialyJ.setCell(1, 1, "1");
        prices.ExJ.setCell(0, 1, "Standard");
        prices.CenikJednostranne.setCell(2, 1, "40");
        prices.SazbaDPS = "21";
        m_dataFile = m_folder.path("crafted.DAT").string();
        SavePriceData(prices, m_dataFile);
    }

    ProgramRun run(const std::vector<std::string> &arguments, const std::string &input)
    {
        RunOptions options;
        options.input = input;
        return runProgram(TESSAROQUINT_QUOTE_PROGRAM, arguments, options);
    }

    ScratchFolder m_folder;
    std::string m_dataFile;
};

TEST_F(QuoteProgram, AnswersEveryOrderLineInOrderAndSkipsBlankLines)
{
    const ProgramRun outcome = run({"--data", m_dataFile},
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
    ProgramRun outcome = run({"--data", m_folder.path("missing.DAT").string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "File not found.\n");
    EXPECT_EQ(outcome.out, "");

    outcome = run({"--data=" + m_folder.path().string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err, "");
}

TEST_F(QuoteProgram, CommandLine)
{
    for (const char *option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun outcome = run({option}, "");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out.rfind("Usage: tessaroquint-quote [--data FILE]\n", 0), 0u)
            << outcome.out;
    }

    const std::vector<std::vector<std::string>> bad = {
        {"--data"}, {"--bogus"}, {"input.txt"}, {"--data", "a", "--data", "b"}, {"--data="}};
    for (const auto &arguments : bad) {
        SCOPED_TRACE(arguments.front());
        const ProgramRun outcome = run(arguments, "{}\n");
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage: tessaroquint-quote"), std::string::npos);
    }
}

// The listed fields are what the program reads and answers: every order field is taken, and a
// price answer holds exactly the answer fields, in order.
TEST_F(QuoteProgram, FieldsListTheOrderAndTheAnswer)
{
    const ProgramRun listing = run({"--fields"}, "");
    ASSERT_EQ(listing.exitCode, 0);
    const json fields = json::parse(listing.out);
    std::string order = "{";
    for (const json &field : fields["order"]) {
        const std::string kind = field["kind"];
        const json value = kind == "radio" ? field["choices"][0]
            : kind == "check"              ? json(true)
            : kind == "list"               ? json(0)
                                           : json("1");
        order += (order.size() > 1 ? ", " : "") + json(field["name"]).dump() + ": " + value.dump();
    }
    order += "}\n";
    EXPECT_EQ(fields["order"].size(),
        OrderInputs::textEntries().size() + OrderInputs::radioGroups().size()
            + OrderInputs::checkBoxEntries().size() + OrderInputs::listEntries().size());

    const ProgramRun priced = run({"--data", m_dataFile}, order);
    ASSERT_EQ(priced.exitCode, 0);
    const std::string answer = priced.out;
    ASSERT_FALSE(json::parse(answer).contains("error")) << order << answer;
    std::size_t position = 0;
    for (const json &name : fields["answer"]) {
        const std::size_t found = answer.find(json(name).dump() + ": ", position);
        ASSERT_NE(found, std::string::npos) << name;
        position = found;
    }
    EXPECT_EQ(json::parse(answer).size(), fields["answer"].size());
}

TEST_F(QuoteProgram, ReadsTheDefaultDataFileBesideTheProgram)
{
    const ProgramRun implicit = run({}, "{\"X\": 10, \"Y\": 10}\n");
    const ProgramRun explicitFile =
        run({"--data", TESSAROQUINT_DEFAULT_DATA_FILE}, "{\"X\": 10, \"Y\": 10}\n");
    EXPECT_EQ(implicit.exitCode, 0);
    EXPECT_EQ(implicit.out, explicitFile.out);
    EXPECT_FALSE(json::parse(implicit.out).contains("error"));
}

// Each answer must arrive while the program still waits for the next order.
TEST_F(QuoteProgram, FlushesEachAnswerBeforeReadingOn)
{
    RunningProgram program(TESSAROQUINT_QUOTE_PROGRAM, {"--data", m_dataFile});
    for (const std::string order : {"{\"X\": 10, \"Y\": 10}\n", "{\"Foo\": 1}\n"}) {
        ASSERT_TRUE(program.write(order));
        const std::optional<std::string> answer = program.readLine();
        ASSERT_TRUE(answer) << "no answer to " << order;
        EXPECT_FALSE(json::parse(*answer).empty());
    }
    const ProgramRun end = program.finish();
    EXPECT_EQ(end.exitCode, 0);
}

} // namespace
