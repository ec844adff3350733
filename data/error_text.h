#pragma once

// The system's error descriptions in Czech, for the command-line tools, whose every message is
// Czech: the C library speaks the user's locale at best, and English where it has no Czech.

#include <string>
#include <system_error>

// "soubor neexistuje" and the like, lower case, no full stop; an error without a Czech text of its
// own gives "chyba systému N" with the system's description.
std::string CzechErrorText(const std::error_code &error);
