/*
 * Runs the built tessaroquint-quote as a separate process and checks what a caller sees: JSON
 * answers on standard output, messages on standard error and the exit code. Most tests price
 * against a small crafted list whose sums can be done by hand; the later ones use the default data
 * file, whole or cut short. One-shot tests hand over all the input and read the finished run,
 * while the reload and flush tests keep a program running and exchange single lines with it. In
 * those, the order of writing the file, sending the signal and sending the next order decides
 * which list an answer comes from. Exit code 2 stands for a refused command line, 1 for a data
 * file, input or output that fails, and 0 for a run that finished, even if some of its answers are
 * errors.
 */
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/order_line.h"
#include "pricing/firm_contact.h"
#include "pricing/lists.h"
#include "pricing/order.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"
#include "tests/support/board_orders.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Splits at LF and leaves a CR in place. A last line without a line break still counts, and a
// closing line break adds no empty entry, so the size of the result is the number of answers.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Saves a fresh crafted price list in each test's own folder, so a test may overwrite, cut or
// delete the file without touching another test or the default list.
class QuoteProgram : public ::testing::Test
{
protected:
    // Fills in just enough for one kind of order to have a price: a single-sided passivated FR4
    // board in the Standard term. A 10 × 10 cm board is 1 dm2, so it costs 40 plus 21 % tax,
    // 48.40. Tests throughout the fixture expect that number, so changing a cell here changes them
    // too.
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

    // Adds no --data of its own: a test that wants the crafted list must pass m_dataFile,
    // otherwise the program reads its default file. The call returns when the program has ended,
    // so it doesn't suit tests that act between two orders.
    ProgramRun run(const std::vector<std::string> &arguments, const std::string &input)
    {
        RunOptions options;
        options.input = input;
        return runProgram(BuildProgram("tessaroquint-quote"), arguments, options);
    }

    ScratchFolder m_folder;
    std::string m_dataFile;
};

TEST_F(QuoteProgram, AnswersEveryOrderLineInOrderAndSkipsBlankLines)
{
    // Eight input lines give six answers, as the empty line and the one of blanks with a CR get
    // none. The three unusable orders are answered in their places, so answers pair with the
    // non-blank orders by position.
    const ProgramRun outcome = run({"--data", m_dataFile},
        "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n"
        "\n"
        "   \r\n"
        "{\"X\": 10, \"Y\": \"nope\", \"Pocet\": true}\n"
        "{\"Deska\": \"Prokovena\"}\n"
        "not json\n"
        "{\"X\": 5, \"Y\": 10, \"Pocet\": 4, \"PovrchovaUprava\": \"Pasivace\"}\r\n"
        "{}");
    // Bad orders are reported in their own answers; they change neither the exit code nor standard
    // error.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> answers = lines(outcome.out);
    ASSERT_EQ(answers.size(), 6u) << outcome.out;
    EXPECT_EQ(json::parse(answers[0])["Cena"], "48.40");
    // The error has to name Pocet, which was given as a JSON boolean. Y is wrong as well, but the
    // test doesn't ask for it to be mentioned.
    EXPECT_NE(json::parse(answers[1])["error"].get<std::string>().find("Pocet"), std::string::npos);
    EXPECT_NE(json::parse(answers[2])["error"].get<std::string>().find("Deska"), std::string::npos);
    EXPECT_TRUE(json::parse(answers[3]).contains("error"));
    // Cena is the price of one piece and PlochaCelkem the area of all: 5 × 10 cm is 0.5 dm2, so
    // 0.5 × 40 × 1.21 = 24.20, while four pieces make 2.00 dm2. Material and term weren't in the
    // order and come from the list's single entries.
    const json fourth = json::parse(answers[4]);
    EXPECT_EQ(fourth["Cena"], "24.20");
    EXPECT_EQ(fourth["PlochaCelkem"], "2.00 dm2");
    EXPECT_EQ(fourth["Material"], "FR4");
    EXPECT_EQ(fourth["Termin"], "Standard");
    // The last line has no line break and is still priced: lacquered has no price here.
    EXPECT_EQ(json::parse(answers[5])["Cena"], "Chyba! ");
}

