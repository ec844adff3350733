// The price data file reader on arbitrary bytes: nothing may crash it, and whatever it accepts
// saves and loads back to the same data set.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Saving flushes to disk; on tmpfs that costs nothing, so prefer it for the many runs per second.
class WorkFolder
{
public:
    WorkFolder()
    {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        m_path = base / ("tessaroquint-fuzz-data-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path &workFolder()
{
    static const WorkFolder folder;
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = workFolder() / "input.DAT";
    const auto saved = workFolder() / "saved.DAT";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        fuzzCheck(out.good(), "the input file is written");
    }

    PriceDataSet loaded;
    try {
        LoadPriceData(loaded, input);
    } catch (const DataFileError &) {
        // A bad rounding line: an error, not a crash, is all that is asked.
        return 0;
    }

    try {
        SavePriceData(loaded, saved);
    } catch (const DataFileError &error) {
        fuzzCheck(false, error.what());
    }
    PriceDataSet reloaded;
    LoadPriceData(reloaded, saved);
    fuzzCheck(reloaded == loaded, "a loaded file saves and loads back to the same data set");
    return 0;
}
