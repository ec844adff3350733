/*
 * Runs the tessaroquint-cenik program with real arguments and files and checks its exit status,
 * standard output and standard error. Faulty or changed lists are made in the test process: the
 * default list is loaded, altered and saved to the test's scratch folder, and the program then
 * reads it from there. For most commands the expected status is 0 for success, 1 for findings or a
 * refusal and 2 for wrong usage; diff gives 1 when the lists differ and 2 for any trouble.
 */
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"
#include "tools/cenik/cenik_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The firm's own file holds purchase prices: worth a note, no fault.
constexpr const char *PurchaseNote =
    "soubor obsahuje nákupní ceny (553 vyplněných buněk a nastavení nákupu); zákazníkům patří "
    "soubor bez nich, tessaroquint-cenik public\n";

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder
// of its own, which goes with the object. Names used in one test cannot clash with those in
// another.
class CenikProgram : public ::testing::Test
{
protected:
    ProgramRun run(const std::vector<std::string> &arguments)
    {
        return runProgram(BuildProgram("tessaroquint-cenik"), arguments);
    }

    // Names a file in the scratch folder as a string, the form run() needs; it does not create the
    // file.
    std::string path(const std::string &name) const { return m_folder.path(name).string(); }

    ScratchFolder m_folder;
};

// Help that was asked for is a success and goes to standard output. Wrong usage ends with 2, puts
// its message and the usage text on standard error and leaves standard output empty, so that
// redirected output holds no stray text.
TEST_F(CenikProgram, HelpAndUsageErrors)
{
    for (const char *option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun help = run({option});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("Použití:"), std::string::npos);
        EXPECT_NE(help.out.find("tessaroquint-cenik import SOUBOR.json -o SOUBOR.DAT"),
            std::string::npos);
        EXPECT_EQ(help.err, "");
    }

    // The word after -o must be a file: "--help" or "-h" in that place is neither taken as a file
    // name nor answered with the help. The last case passes a raw escape character, which the
    // message must spell out as the four characters \x1b.
    const struct
    {
        std::vector<std::string> arguments;
        const char *message;
    } cases[] = {
        {{}, "chybí příkaz"},
        {{"convert", "x.DAT"}, "neznámý příkaz \"convert\""},
        {{"export"}, "příkaz export očekává právě jeden datový soubor"},
        {{"check", "a.DAT", "b.DAT"}, "příkaz check očekává právě jeden datový soubor"},
        {{"import", "a.json"}, "příkaz import očekává SOUBOR.json -o SOUBOR.DAT"},
        {{"import", "a.json", "-o"}, "volba -o očekává jeden datový soubor"},
        {{"import", "a.json", "-o", "b.DAT", "c.json"}, "nečekaný argument \"c.json\""},
        {{"import", "a.json", "-x", "b.DAT"}, "nečekaný argument \"-x\""},
        {{"import", "a.json", "-o", "--help"}, "volba -o očekává jeden datový soubor"},
        {{"import", "a.json", "-o", "-h"}, "volba -o očekává jeden datový soubor"},
        {{"\x1b[31m"}, "neznámý příkaz \"\\x1b[31m\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun usage = run(c.arguments);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_NE(usage.err.find(c.message), std::string::npos) << usage.err;
        EXPECT_NE(usage.err.find("Použití:"), std::string::npos);
        // No raw escape character may reach the terminal, whichever argument caused the message.
        EXPECT_EQ(usage.err.find('\x1b'), std::string::npos);
    }
}