TEST_F(QuoteProgram, DataFileThatCannotBeLoadedExitsWithOneNamingIt)
{
    const std::string missing = m_folder.path("missing.DAT").string();
    ProgramRun outcome = run({"--data", missing}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "tessaroquint-quote: " + missing + ": soubor neexistuje\n");
    EXPECT_EQ(outcome.out, "");

    // A folder given as the data file fails with a reason that this test leaves open, so just the
    // start of the message, up to the path, is compared. This also covers the spelling with an
    // equals sign.
    outcome = run({"--data=" + m_folder.path().string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("tessaroquint-quote: " + m_folder.path().string() + ": ", 0), 0u)
        << outcome.err;

    // The default file is the one beside the program, and the message says which it tried.
    const std::filesystem::path copy = m_folder.path("tessaroquint-quote");
    // The copied program stands alone in the scratch folder, so the default file it looks for
    // beside itself is missing there. Running the built program in place would find the real one.
    std::filesystem::copy_file(BuildProgram("tessaroquint-quote"), copy);
    outcome = runProgram(copy, {});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
        "tessaroquint-quote: " + m_folder.path("Tessaroquint.DAT").string()
            + ": soubor neexistuje\n");

    // A name that would steer the terminal is shown escaped.
    outcome = run({"--data", m_folder.path("\x1b[2J\nmissing.DAT").string()}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
    // Both the escape character and the line break in the name must come out as visible text,
    // which also keeps the message on one line.
    EXPECT_NE(outcome.err.find("\\x1b[2J\\nmissing.DAT: soubor neexistuje"), std::string::npos)
        << outcome.err;
}

// On Windows as well, where the program takes its arguments from the UTF-16 command line.
TEST_F(QuoteProgram, DataFileWithCzechLettersInItsName)
{
    namespace fs = std::filesystem;
    // A path made from a u8 literal is read as UTF-8 on every platform, whatever the system's
    // narrow encoding is. PathText turns it back into the text used for both the argument and the
    // expected message.
    const fs::path data = m_folder.path() / fs::path(u8"Ceník_řžšč.DAT");
    fs::copy_file(m_dataFile, data);
    ProgramRun outcome = run(
        {"--data", PathText(data)}, "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    ASSERT_EQ(lines(outcome.out).size(), 1u) << outcome.out;
    EXPECT_EQ(json::parse(outcome.out)["Cena"], "48.40");

    // The same letters must survive in the error message too, here through the --data= spelling.
    const fs::path missing = m_folder.path() / fs::path(u8"Chybí_ěů.DAT");
    outcome = run({"--data=" + PathText(missing)}, "{}\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "tessaroquint-quote: " + PathText(missing) + ": soubor neexistuje\n");
}

TEST_F(QuoteProgram, CommandLine)
{
    for (const char *option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun outcome = run({option}, "");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out.rfind(
                      "Použití: tessaroquint-quote [--data SOUBOR] [--quote] [--price-table] "
                      "[--explain]\n",
                      0),
            0u)
            << outcome.out;
    }

    // None of these runs names a usable data file, yet each must end with 2 and not 1: the command
    // line is judged before any file is loaded. An option after --data is refused as its value, so
    // --data --help neither prints the help nor looks for a file of that name. Giving --data twice
    // is refused in either spelling, mixed ones included.
    const struct
    {
        std::vector<std::string> arguments;
        const char *message;
    } bad[] = {
        {{"--data"}, "volba --data očekává název souboru"},
        {{"--data="}, "volba --data očekává název souboru"},
        {{"--data", "--help"}, "volba --data očekává název souboru, ne volbu --help"},
        {{"--data", "-h"}, "volba --data očekává název souboru, ne volbu -h"},
        {{"--bogus"}, "neznámá volba --bogus"},
        {{"input.txt"}, "nečekaný argument input.txt"},
        {{"--data", "a", "--data", "b"}, "volba --data je zadána dvakrát"},
        {{"--data=a", "--data", "b"}, "volba --data je zadána dvakrát"},
        {{"\x1b[31mred"}, "nečekaný argument \\x1b[31mred"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.message);
        const ProgramRun outcome = run(c.arguments, "{}\n");
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        // Only the start is compared because the usage text follows the message; the next check
        // looks for that part separately.
        EXPECT_EQ(outcome.err.rfind(std::string("tessaroquint-quote: ") + c.message, 0), 0u)
            << outcome.err;
        EXPECT_NE(outcome.err.find("Použití: tessaroquint-quote"), std::string::npos);
        EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
    }
}

// The listed fields are what the program reads and answers: every order field is taken, and a
// price answer holds exactly the answer fields, in order.
TEST_F(QuoteProgram, FieldsListTheOrderAndTheAnswer)
{
    // The listing is used as the source of the order below, so a field added to the program is
    // tried here without a change to the test, provided its kind is one of those handled.
    const ProgramRun listing = run({"--fields"}, "");
    ASSERT_EQ(listing.exitCode, 0);
    const json fields = json::parse(listing.out);
    std::string order = "{";
    for (const json &field : fields["order"]) {
        const std::string kind = field["kind"];
        // Picks a value valid for the field's kind: the first choice of a radio group, true for a
        // check box, index 0 for a list and the text "1" for the rest. A new kind would fall into
        // the last case and be sent as text.
        const json value = kind == "radio" ? field["choices"][0]
            : kind == "check"              ? json(true)
            : kind == "list"               ? json(0)
                                           : json("1");
        // The order starts as a lone brace, so a length above 1 means a field is already there and
        // a comma is due. Names and values go through dump() for their JSON quoting.
        order += (order.size() > 1 ? ", " : "") + json(field["name"]).dump() + ": " + value.dump();
    }
    order += "}\n";
    // Compares the counts with the program's own tables of inputs, so a field left out of the
    // listing is noticed even though the order built from it would still be accepted.
    EXPECT_EQ(fields["order"].size(),
        OrderInputs::textEntries().size() + OrderInputs::radioGroups().size()
            + OrderInputs::checkBoxEntries().size() + OrderInputs::listEntries().size());

    const ProgramRun priced = run({"--data", m_dataFile}, order);
    ASSERT_EQ(priced.exitCode, 0);
    const std::string answer = priced.out;
    ASSERT_FALSE(json::parse(answer).contains("error")) << order << answer;
    // The order of fields is checked in the raw text, because a parsed nlohmann object sorts its
    // keys. Each search starts where the previous name was found, so a name that stands earlier
    // than listed isn't found.
    std::size_t position = 0;
    for (const json &name : fields["answer"]) {
        const std::size_t found = answer.find(json(name).dump() + ": ", position);
        ASSERT_NE(found, std::string::npos) << name;
        position = found;
    }
    // The search above proves that the listed fields are there; equal sizes prove that there are
    // no others.
    EXPECT_EQ(json::parse(answer).size(), fields["answer"].size());
}

TEST_F(QuoteProgram, ReadsTheDefaultDataFileBesideTheProgram)
{
    // No --data in the first run and the default file's path in the second: identical output shows
    // that both read the same list.
    const ProgramRun implicit = run({}, "{\"X\": 10, \"Y\": 10}\n");
    const ProgramRun explicitFile = run({"--data", DefaultDataFile()}, "{\"X\": 10, \"Y\": 10}\n");
    EXPECT_EQ(implicit.exitCode, 0);
    EXPECT_EQ(implicit.out, explicitFile.out);
    EXPECT_FALSE(json::parse(implicit.out).contains("error"));
}

// The first failed write ends the program with the cause, before it prices anything more.
TEST_F(QuoteProgram, FailedWriteStopsWithTheCause)
{
    // With 2000 orders waiting, a program that carried on after the failure would have plenty left
    // to do. The exact comparison of standard error below allows one message, not one for each
    // order.
    std::string orders;
    for (int i = 0; i < 2000; ++i)
        orders += "{\"X\": 10, \"Y\": 10}\n";
    for (const auto &c : FailingOutputs()) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.input = orders;
        options.output = c.output;
        options.outputFile = "/dev/full";
        // With SIGPIPE ignored, writing to a closed pipe returns an error that the program can
        // report. Under the default action the signal would end it without a message, which is why
        // the signal is checked as well as the exit code.
        options.ignoreSigpipe = true;
        const ProgramRun outcome =
            runProgram(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile}, options);
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err,
            std::string("tessaroquint-quote: odpovědi nelze zapsat: ") + c.cause + "\n");
    }
}

