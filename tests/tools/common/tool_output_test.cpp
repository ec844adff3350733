#include "tools/common/tool_output.h"

#include <gtest/gtest.h>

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

} // namespace
