#include "program_info.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every program answers --help, -h and --version alike and refuses an option it does not know
// the same way, whether it is a command-line tool or opens windows.
TEST(StandardOptions, EveryProgramAnswersThemAlike)
{
    std::vector<std::string> programs = {"tessaroquint-quote", "tessaroquint-cenik"};
#ifdef TESSAROQUINT_GUI_PROGRAMS
    programs.insert(programs.end(), {"tessaroquint", "tessaroquint-konfigurace"});
    // The windows' programs refuse an option once Qt has taken its own, which needs a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    for (const std::string &name : programs) {
        SCOPED_TRACE(name);
        const std::string program = BuildProgram(name);
        const ProgramRun help = runProgram(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("Použití:", 0), 0u) << help.out;

        const ProgramRun shortHelp = runProgram(program, {"-h"});
        EXPECT_EQ(shortHelp.exitCode, 0);
        EXPECT_EQ(shortHelp.out, help.out);

        const ProgramRun version = runProgram(program, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, name + " " + TessaroquintVersion + "\n");
        EXPECT_EQ(version.err, "");

        // Qt may warn about its environment first; the program's own words end the output.
        const ProgramRun unknown = runProgram(program, {"--bogus"});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_EQ(unknown.out, "");
        const std::string refusal = name + ": neznámá volba --bogus\n\n" + help.out;
        EXPECT_TRUE(unknown.err.ends_with(refusal)) << unknown.err;
    }
}

} // namespace