TEST_F(QuoteProgram, FailedReadOfTheOrdersIsReported)
{
    RunOptions options;
    // On Linux a folder can be opened for reading and fails only when it is read, so this reaches
    // the error path of reading the orders rather than that of opening a file.
    options.inputFile = m_folder.path();
    const ProgramRun outcome =
        runProgram(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile}, options);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
#ifdef _WIN32
    // Windows' own shell refuses a folder as input; a program given one gets the C runtime's word.
    EXPECT_EQ(outcome.err, "tessaroquint-quote: zakázky nelze číst: neplatný argument\n");
#else
    EXPECT_EQ(outcome.err, "tessaroquint-quote: zakázky nelze číst: je to složka, ne soubor\n");
#endif
}

// A line beyond 1 MB gets an error answer and is never held whole; the next line is read.
TEST_F(QuoteProgram, OverlongLineIsAnsweredAndSkippedWithoutBeingHeld)
{
    // Builds an order of exactly the given length in bytes. Index 7 of the 9-byte frame lies
    // between the empty quotes, so for 1048576 the text gets 1048567 nines and the line stays
    // valid JSON.
    const auto orderOfLength = [](std::size_t length) {
        const std::string frame = "{\"X\": \"\"}";
        std::string line = frame;
        line.insert(7, length - frame.size(), '9');
        return line;
    };
    const std::string order = "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}";
    ProgramRun outcome = run({"--data", m_dataFile},
        order + "\n" + orderOfLength(1024 * 1024) + "\n" + orderOfLength(1024 * 1024 + 1) + "\n"
            + order);
    EXPECT_EQ(outcome.exitCode, 0);
    std::vector<std::string> answers = lines(outcome.out);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(json::parse(answers[0])["Cena"], "48.40");
    EXPECT_FALSE(json::parse(answers[1]).contains("error")) << "a line of exactly 1 MB is read";
    // One byte more than the line before is enough to be refused, so the limit is 1048576 bytes
    // without the line break. The order after it must get the same answer as the first, which
    // shows that reading resumed at the right place.
    EXPECT_EQ(json::parse(answers[2])["error"], "řádek je delší než 1048576 bajtů");
    EXPECT_EQ(answers[3], answers[0]);

    // 32 MB in one line, written in pieces so that the test itself stays small.
    const std::filesystem::path big = m_folder.path("big.jsonl");
    {
        std::ofstream file(big, std::ios::binary);
        file << "{\"X\": \"";
        const std::string piece(1024 * 1024, '9');
        for (int i = 0; i < 32; ++i)
            file << piece;
        file << "\"}\n" << order << '\n';
    }
    const std::filesystem::path small = m_folder.path("small.jsonl");
    writeFile(small, order + "\n");
    RunOptions options;
    options.inputFile = small;
    // The same program and price list with one short order give the memory used anyway, so the
    // comparison below measures only what the long line adds.
    const ProgramRun baseline =
        runProgram(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile}, options);
    options.inputFile = big;
    outcome = runProgram(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile}, options);
    EXPECT_EQ(outcome.exitCode, 0);
    answers = lines(outcome.out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(json::parse(answers[0]).contains("error"));
    EXPECT_EQ(json::parse(answers[1])["Cena"], "48.40");
    if (outcome.peakMemoryKb < 0 || baseline.peakMemoryKb < 0)
        GTEST_SKIP() << "the system did not tell the programs' peak memory";
    // Holding the line whole would add at least 32768 kB, four times the 8192 kB allowed, so the
    // margin absorbs the noise between two runs and still catches it.
    EXPECT_LT(outcome.peakMemoryKb - baseline.peakMemoryKb, 8 * 1024)
        << "peak " << outcome.peakMemoryKb << " kB against " << baseline.peakMemoryKb << " kB";
}

