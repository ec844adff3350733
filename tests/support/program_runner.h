#pragma once

// Runs a program under test as a child process with its arguments handed over as they are (no
// shell, so nothing needs quoting), its output captured, and its standard streams set up as a
// test needs them: a full disk, a closed output, a reader that has gone. One implementation for
// POSIX and one for Windows, where there are no signals.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun
{
    int exitCode = -1; // -1 when a signal ended the program
    int signal = 0; // the signal that ended it, else 0 (always on Windows)
    std::string out;
    std::string err;
    // The largest resident set of the child (on POSIX from its start as a copy of the test
    // process), so compare two runs rather than read one alone; -1 where the system cannot tell.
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
                                // (POSIX; on Windows such a write always fails)
    std::filesystem::path workingDirectory; // the test's own when empty
};

// Standard outputs that fail every write, with the system's description of the failure: a full
// disk (where /dev/full exists), no output at all, and a pipe whose reader has gone (SIGPIPE
// ignored on POSIX).
struct FailingOutput
{
    const char *name;
    RunOptions::Output output;
    const char *cause;
};
std::vector<FailingOutput> FailingOutputs();

// A program named without a folder is looked up on PATH.
ProgramRun runProgram(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, const RunOptions &options = {});

// A program talked to line by line through pipes, for what must happen between two lines. On
// POSIX the test process ignores SIGPIPE from then on, so that writing to a program that has
// ended fails instead of ending the test.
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
    // within `seconds` or the output ends. The limit only keeps a program that never answers from
    // holding the test, and covers the program's start, which under Wine on a busy machine can
    // take many seconds.
    std::optional<std::string> readLine(int seconds = 60);
#ifndef _WIN32
    void sendSignal(int signal);
    int pid() const
    {
        return m_pid;
    }
#endif
    // Closes its standard input and waits for it to end; its standard error so far in `err`.
    ProgramRun finish();

private:
#ifdef _WIN32
    void *m_process = nullptr;
    void *m_input = nullptr;
    void *m_output = nullptr;
    void *m_errors = nullptr;
#else
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::FILE *m_errors = nullptr;
#endif
    std::string m_pending;
};
