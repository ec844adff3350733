/*
 * Carries text between the tools and the system: arguments come in as UTF-8, and output leaves
 * through a file descriptor or, for a Windows console, as UTF-16. DescriptorOutput is a stream
 * over DescriptorBuffer, whose drain() hands full or flushed data to WriteAll or to the console.
 * Utf8ToUtf16 keeps the start of a character cut between two pieces until the next piece arrives.
 * Errors travel as errno values, 0 for success, which ErrorText turns into Czech.
 */
#include "tools/common/tool_output.h"

#include "data/cp1250.h"
#include "data/error_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <optional>
#include <unistd.h>
#ifdef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <winerror.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

// Call it before the first input or output. In text mode the Windows runtime would write each "\n"
// as "\r\n" and take 0x1A in the input for its end; elsewhere there is nothing to switch.
void UseBinaryStandardStreams()
{
#ifdef _WIN32
    for (const int fd : {0, 1, 2})
        ::_setmode(fd, _O_BINARY);
    // Never deleted: the standard streams are flushed after every static object is gone.
    if (IsConsole(2))
        std::cerr.rdbuf(new DescriptorBuffer(2));
#endif
}

bool IsConsole(int fd)
{
#ifdef _WIN32
    // GetConsoleMode succeeds only for a console, so a file or a pipe gives false, and so does a
    // descriptor that is not open.
    const intptr_t handle = ::_get_osfhandle(fd);
    DWORD mode = 0;
    return handle != -1 && ::GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode);
#else
    (void)fd;
    return false;
#endif
}

namespace {

// Whether `rest`, too short for the character its first byte starts, may yet become it.
bool startsCutCharacter(std::string_view rest)
{
    // The rest must not be empty. A byte that cannot start a character gets length 0 and so fails
    // the size test below. E2 82 is a possible beginning of a three-byte character, while E2 41 is
    // not.
    const auto lead = static_cast<unsigned char>(rest[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                      ? 3
        : lead >= 0xF0 && lead <= 0xF4                      ? 4
                                                            : 0;
    if (rest.size() >= length)
        return false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

#ifdef _WIN32
// The console's own call takes characters, whatever its code page.
int writeConsole(int fd, const std::u16string &text)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    std::size_t done = 0;
    while (done < text.size()) {
        // Pieces a console takes at once, never cutting a surrogate pair.
        std::size_t count = std::min<std::size_t>(text.size() - done, 8192);
        // A high surrogate at the end of a piece is left for the next one: if unit 8192 is 0xD83D,
        // only 8191 go out. With count > 1 a piece never shrinks to nothing.
        if (count > 1 && done + count < text.size() && text[done + count - 1] >= 0xD800
            && text[done + count - 1] <= 0xDBFF)
            --count;
        DWORD written = 0;
        // Success with nothing written also counts as an error, otherwise the loop would never
        // end.
        if (!::WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.data() + done),
                static_cast<DWORD>(count), &written, nullptr)
            || written == 0)
            return EIO;
        done += written;
    }
    return 0;
}
#endif

} // namespace

std::u16string Utf8ToUtf16::convert(std::string_view bytes)
{
    // Bytes kept from the last call go in front. If E2 82 came then and AC comes now, the first
    // call returned nothing for them and this one returns U+20AC.
    std::string text = std::move(m_pending);
    m_pending.clear();
    text.append(bytes);
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::optional<char32_t> cp = DecodeUtf8(text, pos);
        if (cp && *cp >= 0x10000) {
            // For U+1F600 the remainder is 0xF600; its upper part 0x3D gives 0xD83D and its lower
            // ten bits 0x200 give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
        } else if (cp) {
            out += static_cast<char16_t>(*cp);
        } else if (startsCutCharacter(std::string_view(text).substr(pos))) {
            m_pending = text.substr(pos);
            break;
        } else {
            // One replacement for one bad byte, then decoding resumes at the next. This counts on
            // DecodeUtf8 leaving pos in place when it fails.
            out += u'\uFFFD';
            ++pos;
        }
    }
    return out;
}