// Text editors start a file with a byte order mark; only the first line may carry one.
TEST_F(QuoteProgram, ByteOrderMarkBeforeTheFirstOrderIsSkipped)
{
    const std::string order = "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n";
    // Each order has the mark in front. The first is priced as usual, while on the second line the
    // mark counts as part of the text and makes it an error.
    const ProgramRun outcome =
        run({"--data", m_dataFile}, "\xEF\xBB\xBF" + order + "\xEF\xBB\xBF" + order);
    EXPECT_EQ(outcome.exitCode, 0);
    const std::vector<std::string> answers = lines(outcome.out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(json::parse(answers[0])["Cena"], "48.40");
    EXPECT_TRUE(json::parse(answers[1]).contains("error"));
}

// SIGHUP between two orders: the next order is priced wholly on the file as it is now; a file
// that cannot be loaded leaves the list in use and says so.
TEST_F(QuoteProgram, HangUpReloadsTheDataFile)
{
#ifndef SIGHUP
    GTEST_SKIP() << "Windows has no hang-up signal; the price list stays as loaded";
#else
    const std::string order = "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n";
    RunningProgram program(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile});
    // Sends one order and waits for its answer, so when it returns the program has finished with
    // that order and the file may be changed.
    const auto price = [&] {
        EXPECT_TRUE(program.write(order));
        const std::optional<std::string> answer = program.readLine();
        return answer ? json::parse(*answer).value("Cena", "no price") : "no answer";
    };
    // This first answer proves that the list is already loaded. Without it, the change below could
    // be picked up by the first load, and the price would be right for the wrong reason.
    EXPECT_EQ(price(), "48.40");

    PriceDataSet prices;
    // Loads the saved list and changes one cell, so the new price comes from that cell alone: 50 ×
    // 1.21 = 60.50.
    LoadPriceData(prices, m_dataFile);
    prices.CenikJednostranne.setCell(2, 1, "50");
    SavePriceData(prices, m_dataFile);
    EXPECT_EQ(price(), "48.40") << "no reload without the signal";
    program.sendSignal(SIGHUP);
    EXPECT_EQ(price(), "60.50");

    // With the file gone the reload has to fail, and 60.50 shows that the list from the last
    // successful load stays in use, not the one from the start.
    std::filesystem::remove(m_dataFile);
    program.sendSignal(SIGHUP);
    EXPECT_EQ(price(), "60.50");

    const ProgramRun end = program.finish();
    EXPECT_EQ(end.exitCode, 0);
    // Two signals, two messages in the order they were sent. The order priced between the change
    // and the first signal leaves no message.
    EXPECT_EQ(end.err,
        "tessaroquint-quote: " + m_dataFile + ": ceník je znovu načten\n" + "tessaroquint-quote: "
            + m_dataFile + ": soubor neexistuje; dál platí ceník načtený předtím\n");
#endif
}

