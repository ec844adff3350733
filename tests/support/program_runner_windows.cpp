/*
 * Starts programs with CreateProcess, passing each child its standard streams as inheritable
 * handles. runProgram() uses scratch files, waits for the end and then reads them back.
 * RunningProgram talks through two pipes, keeps unread output in m_pending and sends standard
 * error to a scratch file. Both go through start(), which builds the command line and launches,
 * and collect(), which waits, fills in the result and closes the process handle. A program that
 * cannot be started throws here.
 */
#include "tests/support/program_runner.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// Reads the thread's last error, so call it before anything else can replace that value.
[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what + ": Windows error " + std::to_string(::GetLastError()));
}

// Converts in two passes: the first call only measures, the second fills the string. The length is
// passed explicitly, so no terminating zero is counted. Empty text returns early because the
// conversion call rejects a length of zero.
std::wstring wide(const std::string &text)
{
    if (text.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// One argument as the C runtime's command line parser reads it back unchanged.
std::wstring quoted(const std::wstring &argument)
{
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    // Backslashes are special to the parser only in front of a quote, so each run of them is
    // counted before the character after it decides how many to write.
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        // The closing quote follows this run, so it is doubled: a folder argument with a space and
        // one final backslash ends in two backslashes and the quote. Undoubled, the backslash
        // would escape the closing quote.
        if (it == argument.end()) {
            result.append(backslashes * 2, L'\\');
            break;
        }
        // Before a quote inside the argument, n backslashes become 2n + 1: the pairs stand for
        // themselves and the odd one escapes the quote. One backslash and a quote thus become
        // three backslashes and a quote. Before other characters the run stays as it is.
        if (*it == L'"')
            result.append(backslashes * 2 + 1, L'\\');
        else
            result.append(backslashes, L'\\');
        result.push_back(*it);
    }
    result.push_back(L'"');
    return result;
}

std::wstring commandLine(
    const std::filesystem::path &program, const std::vector<std::string> &arguments)
{
    // The program comes first because start() passes no application name, so Windows takes it from
    // this line. Quoting keeps a path with spaces in one piece.
    std::wstring line = quoted(program.wstring());
    for (const std::string &argument : arguments)
        line += L" " + quoted(wide(argument));
    return line;
}

SECURITY_ATTRIBUTES inheritable()
{
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// A scratch file the child inherits; it goes when the last handle to it is closed.
HANDLE scratchFile()
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // With 0 as its number, GetTempFileName picks an unused name and creates the file, which
    // reserves the name until CreateFile opens it again.
    if (!::GetTempPathW(MAX_PATH + 1, folder) || !::GetTempFileNameW(folder, L"tq", 0, name))
        fail("GetTempFileName");
    SECURITY_ATTRIBUTES attributes = inheritable();
    const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &attributes, CREATE_ALWAYS,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("CreateFile");
    return file;
}

// The child's inherited handle shares the file position, so it must go back to the start before
// reading.
std::string readAll(HANDLE file)
{
    std::string bytes;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD count = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0)
        bytes.append(buffer, count);
    return bytes;
}

// Leaves the position at the start, from where the child will read. Empty input skips the write
// and gives the child a file that ends at once.
void writeAll(HANDLE file, const std::string &bytes)
{
    DWORD count = 0;
    if (!bytes.empty()
        && !::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr))
        fail("WriteFile");
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
}

// Starts the program with the three handles as its standard streams (nullptr for none).
PROCESS_INFORMATION start(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, HANDLE in, HANDLE out, HANDLE err,
    const std::filesystem::path &workingDirectory)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // Not const, since CreateProcessW may write into the buffer it is given.
    std::wstring line = commandLine(program, arguments);
    const std::wstring folder = workingDirectory.wstring();
    PROCESS_INFORMATION process{};
    // Wine now and then fails a start with its own internal error, more often on a busy machine;
    // the program has not run then, so starting it again is safe. Every other failure is final.
    constexpr int attempts = 5;
    // The pauses grow by 200 ms from 200 to 800, two seconds in all before the fifth and last
    // attempt.
    for (int attempt = 1;; ++attempt) {
        // Without an application name, a bare program name is looked up on PATH.
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                folder.empty() ? nullptr : folder.c_str(), &startup, &process))
            break;
        if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == attempts)
            fail("CreateProcess " + program.string());
        std::fprintf(stderr,
            "CreateProcess %s: Windows error %d (internal error), starting it again (%d of %d)\n",
            program.string().c_str(), static_cast<int>(ERROR_INTERNAL_ERROR), attempt + 1,
            attempts);
        ::Sleep(static_cast<DWORD>(200 * attempt));
    }
    ::CloseHandle(process.hThread);
    // The thread handle in the result is already closed; the caller owns only the process handle
    // and passes it on to collect().
    return process;
}

// Waits without a time limit and closes `process`, so the caller must not use the handle
// afterwards.
void collect(ProgramRun &run, HANDLE process)
{
    ::WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    // A crash arrives as an exit code too: an access violation, 0xC0000005, becomes -1073741819,
    // while `signal` stays 0.
    run.exitCode = static_cast<int>(code);
    // Wine cannot always tell it once the program has ended: it then says 0 or fails.
    PROCESS_MEMORY_COUNTERS memory{};
    run.peakMemoryKb =
        ::GetProcessMemoryInfo(process, &memory, sizeof memory) && memory.PeakWorkingSetSize > 0
        ? static_cast<long>(memory.PeakWorkingSetSize / 1024)
        : -1;
    ::CloseHandle(process);
}

} // namespace

