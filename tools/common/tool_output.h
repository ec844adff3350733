#pragma once

// What both command-line programs need at their edges: writes that report their failure, and
// messages that cannot steer the terminal. A program stops at its first failed write and says
// why, since whatever it writes after a lost line would look complete but is not.

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Standard input, output and error as bytes on every platform. Windows opens them in text mode,
// which writes CR LF for each LF and ends input at a Ctrl+Z byte; call first thing in main. There
// std::cout and std::cerr that are a console also go to it as text (see WriteAll).
void UseBinaryStandardStreams();

// Whether the file descriptor is a console window, which shows text in its own code page (852 in
// a Czech one) rather than as UTF-8; always false outside Windows.
bool IsConsole(int fd);

// UTF-8 given in pieces that may cut a character, as the UTF-16 a console is written in.
class Utf8ToUtf16
{
public:
    // The characters `bytes` completes; the start of one cut off at the end waits for the next
    // call. A byte that starts no well-formed character becomes U+FFFD.
    std::u16string convert(std::string_view bytes);
    // What still waits, each byte as U+FFFD.
    std::u16string finish();

private:
    std::string m_pending;
};

// The program's arguments after its name, in UTF-8. On Windows they come from the UTF-16 command
// line, since argv holds them in the ANSI code page, which has no letters beyond its own (a name
// with ř would open, or overwrite, another file); elsewhere as given.
std::vector<std::string> ProgramArguments(int argc, char *argv[]);

// The file an argument names: the argument is UTF-8 on every platform.
std::filesystem::path ArgumentPath(std::string_view argument);

// Writes all of `bytes` to the file descriptor, resuming after signals; 0 on success, else the
// errno of the failed write (EPIPE for a reader that has gone while SIGPIPE is ignored). UTF-8 for
// a console goes to it as characters; pipes and files get the bytes.
int WriteAll(int fd, std::string_view bytes);

// The description of an errno value, in Czech.
std::string ErrorText(int error);

// A copy for a message: control characters, C1 controls included, and bytes that are not UTF-8
// are shown as escapes (\n, \t, \x1b, \u009b, \xff); everything else, Czech letters too, stays.
std::string EscapeControls(std::string_view text);

// The buffer of an output stream on a file descriptor: keeps the errno of its first failed write
// and writes nothing more; a console gets whole characters however the writes cut them.
class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer(int fd);
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    int m_fd;
    bool m_console;
    Utf8ToUtf16 m_text; // for a console
    int m_error = 0;
    char m_data[65536];
};

// An output stream on a file descriptor that keeps the errno of its first failed write; the
// stream fails from then on and writes nothing more.
class DescriptorOutput : public std::ostream
{
public:
    explicit DescriptorOutput(int fd);
    ~DescriptorOutput() override;
    int error() const { return m_buffer.error(); }

private:
    DescriptorBuffer m_buffer;
};