// Truncates the file and writes the bytes as given, in binary so that no line ending is changed.
// This gives the tests a file of an exact length, which SavePriceData isn't asked for.
void writeInPlace(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// A file being written in place (cp, an editor saving) is short for a while: a reload of it keeps
// the whole list in use rather than price on neither list.
TEST_F(QuoteProgram, HangUpKeepsTheListWhileTheFileIsIncomplete)
{
#ifndef SIGHUP
    GTEST_SKIP() << "Windows has no hang-up signal; the price list stays as loaded";
#else
    const std::string order = "{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n";
    RunningProgram program(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile});
    const auto price = [&] {
        EXPECT_TRUE(program.write(order));
        const std::optional<std::string> answer = program.readLine();
        return answer ? json::parse(*answer).value("Cena", "no price") : "no answer";
    };
    EXPECT_EQ(price(), "48.40");

    PriceDataSet prices;
    LoadPriceData(prices, m_dataFile);
    prices.CenikJednostranne.setCell(2, 1, "50");
    SavePriceData(prices, m_dataFile);
    const std::string whole = readFile(m_dataFile);
    // Nothing yet, half of it, all but the CR LF of the last line.
    for (const std::size_t kept : {std::size_t{0}, whole.size() / 2, whole.size() - 2}) {
        // Every round waits for an answer before the file is rewritten. Signals of the same kind
        // that are still pending merge into one, so sending them without waiting could lose a
        // reload and its message.
        writeInPlace(m_dataFile, whole.substr(0, kept));
        program.sendSignal(SIGHUP);
        EXPECT_EQ(price(), "48.40") << kept << " bytes";
    }
    // After three refused reloads a complete file must still be accepted, so a failure doesn't
    // switch reloading off.
    writeInPlace(m_dataFile, whole);
    program.sendSignal(SIGHUP);
    EXPECT_EQ(price(), "60.50");

    const ProgramRun end = program.finish();
    EXPECT_EQ(end.exitCode, 0);
    const std::vector<std::string> said = lines(end.err);
    ASSERT_EQ(said.size(), 4u) << end.err;
    const std::string prefix = "tessaroquint-quote: " + m_dataFile + ": ";
    const std::string kept = " řádků; dál platí ceník načtený předtím";
    EXPECT_EQ(said[0], prefix + "soubor má jen 0 z 8583" + kept);
    // How many lines the first half holds depends on the contents, so the number is left open
    // here. The last cut drops only the closing CR LF and must count as 8582: a line counts once
    // its line break is there.
    EXPECT_TRUE(said[1].starts_with(prefix + "soubor má jen ")) << said[1];
    EXPECT_TRUE(said[1].ends_with(" z 8583" + kept)) << said[1];
    EXPECT_EQ(said[2], prefix + "soubor má jen 8582 z 8583" + kept);
    EXPECT_EQ(said[3], prefix + "ceník je znovu načten");
#endif
}

