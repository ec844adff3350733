#pragma once

#include <string>
#include <string_view>

// `text` as a JSON string: quoted, with quotes, backslashes and control characters escaped, DEL
// included, which nlohmann's dump leaves as it is.
std::string JsonString(std::string_view text);
