/*
 * Starts programs with fork and exec, in two ways. runProgram() gives the child scratch files for
 * its streams, waits for it to end and only then reads what it wrote. RunningProgram keeps pipes
 * to the child's input and output, with m_pending holding output that was read but not yet handed
 * out, and sends standard error to a scratch file. In both, a program that cannot be executed
 * shows up as exit code 127, not as an exception.
 */
#include "tests/support/program_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Call it straight after the failed call, since errno may change with the next one.
[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The child's descriptor shares its file position with this one, so after a run the position is at
// the end of the output. Without the rewind nothing would be read.
std::string readAll(std::FILE *file)
{
    std::string bytes;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

std::FILE *scratchFile()
{
    std::FILE *file = std::tmpfile();
    if (!file)
        fail("tmpfile");
    return file;
}

// The list only points into `programName` and `arguments`, so both must outlive the exec call.
// That is why the caller supplies the string for the name. The closing null pointer is what ends
// the list for execvp.
std::vector<char *> argv(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, std::string &programName)
{
    programName = program.string();
    std::vector<char *> list{programName.data()};
    for (const std::string &argument : arguments)
        list.push_back(const_cast<char *>(argument.c_str()));
    list.push_back(nullptr);
    return list;
}

// In the child: standard stream `target` becomes `fd`, or is closed for -1.
void redirect(int fd, int target)
{
    if (fd < 0)
        ::close(target);
    else if (fd != target)
        ::dup2(fd, target);
}

// Exactly one field is set for an ended child: a normal exit leaves `signal` at 0, and a signal
// leaves `exitCode` at -1.
void status(ProgramRun &run, int raw)
{
    if (WIFEXITED(raw)) {
        run.exitCode = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        run.signal = WTERMSIG(raw);
    }
}

} // namespace

ProgramRun runProgram(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, const RunOptions &options)
{
    std::FILE *in = nullptr;
    int inFd;
    if (options.inputFile) {
        inFd = ::open(options.inputFile->c_str(), O_RDONLY);
        if (inFd < 0)
            fail("open " + options.inputFile->string());
    } else {
        in = scratchFile();
        std::fwrite(options.input.data(), 1, options.input.size(), in);
        // The child reads the descriptor, not this stream's buffer, so the bytes must reach the
        // file first. The rewind then puts the shared position back at the start.
        std::fflush(in);
        std::rewind(in);
        inFd = ::fileno(in);
    }
    std::FILE *out = scratchFile();
    std::FILE *err = scratchFile();
    int outFd = ::fileno(out);
    int pipeEnds[2] = {-1, -1};
    switch (options.output) {
    case RunOptions::Output::Captured:
        break;
    case RunOptions::Output::File:
        outFd = ::open(options.outputFile.c_str(), O_WRONLY);
        if (outFd < 0)
            fail("open " + options.outputFile.string());
        break;
    case RunOptions::Output::Closed:
        outFd = -1;
        break;
    case RunOptions::Output::GonePipe:
        // The reading end is closed before the fork, so no process holds it and the child's first
        // write already meets a gone reader.
        if (::pipe(pipeEnds) != 0)
            fail("pipe");
        ::close(pipeEnds[0]);
        outFd = pipeEnds[1];
        break;
    }

    // Built before the fork, so the child has nothing to allocate between fork and exec.
    std::string programName;
    std::vector<char *> list = argv(program, arguments, programName);
    const pid_t child = ::fork();
    if (child < 0)
        fail("fork");
    if (child == 0) {
        redirect(inFd, 0);
        redirect(outFd, 1);
        redirect(::fileno(err), 2);
        ::signal(SIGPIPE, options.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
            ::_exit(127);
        ::execvp(list[0], list.data());
        ::_exit(127);
    }
    int raw = 0;
    rusage usage{};
    // Waiting before reading cannot block on a full pipe, because the captured output goes to
    // files. A wait interrupted by a signal is taken up again.
    while (::wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) { }

    ProgramRun run;
    status(run, raw);
    run.peakMemoryKb = usage.ru_maxrss;
    run.out = readAll(out);
    run.err = readAll(err);
    if (in)
        std::fclose(in);
    else
        ::close(inFd);
    // In these two cases `outFd` was opened here. When captured it belongs to `out`, whose fclose
    // closes it, and for a closed output it is -1.
    if (options.output == RunOptions::Output::File
        || options.output == RunOptions::Output::GonePipe)
        ::close(outFd);
    std::fclose(out);
    std::fclose(err);
    return run;
}

RunningProgram::RunningProgram(
    const std::filesystem::path &program, const std::vector<std::string> &arguments)
{
    int toProgram[2];
    int fromProgram[2];
    // Close-on-exec keeps the original pipe ends out of the program; the copies dup2 makes as
    // streams 0 and 1 do not carry the flag. Otherwise the child would hold the writing end of its
    // own input and never see that input end.
    if (::pipe2(toProgram, O_CLOEXEC) != 0 || ::pipe2(fromProgram, O_CLOEXEC) != 0)
        fail("pipe");
    // A program that has ended must fail the test's next write, not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    m_errors = scratchFile();
    std::string programName;
    std::vector<char *> list = argv(program, arguments, programName);
    m_pid = ::fork();
    if (m_pid < 0)
        fail("fork");
    if (m_pid == 0) {
        ::dup2(toProgram[0], 0);
        ::dup2(fromProgram[1], 1);
        ::dup2(::fileno(m_errors), 2);
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(list[0], list.data());
        ::_exit(127);
    }
    ::close(toProgram[0]);
    ::close(fromProgram[1]);
    m_input = toProgram[1];
    m_output = fromProgram[0];
}

RunningProgram::~RunningProgram()
{
    // After finish() m_pid is -1, so only a program still running is killed. The finish() here
    // reaps it and closes the pipes.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        finish();
    }
    if (m_errors)
        std::fclose(m_errors);
}

// A pipe may take only part of the text, so the loop goes on from the first byte not yet written.
bool RunningProgram::write(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_input, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One read can bring several lines or part of one. With "ab\ncd" pending, this returns "ab" and
// leaves "cd" for the next call. An unfinished last line is not returned here; finish() hands it
// over in `out`.
std::optional<std::string> RunningProgram::readLine(int seconds)
{
    for (;;) {
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        pollfd ready{m_output, POLLIN, 0};
        if (::poll(&ready, 1, seconds * 1000) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t n = ::read(m_output, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

void RunningProgram::sendSignal(int signal)
{
    ::kill(m_pid, signal);
}

// Closing the input comes first, since a program that reads to the end of its input ends only
// then. `out` holds just what readLine() did not hand out. The error file stays open for the
// destructor to close.
ProgramRun RunningProgram::finish()
{
    ProgramRun run;
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
    if (m_pid > 0) {
        int raw = 0;
        rusage usage{};
        while (::wait4(m_pid, &raw, 0, &usage) < 0 && errno == EINTR) { }
        m_pid = -1;
        status(run, raw);
        run.peakMemoryKb = usage.ru_maxrss;
    }
    if (m_output >= 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_output, buffer, sizeof buffer)) > 0;)
            m_pending.append(buffer, static_cast<std::size_t>(n));
        ::close(m_output);
        m_output = -1;
    }
    run.out = std::move(m_pending);
    // A moved-from string has no specified content, so it is emptied explicitly.
    m_pending.clear();
    run.err = readAll(m_errors);
    return run;
}

std::vector<FailingOutput> FailingOutputs()
{
    std::vector<FailingOutput> outputs;
    // The entry carries no path, so the test itself must set `outputFile` to /dev/full for this
    // case.
    if (std::filesystem::exists("/dev/full"))
        outputs.push_back({"full disk", RunOptions::Output::File, "na disku není místo"});
    outputs.push_back({"closed output", RunOptions::Output::Closed, "neplatný popisovač souboru"});
    outputs.push_back({"reader gone, SIGPIPE ignored", RunOptions::Output::GonePipe,
        "čtenář výstupu už skončil"});
    return outputs;
}
