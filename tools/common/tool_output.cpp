#include "tools/common/tool_output.h"

#include "data/cp1250.h"
#include "data/error_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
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

void UseBinaryStandardStreams()
{
#ifdef _WIN32
    for (const int fd : {0, 1, 2})
        ::_setmode(fd, _O_BINARY);
#endif
}

std::vector<std::string> ProgramArguments(int argc, char *argv[])
{
#ifdef _WIN32
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) {
            const int length = static_cast<int>(std::wcslen(wide[i]));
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
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path ArgumentPath(std::string_view argument)
{
    return std::u8string(argument.begin(), argument.end());
}

int WriteAll(int fd, std::string_view bytes)
{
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

DescriptorOutput::DescriptorOutput(int fd) : std::ostream(nullptr), m_buffer(fd)
{
    rdbuf(&m_buffer);
}

DescriptorOutput::~DescriptorOutput()
{
    m_buffer.pubsync();
}

bool DescriptorOutput::Buffer::drain()
{
    if (error == 0)
        error = WriteAll(fd, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(data, data + sizeof data);
    return error == 0;
}

DescriptorOutput::Buffer::int_type DescriptorOutput::Buffer::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorOutput::Buffer::sync()
{
    return drain() ? 0 : -1;
}
