#pragma once

// The one conversion pair between the data set's Windows-1250 bytes and UTF-8. Bytes that
// Windows-1250 leaves undefined map to the C1 code point of the same value, so every byte string
// survives a round trip.

#include <optional>
#include <string>
#include <string_view>

std::string Cp1250ToUtf8(std::string_view bytes);
// nullopt when the text is not valid UTF-8 or holds a character Windows-1250 cannot hold.
std::optional<std::string> Utf8ToCp1250(std::string_view utf8);

// The code point of the UTF-8 sequence at `pos`, which then moves past it; nullopt, with `pos`
// unchanged, when no well-formed sequence starts there (overlong forms and surrogates are not).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t &pos);
