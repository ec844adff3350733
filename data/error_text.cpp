/*
 * Turns an error code into a Czech phrase by trying a table of portable conditions, then the disk
 * quota error, and last a general text that keeps the number.
 */
#include "data/error_text.h"

#include "data/platform.h"

#include <array>
#include <cerrno>
#include <utility>

std::string CzechErrorText(const std::error_code &error)
{
    // Static, so the table is built on the first call only.
    static const std::array<std::pair<std::errc, const char *>, 21> texts = {{
        {std::errc::no_such_file_or_directory, "soubor neexistuje"},
        {std::errc::permission_denied, "chybí oprávnění"},
        {std::errc::operation_not_permitted, "operace není dovolena"},
        {std::errc::is_a_directory, "je to složka, ne soubor"},
        {std::errc::not_a_directory, "část cesty není složka"},
        {std::errc::no_space_on_device, "na disku není místo"},
        {std::errc::read_only_file_system, "systém souborů je jen pro čtení"},
        {std::errc::io_error, "chyba vstupu/výstupu"},
        {std::errc::file_too_large, "soubor je příliš velký"},
        {std::errc::filename_too_long, "název souboru je příliš dlouhý"},
        {std::errc::too_many_symbolic_link_levels, "příliš mnoho symbolických odkazů za sebou"},
        {std::errc::broken_pipe, "čtenář výstupu už skončil"},
        {std::errc::bad_file_descriptor, "neplatný popisovač souboru"},
        {std::errc::device_or_resource_busy, "zařízení nebo soubor je právě používán"},
        {std::errc::too_many_files_open, "otevřeno příliš mnoho souborů"},
        {std::errc::not_enough_memory, "nedostatek paměti"},
        {std::errc::file_exists, "soubor už existuje"},
        {std::errc::invalid_argument, "neplatný argument"},
        {std::errc::cross_device_link, "přesun mezi různými disky nejde"},
        {std::errc::resource_unavailable_try_again, "prostředek je dočasně nedostupný"},
        {std::errc::no_such_device_or_address, "zařízení neexistuje"},
    }};
    // Comparing with std::errc goes through the error categories, so a system code matches as well
    // as a generic one wherever the library maps it to that condition.
    for (const auto &[code, text] : texts)
        if (error == code)
            return text;
#ifdef EDQUOT
    // A quota error has no std::errc name, so it is compared as a full code: value and category
    // must both agree. The macro is not defined on every platform, hence the guard.
    if (error == std::error_code(EDQUOT, std::generic_category()))
        return "překročena disková kvóta";
#endif
    // Also reached by a code of value 0, which equals none of the conditions above.
    return "chyba systému " + std::to_string(error.value()) + " (" + platform::DescribeError(error)
        + ")";
}