// A hang-up while the file is first read asks for it again; it must not end the program.
TEST_F(QuoteProgram, HangUpDuringTheFirstLoadIsAReload)
{
#if !defined(SIGHUP) || !defined(__linux__)
    GTEST_SKIP() << "the test finds the program reading its file through /proc";
#else
    // Padded to the largest file allowed, so that it takes a while to read.
    std::string bytes = readFile(m_dataFile);
    // Line feeds after the list's own lines don't alter it, as the price of 48.40 below shows. One
    // byte more would exceed the size the program accepts.
    bytes.resize(MaxDataFileSize, '\n');
    writeInPlace(m_dataFile, bytes);
    // The links under /proc name the resolved path, so a symbolic link within the scratch folder's
    // path would otherwise keep the comparison from ever matching.
    const std::filesystem::path dataFile = std::filesystem::canonical(m_dataFile);

    RunningProgram program(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile});
    const std::filesystem::path descriptors = "/proc/" + std::to_string(program.pid()) + "/fd";
    // Tells whether one of the program's open descriptors is the data file. Descriptors may close
    // and the program may end during the scan; the error_code overloads turn that into a plain
    // false instead of an exception, and the caller asks again.
    const auto reading = [&] {
        std::error_code error;
        for (std::filesystem::directory_iterator it(descriptors, error), end; !error && it != end;
             it.increment(error)) {
            if (std::filesystem::read_symlink(it->path(), error) == dataFile)
                return true;
        }
        return false;
    };
    // The signal goes once the program has the file open; a program that has already read it
    // gets it all the same.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool caught = false;
    // Polls without a pause, as the file may be open only briefly. The deadline ends the wait if
    // the program opened and closed it between two looks; caught is then false and matters only
    // for the failure message.
    while (!(caught = reading()) && std::chrono::steady_clock::now() < deadline) { }
    program.sendSignal(SIGHUP);

    ASSERT_TRUE(program.write("{\"X\": 10, \"Y\": 10, \"PovrchovaUprava\": \"Pasivace\"}\n"));
    const std::optional<std::string> answer = program.readLine(30);
    ASSERT_TRUE(answer) << "no answer; the signal was sent " << (caught ? "while" : "after")
                        << " the program read its file";
    EXPECT_EQ(json::parse(*answer).value("Cena", "no price"), "48.40");
    const ProgramRun end = program.finish();
    EXPECT_EQ(end.exitCode, 0);
    // The default action of SIGHUP would end the program, so exit code 0 and the reload message
    // together show that the signal was taken and acted on.
    EXPECT_EQ(end.err, "tessaroquint-quote: " + m_dataFile + ": ceník je znovu načten\n");
#endif
}

// Each answer must arrive while the program still waits for the next order.
TEST_F(QuoteProgram, FlushesEachAnswerBeforeReadingOn)
{
    // The input stays open and the second order is sent only after the first answer is in. An
    // answer held in a buffer until the end of input would not arrive, and readLine would return
    // nothing.
    RunningProgram program(BuildProgram("tessaroquint-quote"), {"--data", m_dataFile});
    for (const std::string order : {"{\"X\": 10, \"Y\": 10}\n", "{\"Foo\": 1}\n"}) {
        ASSERT_TRUE(program.write(order));
        const std::optional<std::string> answer = program.readLine();
        ASSERT_TRUE(answer) << "no answer to " << order;
        EXPECT_FALSE(json::parse(*answer).empty());
    }
    const ProgramRun end = program.finish();
    EXPECT_EQ(end.exitCode, 0);
}