ProgramRun runProgram(const std::filesystem::path &program,
    const std::vector<std::string> &arguments, const RunOptions &options)
{
    SECURITY_ATTRIBUTES attributes = inheritable();
    HANDLE in;
    if (options.inputFile) {
        // Backup semantics opens a folder too, so that the program meets a folder as its input.
        in = ::CreateFileW(options.inputFile->c_str(), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (in == INVALID_HANDLE_VALUE)
            fail("open " + options.inputFile->string());
    } else {
        in = scratchFile();
        writeAll(in, options.input);
    }
    // Made even when the output goes elsewhere; `out` of the result is then read from an untouched
    // file and is empty.
    const HANDLE captured = scratchFile();
    const HANDLE err = scratchFile();
    HANDLE out = captured;
    HANDLE pipeWriter = nullptr;
    switch (options.output) {
    case RunOptions::Output::Captured:
        break;
    case RunOptions::Output::File:
        out = ::CreateFileW(options.outputFile.c_str(), GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, OPEN_EXISTING, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            fail("open " + options.outputFile.string());
        break;
    case RunOptions::Output::Closed:
        out = nullptr;
        break;
    case RunOptions::Output::GonePipe: {
        HANDLE reader = nullptr;
        // The reader is closed before the program starts, so the child cannot inherit it and keep
        // the pipe alive.
        if (!::CreatePipe(&reader, &pipeWriter, &attributes, 0))
            fail("CreatePipe");
        ::CloseHandle(reader);
        out = pipeWriter;
        break;
    }
    }

    const PROCESS_INFORMATION process =
        start(program, arguments, in, out, err, options.workingDirectory);
    ProgramRun run;
    collect(run, process.hProcess);
    run.out = readAll(captured);
    run.err = readAll(err);
    ::CloseHandle(in);
    // When captured, `out` is the same handle as `captured` and must not be closed twice.
    if (options.output == RunOptions::Output::File)
        ::CloseHandle(out);
    if (pipeWriter)
        ::CloseHandle(pipeWriter);
    ::CloseHandle(captured);
    ::CloseHandle(err);
    return run;
}

RunningProgram::RunningProgram(
    const std::filesystem::path &program, const std::vector<std::string> &arguments)
{
    SECURITY_ATTRIBUTES attributes = inheritable();
    HANDLE childInput = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE childOutput = nullptr;
    if (!::CreatePipe(&childInput, &input, &attributes, 0)
        || !::CreatePipe(&output, &childOutput, &attributes, 0))
        fail("CreatePipe");
    // The test's own ends stay in the test.
    ::SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    m_errors = scratchFile();
    // The test closes its copies of the child's ends right after the start. While it held the
    // writing end of the output, a read would never report that the program had ended.
    const PROCESS_INFORMATION process =
        start(program, arguments, childInput, childOutput, m_errors, {});
    ::CloseHandle(childInput);
    ::CloseHandle(childOutput);
    m_process = process.hProcess;
    m_input = input;
    m_output = output;
}

RunningProgram::~RunningProgram()
{
    // finish() clears m_process, so only a program still running is terminated. The error file is
    // closed last because finish() reads it.
    if (m_process) {
        ::TerminateProcess(m_process, 1);
        finish();
    }
    if (m_errors)
        ::CloseHandle(m_errors);
}

bool RunningProgram::write(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD count = 0;
        if (!::WriteFile(m_input, text.data() + done, static_cast<DWORD>(text.size() - done),
                &count, nullptr)
            || count == 0)
            return false;
        // A write may take fewer bytes than offered, so the next one starts after those accepted.
        done += count;
    }
    return true;
}

std::optional<std::string> RunningProgram::readLine(int seconds)
{
    // Anonymous pipes cannot wait with a time limit; look at what is there until the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        DWORD available = 0;
        // Fails once the program has closed its end and the pipe is drained, which ends the
        // output.
        if (!::PeekNamedPipe(m_output, nullptr, 0, nullptr, &available, nullptr))
            return std::nullopt;
        if (available == 0) {
            // Checked only when nothing is waiting, so output that has already arrived is still
            // read after the deadline.
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            ::Sleep(5);
            continue;
        }
        char buffer[4096];
        DWORD count = 0;
        // Asks for no more than the peek found, so this read does not block.
        if (!::ReadFile(
                m_output, buffer, std::min<DWORD>(available, sizeof buffer), &count, nullptr)
            || count == 0)
            return std::nullopt;
        m_pending.append(buffer, count);
    }
}

// The input is closed first so that a program reading to its end can finish. Then the process is
// collected and the rest of the output is read. `out` lacks the lines readLine() already returned,
// and m_errors stays open for the destructor.
ProgramRun RunningProgram::finish()
{
    ProgramRun run;
    if (m_input) {
        ::CloseHandle(m_input);
        m_input = nullptr;
    }
    if (m_process) {
        collect(run, m_process);
        m_process = nullptr;
    }
    if (m_output) {
        char buffer[4096];
        DWORD count = 0;
        // The read fails when the pipe is empty and its last writer is gone, and that ends the
        // loop.
        while (::ReadFile(m_output, buffer, sizeof buffer, &count, nullptr) && count > 0)
            m_pending.append(buffer, count);
        ::CloseHandle(m_output);
        m_output = nullptr;
    }
    run.out = std::move(m_pending);
    m_pending.clear();
    run.err = readAll(m_errors);
    return run;
}

// Neither entry needs `outputFile`, so setting `output` in the options is enough.
std::vector<FailingOutput> FailingOutputs()
{
    // Windows has no device that is always full.
    return {
        {"closed output", RunOptions::Output::Closed, "neplatný popisovač souboru"},
        {"reader gone", RunOptions::Output::GonePipe, "čtenář výstupu už skončil"},
    };
}
