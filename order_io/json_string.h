#pragma once

#include <string>
#include <string_view>

// `text` as a JSON string: quoted, with quotes, backslashes and control characters escaped, DEL
// included, as every answer and saved order has always written it.
std::string JsonString(std::string_view text);