// A price list cut short still prices the labels, as the window does, but gives no quote and no
// price matrix: those answers are errors that say why.
TEST(QuoteProgramExtras, CutPriceListGivesNoQuoteNorPriceMatrix)
{
    ScratchFolder folder;
    const std::string cut = folder.path("Tessaroquint.DAT").string();
    // The stream is a temporary and closes at the end of the statement, so all 3000 bytes are in
    // the file before a program opens it.
    std::ofstream(cut, std::ios::binary) << readFile(DefaultDataFile()).substr(0, 3000);
    RunOptions options;
    options.input = "{\"X\": 10, \"Y\": 8, \"Pocet\": 12}\n";
    const ProgramRun plain =
        runProgram(BuildProgram("tessaroquint-quote"), {"--data", cut}, options);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_FALSE(json::parse(plain.out).contains("error")) << plain.out;
    // The steps need no whole list: they are those of the labels the answer holds anyway.
    const ProgramRun explained =
        runProgram(BuildProgram("tessaroquint-quote"), {"--data", cut, "--explain"}, options);
    ASSERT_EQ(explained.exitCode, 0) << explained.err;
    json steps = json::parse(explained.out);
    ASSERT_TRUE(steps.contains("Rozpis")) << explained.out;
    EXPECT_FALSE(steps.at("Rozpis").empty());
    // With the steps taken out, the explained answer must equal the plain one, so --explain adds
    // Rozpis and changes nothing else.
    steps.erase("Rozpis");
    EXPECT_EQ(steps, json::parse(plain.out));
    // Each option is tried alone, so each has to refuse the cut list by itself. The run still ends
    // with 0, as the refusal is an answer and not a failure of the program.
    for (const char *extra : {"--quote", "--price-table"}) {
        const ProgramRun run =
            runProgram(BuildProgram("tessaroquint-quote"), {"--data", cut, extra}, options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json answer = json::parse(run.out);
        ASSERT_TRUE(answer.contains("error")) << extra << ": " << run.out;
        EXPECT_NE(answer["error"].get<std::string>().find(cut + " není úplný"), std::string::npos)
            << answer["error"];
        EXPECT_FALSE(answer.contains("Kalkulace"));
        EXPECT_FALSE(answer.contains("CenyPodlePoctu"));
    }
}

// A reload brings the list's name and its line count along with its prices: a quote refused from a
// cut list is given once a whole one is reloaded, and names that list.
TEST(QuoteProgramExtras, ReloadedListIsTheOneTheQuoteNamesAndJudges)
{
#ifndef SIGHUP
    GTEST_SKIP() << "Windows has no hang-up signal; the price list stays as loaded";
#else
    ScratchFolder folder;
    const std::string file = folder.path("Tessaroquint.DAT").string();
    std::ofstream(file, std::ios::binary) << readFile(DefaultDataFile()).substr(0, 3000);
    RunningProgram program(BuildProgram("tessaroquint-quote"), {"--data", file, "--quote"});
    // A missing answer becomes a null JSON value, for which contains() is false, so the assertions
    // below fail with a message instead of parsing nothing.
    const auto answer = [&] {
        EXPECT_TRUE(program.write("{\"X\": 10, \"Y\": 8, \"Pocet\": 12}\n"));
        const std::optional<std::string> line = program.readLine();
        return line ? json::parse(*line) : json();
    };
    const json refused = answer();
    ASSERT_TRUE(refused.contains("error")) << refused;
    EXPECT_NE(refused["error"].get<std::string>().find(file + " není úplný"), std::string::npos)
        << refused["error"];

    PriceDataSet changed = DefaultPriceData();
    changed.CenikOboustranne.setCell(BoardColumn::DrilledTinnedMasked, 1, "999");
    SavePriceData(changed, file);
    // Guards the test itself: if the change left the hash alone, the check at the end couldn't
    // tell the reloaded list from the default one.
    ASSERT_NE(PriceListHash(changed), PriceListHash(DefaultPriceData()));
    // Sent after the first answer, when the refusal from the cut list is already in, and before
    // the next order, which is therefore judged on the whole list.
    program.sendSignal(SIGHUP);
    const json given = answer();
    ASSERT_TRUE(given.contains("Kalkulace")) << given;
    EXPECT_NE(
        given["Kalkulace"].get<std::string>().find(", otisk " + PriceListHash(changed) + "\n"),
        std::string::npos)
        << given["Kalkulace"];
    EXPECT_EQ(program.finish().exitCode, 0);
#endif
}

// The date line as a quote made now would carry it, built with the same LocalDate and CzechDate
// functions. The caller takes it before and after the run and accepts either.
std::string todaysDateLine()
{
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return "Datum: " + CzechDate(LocalDate(now)) + "\n";
}

TEST(QuoteProgramExtras, QuoteAndPriceMatrixJoinTheAnswer)
{
    RunOptions options;
    // The first line is a complete order for 12 pieces; the second can't be read, so one run
    // covers both a priced and a refused answer.
    options.input = WriteOrderLine(DesignFileOrder(DefaultPriceData(), "12"), DefaultPriceData())
        + "{\"Sirka\": 1}\n";
    const std::string before = todaysDateLine();
    const ProgramRun plain = runProgram(BuildProgram("tessaroquint-quote"), {}, options);
    const ProgramRun extended =
        runProgram(BuildProgram("tessaroquint-quote"), {"--quote", "--price-table"}, options);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(extended.exitCode, 0) << extended.err;
    const std::size_t firstEnd = plain.out.find('\n');
    const json base = json::parse(plain.out.substr(0, firstEnd));
    const json answer = json::parse(extended.out.substr(0, extended.out.find('\n')));

    // The labels stay as they were, the extras come after them.
    for (const auto &[key, value] : base.items())
        EXPECT_EQ(answer[key], value) << key;
    // The loop above compares values but not their order in the text. Here the first line is
    // compared byte for byte without its closing brace, which the extended answer replaces with a
    // comma and its extra fields.
    EXPECT_EQ(extended.out.substr(0, firstEnd - 1), plain.out.substr(0, firstEnd - 1));
    // An order that cannot be read gets the same error answer either way.
    EXPECT_EQ(extended.out.substr(extended.out.find('\n') + 1), plain.out.substr(firstEnd + 1));

    const std::string quote = answer["Kalkulace"];
    // The answer holds the total as a plain number and the quote as Czech text, so it goes through
    // CzechNumber before the search.
    EXPECT_NE(
        quote.find("Celkem s DPH: " + CzechNumber(base["CenaCelkem"].get<std::string>()) + " Kč\n"),
        std::string::npos)
        << quote;
    EXPECT_NE(quote.find(BuildFirmContact().email), std::string::npos);
    // Dated on the day it was made, whichever side of midnight the run fell.
    const std::string after = todaysDateLine();
    EXPECT_TRUE(quote.find(before) != std::string::npos || quote.find(after) != std::string::npos)
        << quote;
    const std::string hash = PriceListHash(DefaultPriceData());
    EXPECT_NE(quote.find(", otisk " + hash + "\n"), std::string::npos) << quote;

    EXPECT_NE(quote.find(" – expedice nejpozději "), std::string::npos) << quote;

    const json &table = answer["CenyPodlePoctu"];
    const std::vector<std::string> terms = table["Terminy"];
    ASSERT_EQ(terms.size(), FillListFromTable(DefaultPriceData().ExO).size());
    // Every default term names its duration, so each has its dispatch day, as the quote's.
    ASSERT_EQ(table["Expedice"].size(), terms.size());
    // The quote is for the last term in the list, so its dispatch day must be the last one in the
    // matrix.
    const std::string standardDay = table["Expedice"].back();
    EXPECT_NE(quote.find("Standard 12 dnů – expedice nejpozději " + standardDay + " (orientační)"),
        std::string::npos)
        << quote;
    // The typed count, the standard ones and 13, which a hint names, each once.
    ASSERT_EQ(table["Radky"].size(), 14u);
    // The rows run by count, so the hinted 13 comes right after the typed 12 at index 5. A change
    // in the standard counts moves both indexes and the total of 14.
    EXPECT_EQ(table["Radky"][6]["Pocet"], "13");
    const json &typed = table["Radky"][5];
    EXPECT_EQ(typed["Pocet"], "12");
    EXPECT_EQ(typed["Zadano"], true);
    // The typed count in the last term is the very order that was priced, so the matrix must
    // repeat its total.
    EXPECT_EQ(typed["Ceny"].back()["CenaCelkem"], base["CenaCelkem"]);
    EXPECT_EQ(typed["Ceny"].back()["CenaZaKus"], "480.17");
    // A term without a price for this order holds an error in its own cell, while the other cells
    // of the row keep their prices.
    EXPECT_TRUE(typed["Ceny"].front().contains("Chyba"));
    // Records that the expected hint was met. Without it the loop would pass if the list were
    // empty or held only other hints.
    bool hinted = false;
    for (const json &hint : table["Levneji"]) {
        if (hint["Pocet"] == "12" && hint["Termin"] == terms.back()) {
            hinted = true;
            EXPECT_EQ(hint["Text"], "13 ks vyjde levněji než 12 ks");
            // The total for all 13 pieces. Twelve at 480.17 come to about 5762, so one piece more
            // costs less altogether.
            EXPECT_EQ(hint["CenaCelkem"], "5174.00");
        }
    }
    EXPECT_TRUE(hinted) << table["Levneji"].dump();
}

} // namespace