// Call it after the last piece: what is still waiting can no longer be completed, and each of its
// bytes becomes a replacement character.
std::u16string Utf8ToUtf16::finish()
{
    std::u16string out(m_pending.size(), u'\uFFFD');
    m_pending.clear();
    return out;
}

std::vector<std::string> ProgramArguments(int argc, char *argv[])
{
#ifdef _WIN32
    int count = 0;
    // The wide command line keeps characters that argv, converted to the process's code page, may
    // have lost.
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) {
            const int length = static_cast<int>(std::wcslen(wide[i]));
            // The first call only measures. The length is passed explicitly, so no terminating
            // zero is counted; an empty argument gives size 0 and stays an empty string.
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, wide[i], length, nullptr, 0, nullptr, nullptr);
            std::string argument(static_cast<std::size_t>(size), '\0');
            ::WideCharToMultiByte(
                CP_UTF8, 0, wide[i], length, argument.data(), size, nullptr, nullptr);
            arguments.push_back(std::move(argument));
        }
        ::LocalFree(wide);
        return arguments;
    }
#endif
    // The program's name is left out, and argc may be 0, when there is no name to skip.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path ArgumentPath(std::string_view argument)
{
    // A path made from char8_t text is read as UTF-8; from plain char Windows would read it in the
    // code page.
    return std::u8string(argument.begin(), argument.end());
}

// Returns 0 or the errno value. A single write may take only part of the bytes, so the loop
// continues with the rest.
int WriteAll(int fd, std::string_view bytes)
{
#ifdef _WIN32
    if (IsConsole(fd)) {
        Utf8ToUtf16 text;
        return writeConsole(fd, text.convert(bytes) + text.finish());
    }
#endif
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
#ifdef _WIN32
            // The C runtime calls a pipe whose reader has gone an invalid argument.
            if (errno == EINVAL && (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE))
                return EPIPE;
#endif
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string ErrorText(int error)
{
    return CzechErrorText(std::error_code(error, std::generic_category()));
}

std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char escape[8];
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(text, pos);
        if (!cp) {
            std::snprintf(
                escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[pos++]));
            out += escape;
        } else if (*cp == '\n') {
            out += "\\n";
        } else if (*cp == '\r') {
            out += "\\r";
        } else if (*cp == '\t') {
            out += "\\t";
        } else if (*cp < 0x20 || *cp == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(*cp));
            out += escape;
        } else if (*cp >= 0x80 && *cp < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(*cp));
            out += escape;
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

DescriptorBuffer::DescriptorBuffer(int fd) : m_fd(fd), m_console(IsConsole(fd))
{
    setp(m_data, m_data + sizeof m_data);
}

// The first error is kept and nothing more is written after it. The buffer is emptied even then,
// so later output is dropped and cannot run past the array.
bool DescriptorBuffer::drain()
{
    const std::string_view bytes(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (m_error == 0) {
#ifdef _WIN32
        if (m_console)
            m_error = writeConsole(m_fd, m_text.convert(bytes));
        else
#endif
            m_error = WriteAll(m_fd, bytes);
    }
    setp(m_data, m_data + sizeof m_data);
    return m_error == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    // Draining first frees the whole array, so there is room for c below. The end-of-file value
    // carries no character and only flushes.
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync()
{
    return drain() ? 0 : -1;
}

DescriptorOutput::DescriptorOutput(int fd) : std::ostream(nullptr), m_buffer(fd)
{
    // The base class is built before m_buffer exists, so it starts without a buffer; setting it
    // here also clears the error state that this caused.
    rdbuf(&m_buffer);
}

DescriptorOutput::~DescriptorOutput()
{
    // The result is not passed on, so a caller who needs to know whether everything was written
    // must flush and check the stream before this point.
    m_buffer.pubsync();
}
