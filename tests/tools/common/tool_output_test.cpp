#include "tools/common/tool_output.h"

#include <gtest/gtest.h>

#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

TEST(EscapeControls, ShowsWhatCouldSteerTheTerminalAndKeepsTheRest)
{
    const struct
    {
        const char *name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"Czech letters stay", "Čedič \"A\" 10,5 ✓", "Čedič \"A\" 10,5 ✓"},
        {"line breaks and tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
        {"escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 control as UTF-8",
            "\xC2\x9B"
            "31m",
            "\\u009b31m"},
        {"no-break space stays", "\xC2\xA0", "\xC2\xA0"},
        {"bytes that are not UTF-8", "\x9B\xC8\xFF", "\\x9b\\xc8\\xff"},
        {"cut sequence", "\xE2\x9C", "\\xe2\\x9c"},
        {"overlong form", "\xC0\xAF", "\\xc0\\xaf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeControls(c.text), c.shown);
    }
}

// What a console is written in: every character whole, wherever the writes cut the bytes.
TEST(Utf8ToUtf16, CharactersWholeHoweverTheBytesAreCut)
{
    const struct
    {
        const char *name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"Czech", "Použití: příliš žluťoučký kůň úpěl ďábelské ódy",
            u"Použití: příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"three bytes and four", "10 × 8 cm – ✓ 😀", u"10 × 8 cm – ✓ 😀"},
        {"bytes that are not UTF-8",
            "a\x9B\xC8\xFF"
            "b",
            u"a\uFFFD\uFFFD\uFFFDb"},
        {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"cut at the end", "ž\xE2\x9C", u"ž\uFFFD\uFFFD"},
        {"lead byte before a whole character", "\xC5ž", u"\uFFFDž"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // At once, and cut at every byte into two writes.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Utf8ToUtf16 converter;
            std::u16string text = converter.convert(std::string_view(c.bytes).substr(0, cut));
            text += converter.convert(std::string_view(c.bytes).substr(cut));
            text += converter.finish();
            EXPECT_EQ(text, c.text) << "cut at " << cut;
        }
    }
}

#ifdef _WIN32
HANDLE openScreen()
{
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A Czech console shows its text in code page 852; UTF-8 bytes written to it came out as
// "Pou┼żit├ş". Its screen is read back as characters, the way a person sees it; a pipe gets the
// UTF-8 bytes. Under Wine a process has a working console only on a terminal (the ctest case
// tool_output_in_a_console runs this one there); without one the case is skipped.
TEST(Console, CzechTextIsReadableInACzechConsoleAndUtf8Elsewhere)
{
    DWORD mode = 0;
    HANDLE screen = openScreen();
    bool allocated = false;
    if (screen == INVALID_HANDLE_VALUE || !::GetConsoleMode(screen, &mode)) {
        ::FreeConsole();
        allocated = ::AllocConsole();
        screen = openScreen();
    }
    const UINT codePage = ::GetConsoleOutputCP();
    if (screen == INVALID_HANDLE_VALUE || !::SetConsoleOutputCP(852))
        GTEST_SKIP() << "no working console for this process (error " << ::GetLastError() << ")";
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_BINARY | _O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(IsConsole(fd));

    const std::string message = "tessaroquint-cenik: Použití: příliš žluťoučký kůň – ✓";
    const std::wstring shown = L"tessaroquint-cenik: Použití: příliš žluťoučký kůň – ✓";
    // The line above the cursor, where a message ending in a line break stands however the
    // screen has scrolled.
    const auto lastLine = [&] {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(screen, &info);
        std::wstring line(shown.size(), L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()),
            COORD{0, static_cast<SHORT>(info.dwCursorPosition.Y - 1)}, &read);
        line.resize(read);
        return line;
    };
    EXPECT_EQ(WriteAll(fd, message + "\n"), 0);
    EXPECT_EQ(lastLine(), shown);
    // The stream's writes cut the message inside "ř" and "✓".
    {
        DescriptorOutput out(fd);
        for (std::size_t start = 0; start < message.size(); start += 3)
            out << message.substr(start, 3) << std::flush;
        out << '\n';
    }
    EXPECT_EQ(lastLine(), shown);
    ::SetConsoleOutputCP(codePage);

    // Not a console: the bytes as they are.
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    const int pipeFd = ::_open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_BINARY);
    EXPECT_FALSE(IsConsole(pipeFd));
    EXPECT_EQ(WriteAll(pipeFd, message), 0);
    ::_close(pipeFd);
    std::string piped(message.size() + 16, '\0');
    DWORD got = 0;
    ASSERT_TRUE(::ReadFile(readEnd, piped.data(), static_cast<DWORD>(piped.size()), &got, nullptr));
    piped.resize(got);
    EXPECT_EQ(piped, message);
    ::CloseHandle(readEnd);
    ::_close(fd);
    if (allocated)
        ::FreeConsole();
}
#endif

} // namespace
