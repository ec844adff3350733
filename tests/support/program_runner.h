#pragma once

// Runs a program under test as a child process with its arguments handed over as they are (no
// shell, so nothing needs quoting), its output captured, and its standard streams set up as a
// test needs them: a full disk, a closed output, a reader that has gone. POSIX only, as are the
// stream and signal behaviours these tests check.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun
{
    int exitCode = -1; // -1 when a signal ended the program
    int signal = 0; // the signal that ended it, else 0
    std::string out;
    std::string err;
    // The largest resident set of the child, from its start as a copy of the test process, so
    // compare two runs rather than read one alone.
    long peakMemoryKb = 0;
};

struct RunOptions
{
    enum class Output {
        Captured, // into ProgramRun::out
        File, // into outputFile, for example /dev/full
        Closed, // no standard output at all
        GonePipe, // a pipe whose reader has already gone
    };

    std::string input; // standard input, unless inputFile is set
    std::optional<std::filesystem::path> inputFile; // read from here instead (may be a folder)
    Output output = Output::Captured;
    std::filesystem::path outputFile;
    bool ignoreSigpipe = false; // as services run; writes to a gone reader then fail instead
    std::filesystem::path workingDirectory; // the test's own when empty
};

// A program named without a folder is looked up on PATH.
ProgramRun runProgram(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, const RunOptions &options = {});

// A program talked to line by line through pipes, for what must happen between two lines. The
// test process ignores SIGPIPE from then on, so that writing to a program that has ended fails
// instead of ending the test.
class RunningProgram
{
public:
    RunningProgram(const std::filesystem::path &program, const std::vector<std::string> &arguments);
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Writes to the program's standard input; false when it cannot.
    bool write(const std::string &text);
    // The next line of its standard output, without the line break; nullopt when none comes
    // within `seconds` or the output ends.
    std::optional<std::string> readLine(int seconds = 10);
    void sendSignal(int signal);
    // Closes its standard input and waits for it to end; its standard error so far in `err`.
    ProgramRun finish();

private:
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::FILE *m_errors = nullptr;
    std::string m_pending;
};
