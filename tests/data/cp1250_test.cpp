/*
 * Checks the two conversions between code page 1250 and UTF-8 against each other and against the
 * platform's own converter, which is picked at compile time. Tables of known and refused strings
 * cover what a run over single bytes cannot, such as cut or overlong sequences.
 */
#include "data/cp1250.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

#ifdef _WIN32
// The system's own code page 1250 as an independent reference; nullopt where it knows no
// character (it then fails rather than guess).
std::optional<std::string> referenceToUtf8(unsigned char byte)
{
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[4] = {};
    // Windows converts by way of UTF-16, hence two calls. The input length is passed as 1 because
    // the byte has no terminator, which also lets byte 0 through as a character.
    const int length = ::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, in, 1, wide, 4);
    if (length <= 0)
        return std::nullopt;
    char out[16] = {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out, sizeof out, nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(size));
}
#else
// glibc's own converter as an independent reference; nullopt where it knows no character.
std::optional<std::string> referenceToUtf8(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    // iconv has moved outPtr past the last byte it wrote, so the range holds the exact result,
    // even a single NUL.
    return std::string(out, outPtr);
}
#endif

} // namespace

TEST(Cp1250, EveryByteRoundTripsAndDefinedBytesMatchTheReference)
{
    int compared = 0;
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = Cp1250ToUtf8(byte);
        // Checked for the undefined bytes too: they must survive the round trip although the
        // reference may not know them.
        EXPECT_EQ(Utf8ToCp1250(utf8), byte);
        if (const auto reference = referenceToUtf8(static_cast<unsigned char>(value))) {
            EXPECT_EQ(utf8, *reference);
            ++compared;
        }
    }
    // Only the five undefined bytes may lack a reference.
    EXPECT_GE(compared, 251);
}

TEST(Cp1250, KnownCharacters)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        std::string utf8;
    };
    // The last letter of the Czech word is written \x65 because a plain e after \xF8 would be read
    // as one more hex digit.
    const Case cases[] = {
        {"plain ASCII", "Cena 12,50", "Cena 12,50"},
        {"Czech word", "Hal\xE9\xF8\x65", "Haléře"},
        {"capital letters with caron", "\x8A\x8E\xC8\xD8", "ŠŽČŘ"},
        {"euro sign", "\x80", "€"},
        {"undefined byte keeps its value", "\x81", "\xC2\x81"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.bytes);
    }
}

TEST(Cp1250, RefusesWhatItCannotHold)
{
    struct Case
    {
        const char *name;
        std::string utf8;
    };
    // The first three are valid UTF-8 with no place in the code page; the others are malformed. In
    // the cut sequence the good letter in front must not come back as a partial result.
    const Case cases[] = {
        {"snowman", "☃"},
        {"n with tilde", "ñ"},
        {"emoji", "\xF0\x9F\x98\x80"},
        {"cut sequence", "a\xC3"},
        {"stray continuation byte", "\x80"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCp1250(c.utf8), std::nullopt);
    }
}
