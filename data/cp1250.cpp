/*
 * Converts text between Windows-1250 bytes and UTF-8, using one table for both directions. Bytes
 * below 0x80 are the same on either side; the rest go through HighHalf, by index when encoding to
 * UTF-8 and by search when coming back. The way back decodes one code point at a time and gives up
 * on the whole text at the first one that is malformed or has no byte, so a caller never gets a
 * partial result.
 */
#include "data/cp1250.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Code points of bytes 0x80 to 0xFF. The five bytes Windows-1250 leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) stand for the C1 control of the same value, so no byte is ever lost.
constexpr std::array<char32_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+010D becomes C4 8D: 0x10D >> 6 is 4, and the low six bits are 0x0D.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point of the table lies below U+10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        // For U+20AC the three bytes are E2 82 AC.
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<char> byteFor(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<char>(cp);
    const auto *found = std::find(HighHalf.begin(), HighHalf.end(), cp);
    if (found == HighHalf.end())
        return std::nullopt;
    // The index in the table is the byte less 0x80: U+010D stands at index 0x68, which gives byte
    // 0xE8.
    return static_cast<char>(0x80 + (found - HighHalf.begin()));
}

} // namespace

std::string Cp1250ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a lower bound, as a byte from 0x80 up grows to two or three.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed; without the cast, byte 0xE8 could turn negative and index
        // outside the table.
        const auto byte = static_cast<std::uint8_t>(c);
        appendUtf8(out, byte < 0x80 ? char32_t{byte} : HighHalf[byte - 0x80]);
    }
    return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8)
{
    std::string out;
    // Enough for the whole result, since each sequence shrinks to a single byte.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Success moves pos forward, which is what ends the loop.
        const auto cp = DecodeUtf8(utf8, pos);
        if (!cp)
            return std::nullopt;
        const auto byte = byteFor(*cp);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t &pos)
{
    // Reads without a bounds check, so pos must be below text.size(); the loop in Utf8ToCp1250
    // sees to that.
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        // The smallest value that needs this length. C0 AF decodes to 0x2F, which is below 0x80,
        // so the check at the end refuses it.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up.
        return std::nullopt;
    }
    // Catches a sequence cut off by the end of the text before the loop reads past it.
    if (text.size() - pos < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: C4 8D starts as 4 and becomes 4 * 64 + 0x0D =
        // 0x10D.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Nothing overlong, nothing above U+10FFFF, no surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return cp;
}
