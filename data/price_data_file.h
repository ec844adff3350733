#pragma once

// The price data file: every value of the data set, one Windows-1250 line each, CR LF after every
// line, 8583 lines whose meaning is their position. Reading and writing agree line for line. What
// differs between operating systems is in data/platform.h.

#include "data/price_data_set.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

inline constexpr int DataFileLineCount = 8583;
inline constexpr const char *DataFileName = "Tessaroquint.DAT";
// A real file is about 21 kB; the bound keeps a wrong file from filling the memory.
inline constexpr std::uint64_t MaxDataFileSize = 32 * 1024 * 1024;

// An I/O failure of the data file; what() is the system's description without a final full stop
// ("File not found" for a missing file), which the windows show. czech() says the same in Czech
// for the command-line tools.
class DataFileError : public std::runtime_error
{
public:
    DataFileError(const std::string &what, std::string czech)
        : std::runtime_error(what), m_czech(std::move(czech))
    {
    }
    const std::string &czech() const { return m_czech; }

private:
    std::string m_czech;
};

// "Tessaroquint.DAT" beside the running program; where there is none, the firm's own list in
// the configuration folder (/etc/tessaroquint, which no package fills, so that upgrades and removal
// leave it alone); where there is none either, the package's list in the installed data folder if
// that exists. Empty when the program's folder cannot be found: loading and saving that path then
// fail, since no other place may stand in for it.
std::filesystem::path DefaultDataFilePath();
// The choice itself: either folder may be empty (none on this platform). With no file anywhere,
// the one beside the program, so that the error names it.
std::filesystem::path FindDataFile(const std::filesystem::path &programDirectory,
    const std::filesystem::path &firmDataDirectory,
    const std::filesystem::path &installedDataDirectory);
// The firm's own list in the configuration folder, where an installed editor saves what it may not
// write over the package's list; empty where there is no such folder (Windows).
std::filesystem::path FirmDataFilePath();
// Whether `path` is the package's list, which upgrades replace and removal deletes.
bool IsInstalledDataFile(const std::filesystem::path &path);

// The file as it was read: tells whether it has changed since, and dates the price list.
struct DataFileStamp
{
    std::uint64_t size = 0;
    std::chrono::sys_time<std::chrono::nanoseconds> modified{};
    std::string sha256; // of the bytes, 64 hex digits

    bool operator==(const DataFileStamp &other) const = default;
};

struct DataFileLoadReport
{
    // Lines ended by a line end, before any end-of-file mark.
    int completeLines = 0;
    // A shorter file loads all the same, its missing values empty, but prices may come out wrong.
    bool isComplete() const { return completeLines >= DataFileLineCount; }
    // Of the very bytes that were loaded; empty for bytes given from memory.
    DataFileStamp stamp;
};

struct DataFileSaveReport
{
    // The owner and group ("user:group") of the file that was replaced, and those the new file has
    // because this user may not give it the old ones. Equal when they were kept.
    std::string oldOwner;
    std::string newOwner;
    bool ownerKept() const { return oldOwner == newOwner; }
};

// Replaces every value the file reaches; a missing file fails before anything changes, a bad
// rounding line fails there with what was read before it kept. A short file is no error, but the
// report says so. Refuses what is not a regular file or is larger than MaxDataFileSize.
DataFileLoadReport LoadPriceData(PriceDataSet &prices, const std::filesystem::path &path);
DataFileLoadReport LoadPriceData(PriceDataSet &prices);
// The same for the file's bytes already in memory, as a web page fetches them; more than
// MaxDataFileSize bytes are refused as a file of that size is.
DataFileLoadReport LoadPriceDataFromBytes(PriceDataSet &prices, std::string_view data);

// The stamp of the file as it is now, read the way LoadPriceData reads it; nullopt when it cannot
// be read (gone, a folder, a FIFO, too large).
std::optional<DataFileStamp> StampDataFile(const std::filesystem::path &path);

// The bytes SavePriceData writes for `prices`, every line as it stands.
std::string PriceDataFileBytes(const PriceDataSet &prices);

// Writes a new file beside the old one and puts it in place of the old one only once every line
// is on disk; on failure, or when the program is interrupted, the old file is untouched and the
// partial file removed. A symbolic link stays and the file it points to is replaced. A read-only
// file is refused.
DataFileSaveReport SavePriceData(const PriceDataSet &prices, const std::filesystem::path &path);
DataFileSaveReport SavePriceData(const PriceDataSet &prices);

// Whether this user may save to `path`: when not, the file or folder that stands in the way.
struct DataFileWriteAccess
{
    enum Kind { Allowed, ReadOnlyFile, ReadOnlyFolder };
    Kind kind = Allowed;
    std::filesystem::path where;
    std::error_code reason;
};
DataFileWriteAccess CheckDataFileWriteAccess(const std::filesystem::path &path);

// Texts for the people who use the file, in Czech UTF-8.
std::string PathText(const std::filesystem::path &path);
std::string IncompleteDataFileText(
    const std::filesystem::path &path, const DataFileLoadReport &report);
std::string OwnerNotKeptText(const std::filesystem::path &path, const DataFileSaveReport &report);
std::string CannotSaveText(const DataFileWriteAccess &access);