// Compares bytes and not loaded values, so the JSON must carry everything the data file holds, and
// the import must write it in the very same form.
TEST_F(CenikProgram, ExportThenImportGivesTheSameFile)
{
    const ProgramRun exported = run({"export", DefaultDataFile()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Names a shell would split or unquote reach the program as they are. Windows allows no
    // quotation mark in a file name, but expands %PATH% in cmd.
#ifdef _WIN32
    const std::string json = path("it's a price list $HOME %PATH%.json");
#else
    const std::string json = path("it's a \"price\" list $HOME.json");
#endif
    writeFile(json, exported.out);
    // -o may come first as well.
    const ProgramRun imported = run({"import", "-o", path("new.DAT"), json});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // A successful import is silent; joining both streams lets one comparison cover them.
    EXPECT_EQ(imported.out + imported.err, "");
    EXPECT_EQ(readFile(path("new.DAT")), readFile(DefaultDataFile()));

    const ProgramRun clean = run({"check", path("new.DAT")});
    EXPECT_EQ(clean.exitCode, 0);
    // The note on purchase prices is the only output, and it leaves the exit status at 0.
    EXPECT_EQ(clean.out + clean.err, PurchaseNote);
}

TEST_F(CenikProgram, PublicFileKeepsAllButThePurchaseSide)
{
    const std::string full = path("full.DAT");
    writeFile(full, readFile(DefaultDataFile()));
    // Set a week back so that the time checked below can only come from the source file. A public
    // file stamped when it was made would differ by seven days.
    const auto lastWeek = std::filesystem::last_write_time(full) - std::chrono::hours(24 * 7);
    std::filesystem::last_write_time(full, lastWeek);

    const ProgramRun made = run({"public", full, "-o", path("public.DAT")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out + made.err, "");
    EXPECT_EQ(std::filesystem::last_write_time(path("public.DAT")), lastWeek);

    PriceDataSet fullPrices;
    PriceDataSet publicPrices;
    LoadPriceData(fullPrices, full);
    // The full number of complete lines shows that the purchase values are left empty in place and
    // that their lines are not dropped.
    EXPECT_EQ(LoadPriceData(publicPrices, path("public.DAT")).completeLines, DataFileLineCount);
    EXPECT_EQ(CountPurchaseValues(publicPrices), 0);
    // The same removal done in memory gives the expected list. Equality then shows both that the
    // program removed the purchase side and that it kept all other values.
    RemovePurchaseData(fullPrices);
    EXPECT_EQ(publicPrices, fullPrices);

    // The option --public does not change what is printed for the full list, only its weight: the
    // same note gives 0 without the option and 1 with it. The public file passes both ways without
    // a word.
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
    } checks[] = {
        {{"check", full}, 0, PurchaseNote},
        {{"check", "--public", full}, 1, PurchaseNote},
        {{"check", path("public.DAT")}, 0, ""},
        {{"check", "--public", path("public.DAT")}, 0, ""},
    };
    for (const auto &c : checks) {
        // Each case has at least two arguments, so index 1 exists. For the second case the trace
        // reads "check --public".
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const ProgramRun checked = run(c.arguments);
        EXPECT_EQ(checked.exitCode, c.exitCode);
        EXPECT_EQ(checked.out, c.out);
    }

    // Never over the full list it is made from, whatever the path says.
    const std::string before = readFile(full);
    // The added "./" makes the two paths differ as text while they still name one file, so
    // comparing the strings would not be enough to protect the source.
    const ProgramRun over = run({"public", full, "-o", path("./full.DAT")});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_NE(over.err.find("nesmí přepsat ceník, ze kterého vzniká"), std::string::npos);
    EXPECT_EQ(readFile(full), before);

    // Without -o there is no default target: this is wrong usage with status 2, unlike the refusal
    // above with 1.
    const ProgramRun usage = run({"public", full});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("příkaz public očekává SOUBOR.DAT -o VEREJNY.DAT"), std::string::npos);
}

// A cut list made public would have all its lines, the missing ones empty, and pass for whole
// wherever it goes: it is refused, and nothing is written.
TEST_F(CenikProgram, PublicRefusesAListThatIsNotWhole)
{
    const std::string whole = readFile(DefaultDataFile());
    // Returns the offset just past the CR LF of the given line, counted from 1, and 0 for no
    // lines. Each find starts where the last line ended, and the 2 steps over the line end. The
    // text must hold that many lines, since a failed find would wrap round to a small offset.
    const auto linesEnd = [&whole](int lines) {
        std::size_t end = 0;
        for (int line = 0; line < lines; ++line)
            end = whole.find("\r\n", end) + 2;
        return end;
    };
    const struct
    {
        const char *name;
        std::string bytes;
        const char *lines;
    } cases[] = {
        {"cut in the purchase prices", whole.substr(0, linesEnd(8120)), "8120 z 8583"},
        {"last line without its end", whole.substr(0, whole.size() - 2), "8582 z 8583"},
        {"cut inside a line", whole.substr(0, linesEnd(3998) + 1), "3998 z 8583"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = path("oriznuty.DAT");
        const std::string made = path("verejny.DAT");
        writeFile(cut, c.bytes);
        const ProgramRun refused = run({"public", cut, "-o", made});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
            "tessaroquint-cenik: " + cut + ": ceník není úplný (má jen " + c.lines
                + " řádků), veřejný ceník z něj nelze vytvořit; obnovte prosím soubor ceníku\n");
        // Not even an empty or partial file may remain at the target.
        EXPECT_FALSE(std::filesystem::exists(made));
    }
}

// Czech letters in file names: each name means its own file, on Windows as well, where the
// programs take their arguments from the UTF-16 command line.
TEST_F(CenikProgram, FileNamesWithCzechLetters)
{
    namespace fs = std::filesystem;
    // A path made from a u8 literal is read as UTF-8 on every platform, while a plain string would
    // go through the code page on Windows.
    const fs::path json = m_folder.path() / fs::path(u8"Ceník_žš.json");
    const fs::path data = m_folder.path() / fs::path(u8"Výstup_řčěů.DAT");
    const ProgramRun exported = run({"export", DefaultDataFile()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    writeFile(json, exported.out);

    const ProgramRun imported = run({"import", PathText(json), "-o", PathText(data)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(readFile(data), readFile(DefaultDataFile()));
    // Listing the folder catches what opening the files by name would not: a second file under a
    // garbled name, or a leftover temporary one. The order of a directory listing is unspecified,
    // hence the sort; "C" comes before "V" in the expected list.
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(m_folder.path()))
        names.push_back(PathText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(
        names, (std::vector<std::string>{PathText(json.filename()), PathText(data.filename())}));

    // The same findings as for the file it was made from (its purchase prices).
    const ProgramRun checked = run({"check", PathText(data)});
    const ProgramRun original = run({"check", DefaultDataFile()});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    // Makes sure that there is something to compare: two empty outputs would also be equal.
    EXPECT_NE(original.out + original.err, "");
    EXPECT_EQ(checked.out + checked.err, original.out + original.err);
    // Exporting the new file closes the circle, with a Czech name on the reading side as well.
    const ProgramRun again = run({"export", PathText(data)});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, exported.out);

    // A message names the file as it was given.
    const fs::path missing = m_folder.path() / fs::path(u8"Chybí_ů.DAT");
    const ProgramRun refused = run({"check", PathText(missing)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "tessaroquint-cenik: " + PathText(missing) + ": soubor neexistuje\n");
}

// One character that Windows-1250 cannot hold must stop the whole import before the target is
// touched, whether or not the target exists.
TEST_F(CenikProgram, RefusedImportWritesNothing)
{
    const ProgramRun exported = run({"export", DefaultDataFile()});
    ASSERT_EQ(exported.exitCode, 0);
    std::string json = exported.out;
    const auto at = json.find("\"Expres 3 dny\"");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of the text found: 12 characters and its two quotation marks. The new text
    // brings its own quotation marks, so the JSON stays valid and only the check mark can be the
    // cause of the refusal.
    json.replace(at, 14, "\"Expres 3 dny ✓\"");
    writeFile(path("bad.json"), json);

    const std::string previous = "previous price list\r\n";
    writeFile(path("old.DAT"), previous);
    // The first target exists and must keep its old bytes; the second does not and must not
    // appear.
    for (const char *target : {"old.DAT", "absent.DAT"}) {
        SCOPED_TRACE(target);
        const ProgramRun refused = run({"import", path("bad.json"), "-o", path(target)});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("bad.json: tabulka ExJ, řádek 2, sloupec 0: text obsahuje znak "
                                   "\"✓\" (U+2713), který Windows-1250 neumí uložit"),
            std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(readFile(path("old.DAT")), previous);
    // The exact list of files also rules out a temporary file left behind by either run.
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"bad.json", "old.DAT"}));
}

TEST_F(CenikProgram, CheckListsFindingsAndFailures)
{
    PriceDataSet prices;
    LoadPriceData(prices, DefaultDataFile());
    // Two faults in one list: no rounding chosen, and a default material "9" where the list has
    // only 5. Both must survive saving and loading to be reported.
    prices.ZaokrDig.setIndex(-1);
    prices.IndexJ = "9";
    SavePriceData(prices, path("faulty.DAT"));
    const ProgramRun faulty = run({"check", path("faulty.DAT")});
    EXPECT_EQ(faulty.exitCode, 1);
    // Findings are the result of a check and so go to standard output, with the purchase note
    // after them. Standard error stays empty although the status is 1.
    EXPECT_EQ(faulty.out,
        "IndexJ: výchozí materiál \"9\" nemá v seznamu MaterialyJ (5 materiálů) "
        "žádnou položku\n"
        "nastavení ZaokrDig: není vybrán způsob zaokrouhlení, částka se "
        "nezaokrouhlí\n"
            + std::string(PurchaseNote));
    EXPECT_EQ(faulty.err, "");

    // A file that cannot be read is a failure and no finding: the message goes to standard error
    // and standard output stays empty.
    for (const char *command : {"check", "export"}) {
        SCOPED_TRACE(command);
        const ProgramRun missing = run({command, path("missing.DAT")});
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(
            missing.err, "tessaroquint-cenik: " + path("missing.DAT") + ": soubor neexistuje\n");
    }

    const ProgramRun badJson = run({"import", path("missing.json"), "-o", path("x.DAT")});
    EXPECT_EQ(badJson.exitCode, 1);
    EXPECT_NE(badJson.err.find("missing.json: soubor nelze otevřít"), std::string::npos);
}

// Export and check stop at their first failed write and say why; the exit status alone would
// not tell a cut-off export from a list with findings.
TEST_F(CenikProgram, FailedWriteStopsWithTheCause)
{
    PriceDataSet prices;
    LoadPriceData(prices, DefaultDataFile());
    // With this fault check would end with 1 even if its output were written, so only the message
    // tells the two cases apart.
    prices.IndexJ = "9";
    SavePriceData(prices, path("faulty.DAT"));
    // Every failing output is tried with each of the three commands, and the cause named must be
    // the one that belongs to that output.
    for (const auto &output : FailingOutputs()) {
        for (const std::vector<std::string> &arguments :
            {std::vector<std::string>{"export", DefaultDataFile()},
                std::vector<std::string>{"check", path("faulty.DAT")},
                std::vector<std::string>{"--help"}}) {
            SCOPED_TRACE(std::string(output.name) + ", " + arguments.front());
            RunOptions options;
            options.output = output.output;
            // On Linux each write to this device fails as if the disk were full.
            options.outputFile = "/dev/full";
            // Writing to a pipe that nobody reads would otherwise kill the program by SIGPIPE
            // before it could report the cause. With the signal ignored the write returns an
            // error.
            options.ignoreSigpipe = true;
            const ProgramRun outcome =
                runProgram(BuildProgram("tessaroquint-cenik"), arguments, options);
            EXPECT_EQ(outcome.signal, 0);
            EXPECT_EQ(outcome.exitCode, 1);
            // Compared whole, so a second message after the first failed write would fail the
            // test.
            EXPECT_EQ(outcome.err,
                std::string("tessaroquint-cenik: nelze zapisovat na standardní výstup: ")
                    + output.cause + "\n");
        }
    }
}

TEST_F(CenikProgram, ImportRefusesWhatIsNoPriceListFile)
{
    // On Linux a folder can be opened like a file and fails only when read, so the program has to
    // tell this case apart to name it.
    std::filesystem::create_directory(path("folder.json"));
    ProgramRun outcome = run({"import", path("folder.json"), "-o", path("x.DAT")});
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
        "tessaroquint-cenik: " + path("folder.json")
            + ": soubor nelze přečíst: je to složka, ne soubor\n");

    // Past the limit the file is not read whole, let alone parsed.
    {
        // Nine pieces of 1 MiB and 4 bytes of brackets and quotation marks make 9437188 bytes,
        // above the limit of 8 MB. The text is valid JSON, so only its size can be the reason for
        // refusal. The block closes the stream, so that all of it is written before the program
        // runs.
        std::ofstream big(path("big.json"), std::ios::binary);
        big << "[\"";
        const std::string piece(1024 * 1024, 'x');
        for (int i = 0; i < 9; ++i)
            big << piece;
        big << "\"]";
    }
    outcome = run({"import", path("big.json"), "-o", path("x.DAT")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
        "tessaroquint-cenik: " + path("big.json") + ": soubor je větší než 8 MB, to není ceník\n");
    EXPECT_FALSE(std::filesystem::exists(path("x.DAT")));
}

TEST_F(CenikProgram, MessagesShowControlCharactersEscaped)
{
    const ProgramRun exported = run({"export", DefaultDataFile()});
    ASSERT_EQ(exported.exitCode, 0);
    std::string json = exported.out;
    json.replace(json.find("\"CenikJednostranne\""), 19, "\"\\u001b[2J\\u009b1m\"");
    writeFile(path("odd.json"), json);
    ProgramRun outcome = run({"import", path("odd.json"), "-o", path("x.DAT")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
        "tessaroquint-cenik: " + path("odd.json") + ": tabulka \"\\x1b[2J\\u009b1m\" neexistuje\n");

    PriceDataSet prices;
    LoadPriceData(prices, DefaultDataFile());
    // The same rule for text that comes from a data file and is printed on standard output as part
    // of a finding.
    prices.IndexJ = "\x1b]0;title\x07";
    SavePriceData(prices, path("odd.DAT"));
    outcome = run({"check", path("odd.DAT")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.out.find("\\x1b]0;title\\x07"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);

    // Here the control character comes from the command line, in the name of a file that does not
    // exist.
    outcome = run({"check", path("missing\x1b[2J.DAT")});
    EXPECT_EQ(outcome.err,
        "tessaroquint-cenik: " + (m_folder.path() / "missing\\x1b[2J.DAT").string()
            + ": soubor neexistuje\n");
}

TEST_F(CenikProgram, CheckReportsAShortFileAndOneResavedAsUtf8)
{
    const std::string whole = readFile(DefaultDataFile());
    std::size_t cut = 0;
    for (int line = 0; line < 8120; ++line)
        cut = whole.find("\r\n", cut) + 2;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the program opens it.
    std::ofstream(path("short.DAT"), std::ios::binary) << whole.substr(0, cut);
    const ProgramRun shortFile = run({"check", path("short.DAT")});
    EXPECT_EQ(shortFile.exitCode, 1);
    // Only the first line of output is compared; findings that follow from the missing values may
    // come after it.
    EXPECT_EQ(shortFile.out.substr(0, shortFile.out.find('\n')),
        "soubor má jen 8120 úplných řádků z 8583; chybějící ceny a nastavení jsou prázdné, "
        "chybějící zaokrouhlení „Haléře“");

    // Every byte is converted as if an editor had saved the file anew: "á" is the single byte E1
    // in Windows-1250 and becomes C3 A1. Read as Windows-1250 again, those are two wrong letters,
    // which check must recognise.
    std::ofstream(path("utf8.DAT"), std::ios::binary) << Cp1250ToUtf8(whole);
    const ProgramRun utf8 = run({"check", path("utf8.DAT")});
    EXPECT_EQ(utf8.exitCode, 1);
    EXPECT_NE(utf8.out.find("MaterialyJ, řádek 5, sloupec 0: text \"Polyimidová fólie 0,1 mm\" je "
                            "zapsán v UTF-8"),
        std::string::npos)
        << utf8.out;
}

} // namespace

// What no command foresees, here memory running out while a large orders file is read, ends as
// any trouble of that command does: for diff with 2, since 1 would tell a script that the lists
// differ.
TEST_F(CenikProgram, UnforeseenFailureOfDiffIsTrouble)
{
#ifdef _WIN32
    GTEST_SKIP() << "no address space limit for a child process here";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit";
#else
    // Reading it grows a string to 64 MB while the 32 MB one is still held.
    const std::string orders = path("zakazky.json");
    // One MiB below the size limit, so that the file is not refused for its size before memory
    // runs out.
    writeFile(orders, std::string(MaxOrdersFileBytes - 1024 * 1024, ' '));
    const std::string list = DefaultDataFile();
    // ulimit -v counts in KiB, so 81920 is 80 MiB, less than the 64 and 32 MB needed together. In
    // sh -c the first word after the script becomes $0, here the program, and "$@" passes on the
    // rest unsplit. exec puts the program in the shell's place, so the status is its own. The same
    // list is given twice, so a difference cannot explain a status other than 0.
    const ProgramRun outcome = runProgram("sh",
        {"-c", "ulimit -v 81920 && exec \"$0\" \"$@\"", BuildProgram("tessaroquint-cenik"), "diff",
            "--orders", orders, list, list});
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tessaroquint-cenik: nedostatek paměti\n");
#endif
}

TEST_F(CenikProgram, DiffExitsAsDiffAndSpeaksToScriptsInJson)
{
    const std::string same = path("same.DAT");
    const std::string changed = path("changed.DAT");
    writeFile(same, readFile(DefaultDataFile()));
    PriceDataSet prices;
    LoadPriceData(prices, same);
    // A single changed setting, 35 to 99, so that each count of changes below must be 1.
    prices.MinCenaLak = "99";
    SavePriceData(prices, changed);

    ProgramRun outcome = run({"diff", DefaultDataFile(), same});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Ceníky se neliší.\n");
    EXPECT_EQ(outcome.err, "");

    outcome = run({"diff", same, changed});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    // rfind with position 0 can only match at the very start, so this checks how the output begins
    // and leaves the lines on the changed order open.
    EXPECT_EQ(outcome.out.rfind("Změny v ceníku (1):\n"
                                "  Ostatní › Minimální cena lakované DPS: „35“ → „99“\n\n"
                                "Dopad na zakázky: mění se 1 z 21 zakázek:\n",
                  0),
        0u)
        << outcome.out;
    EXPECT_EQ(outcome.err, "");

    outcome = run({"diff", "--json", same, changed});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    const auto answer = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(answer["differ"], true);
    ASSERT_EQ(answer["changes"].size(), 1u);
    EXPECT_EQ(answer["changes"][0]["kind"], "setting");
    EXPECT_EQ(answer["changes"][0]["name"], "MinCenaLak");
    EXPECT_EQ(answer["changes"][0]["old"], "35");
    EXPECT_EQ(answer["changes"][0]["new"], "99");
    // Without --orders the program compares 21 orders of its own.
    EXPECT_EQ(answer["orders"]["compared"], 21);
    ASSERT_EQ(answer["orders"]["changed"].size(), 1u);
    const auto &order = answer["orders"]["changed"][0];
    EXPECT_EQ(order["old"], "10202.00");
    EXPECT_EQ(order["new"], "13202.00");
    // The price rises by 3000 on 10202, which is 29.406 percent, rounded to two places. The
    // percentage is a JSON number, while the prices are strings that keep their two decimals.
    EXPECT_EQ(order["percent"], 29.41);
    EXPECT_EQ(order["oldProblem"], nullptr);

    // Orders of one's own: the lacquered one changes, the tinned one does not.
    const std::string orders = path("zakazky.json");
    // The file starts with a UTF-8 byte order mark, has an empty line between the orders and ends
    // with CR LF. None of this may disturb the reading or count as an order: two are compared.
    writeFile(orders,
        "\xEF\xBB\xBF{\"X\": 10, \"Y\": 5, \"Pocet\": 60, \"TypVrtani\": \"RucneVrtana\"}\n\n"
        "{\"X\": 10, \"Y\": 8, \"PovrchovaUprava\": \"Cinovani\"}\r\n");
    outcome = run({"diff", "--orders", orders, "--json", same, changed});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    const auto own = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(own["orders"]["compared"], 2);
    ASSERT_EQ(own["orders"]["changed"].size(), 1u);
    EXPECT_EQ(own["orders"]["changed"][0]["number"], 1);

    // Trouble is 2: a missing list, an order line neither list reads, a bad command line.
    const struct
    {
        std::vector<std::string> arguments;
        std::string error;
    } troubles[] = {
        {{"diff", same, path("chybi.DAT")},
            "tessaroquint-cenik: " + path("chybi.DAT") + ": soubor neexistuje\n"},
        {{"diff", "--orders", path("chybi.json"), same, changed},
            "tessaroquint-cenik: " + path("chybi.json")
                + ": soubor nelze otevřít: soubor neexistuje\n"},
        {{"diff", "--orders", path("spatne.json"), same, changed},
            "tessaroquint-cenik: " + path("spatne.json")
                + ": řádek 2: řádek není objekt JSON (u bajtu 2)\n"},
        {{"diff", same}, "příkaz diff očekává dva datové soubory"},
        {{"diff", same, changed, same}, "příkaz diff očekává dva datové soubory"},
        {{"diff", "--orders", same, changed}, "příkaz diff očekává dva datové soubory"},
        {{"diff", "--orders"}, "volba --orders očekává jeden soubor zakázek"},
        {{"diff", "-x", same, changed}, "nečekaný argument \"-x\""},
    };
    writeFile(path("spatne.json"), "{\"X\": 1}\nnope\n");
    // With "--orders" before two files the first is taken as the orders file, which leaves one
    // list where two are needed. The message is searched for within standard error, as wrong usage
    // prints more than the message.
    for (const auto &c : troubles) {
        SCOPED_TRACE(c.error);
        outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
}
