/*
 * Loads and saves a price list as text with one value per line and no keys, so a value is known
 * only by its position. fileLayout holds the order, forEachLine walks it, and loading, saving and
 * PriceDataFileBytes each hand it a visitor. Loading takes the whole file into memory before
 * parsing. Saving follows links, checks the target, writes a temporary file beside it through
 * PendingFile and renames that into place, so a failure before the rename leaves the old file
 * whole. Further functions choose the default file among three folders and word the errors in
 * English and Czech.
 */
#include "data/price_data_file.h"

#include "Editace/Editace.h"
#include "data/error_text.h"
#include "data/platform.h"
#include "data/price_data_file_testing.h"
#include "data/price_list_identity.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TableMember = PriceTable PriceDataSet::*;
using TextMember = std::string PriceDataSet::*;
using RoundingMember = RoundingSetting PriceDataSet::*;
using Setting = std::variant<TextMember, RoundingMember>;

// Column outer, row inner, the block's tables in turn for each cell. The tables of one block share
// their shape, the first one's columns and first data row.
struct TableBlock
{
    // Never empty, since forEachLine takes the shape from the first entry; the others are
    // addressed with the same column and row numbers.
    std::vector<TableMember> tables;
};
using Block = std::variant<TableBlock, std::vector<Setting>>;

// The one description of the file's line order; reader and writer both walk it.
const std::vector<Block> &fileLayout()
{
    using P = PriceDataSet;
    // This order is the file format. Moving, adding or removing an entry shifts the lines after
    // it, and existing files would then load values into the wrong members, mostly without an
    // error. The number of lines it yields has to agree with DataFileLineCount, which
    // IncompleteDataFileText reports as the full count.
    static const std::vector<Block> layout = {
        TableBlock{{&P::CenikJednostranne, &P::CenikOboustranne, &P::CenikFolioveJednostranne,
            &P::CenikFolioveOboustranne, &P::NcenikJednostranne, &P::NcenikOboustranne,
            &P::NcenikFolioveJednostranne, &P::NCenikFolioveOboustranne}},
        TableBlock{{&P::CenikProkovene, &P::NcenikProkovene}},
        TableBlock{{&P::CenikFilmy, &P::CenikDigitalizace, &P::CenikFrezovani}},
        TableBlock{{&P::DoporucenePocty}},
        TableBlock{{&P::CenikDigitalizaceVrtacky, &P::CenikDrazkovani}},
        TableBlock{{&P::MaterialyJ, &P::MaterialyO, &P::MaterialyP}},
        std::vector<Setting>{&P::IndexJ, &P::IndexO, &P::IndexP, &P::ZaokrDesky, &P::ZaokrFilmu,
            &P::SazbaDigit, &P::SazbaFilm, &P::SazbaTech, &P::SazbaDPS, &P::MinCenaLak,
            &P::CenaRucnihoVrtani, &P::TechPripDraz, &P::TechPripFrez, &P::ZaokrDrazka,
            &P::ZaokrFreza, &P::ZaokrDig, &P::ZaokrTech, &P::Pri1, &P::Pri2, &P::Pri3, &P::Plus1,
            &P::Plus2, &P::Plus3, &P::MinCenaFilmu},
        TableBlock{{&P::ExJ, &P::ExO, &P::ExP}},
        TableBlock{{&P::ExF}},
        std::vector<Setting>{&P::NZaokrDesky, &P::NMinCenaLak, &P::NCenaRucnihoVrtani},
    };
    return layout;
}

// Joins several lambdas into one object, so that overload resolution picks the one matching the
// member type forEachLine passes.
template <typename... Fs> struct Overloaded : Fs...
{
    using Fs::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas, whose types cannot be written out.
template <typename... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// Calls visit(TableMember, column, row), visit(TextMember) or visit(RoundingMember) once per line,
// in file order; the shape of the tables is that of `prices`.
template <typename Visitor> void forEachLine(const PriceDataSet &prices, Visitor &&visit)
{
    for (const auto &block : fileLayout()) {
        if (const auto *tables = std::get_if<TableBlock>(&block)) {
            // The shape is read again while the walk goes on, and loading writes into the same
            // data set, so a visitor must not change a table's columns or first data row.
            const PriceTable &shape = prices.*tables->tables.front();
            for (int column = 0; column < shape.columnCount(); ++column) {
                for (int row = shape.firstDataRow(); row < PriceTable::RowCount; ++row) {
                    // With tables A and B and data rows from 1, the lines run A(0,1), B(0,1),
                    // A(0,2), B(0,2) and so on; column 1 follows after the last row.
                    for (const auto table : tables->tables)
                        visit(table, column, row);
                }
            }
        } else {
            for (const auto &setting : std::get<std::vector<Setting>>(block))
                std::visit([&](auto member) { visit(member); }, setting);
        }
    }
}

// The wording a Windows user knows for a missing file; the rest is the system's own text.
std::string describeError(const std::error_code &error)
{
    if (error == std::errc::no_such_file_or_directory)
        return "File not found";
    return platform::DescribeError(error);
}

// The error of `error` as the window and the tools say it.
DataFileError systemError(const std::error_code &error)
{
    return DataFileError(describeError(error), CzechErrorText(error));
}

[[noreturn]] void throwError(int error)
{
    throw std::system_error(error, std::generic_category());
}

DataFileError notRegularFile()
{
    return DataFileError("Not a regular file", "není obyčejný soubor");
}

// Answers an empty path, which is what DefaultDataFilePath returns when the program's folder is
// unknown.
[[noreturn]] void throwNoProgramFolder()
{
    throw DataFileError(
        std::string("The folder of the running program cannot be found, and with it ")
            + DataFileName,
        std::string("nelze zjistit složku běžícího programu, a tedy ani soubor ") + DataFileName);
}

[[noreturn]] void throwTooLarge(std::uint64_t size)
{
    const std::string bytes = std::to_string(size);
    // Whole-number division, so the text is exact only while the limit is a whole number of
    // megabytes.
    const std::string limit = std::to_string(MaxDataFileSize / (1024 * 1024));
    throw DataFileError(
        "File too large (" + bytes + " bytes); a price data file holds at most " + limit + " MB",
        "soubor je příliš velký (" + bytes + " bajtů); datový soubor ceníku má nejvýš " + limit
            + " MB");
}

struct FileBytes
{
    std::string data;
    // Taken when the file was opened, so it does not show a change made during the reading.
    std::chrono::sys_time<std::chrono::nanoseconds> modified{};
};

// Opens the file once and asks that handle for its type, size and time, so the checks apply to the
// very file that is read. A std::system_error from the platform layer leaves here as a
// DataFileError with both wordings.
FileBytes readWholeFile(const fs::path &path)
{
    if (path.empty())
        throwNoProgramFolder();
    try {
        platform::InputFile file(path);
        if (file.type() == platform::FileType::Directory)
            throw systemError(std::make_error_code(std::errc::is_a_directory));
        if (file.type() != platform::FileType::Regular)
            throw notRegularFile();
        std::uint64_t size = file.size();
        std::string data;
        // A file already over the limit is refused by its recorded size, without reading it.
        // Otherwise the bytes actually read decide.
        if (size <= MaxDataFileSize) {
            // One byte more than allowed tells a file that has grown since.
            data = file.read(MaxDataFileSize + 1);
            size = data.size();
        }
        if (size > MaxDataFileSize)
            throwTooLarge(size);
        return {std::move(data), file.modified()};
    } catch (const std::system_error &error) {
        // A link to nowhere is there to see, so "not found" alone would puzzle.
        std::error_code ignored;
        // symlink_status looks at the link itself, so this holds only when the path is a link
        // whose target is missing.
        if (error.code() == std::errc::no_such_file_or_directory
            && fs::is_symlink(fs::symlink_status(path, ignored))) {
            std::string target;
            // Following the chain can fail in its turn; the first error is then reported without a
            // target.
            try {
                target = PathText(platform::FollowLinks(path));
            } catch (const std::system_error &) {
                throw systemError(error.code());
            }
            throw DataFileError(
                describeError(error.code()) + ": the symbolic link points to " + target,
                CzechErrorText(error.code()) + ": symbolický odkaz vede na " + target);
        }
        throw systemError(error.code());
    }
}

DataFileStamp stampOf(const FileBytes &file)
{
    // Hashes the same bytes that the caller parses, not a second reading, so the stamp describes
    // exactly what was loaded.
    return {file.data.size(), file.modified, Sha256Hex(file.data)};
}

constexpr char Cr = '\r';
constexpr char Lf = '\n';
// The old DOS end-of-text byte. ValueReader and countCompleteLines both ignore it and everything
// after it, and SavePriceData refuses values that contain it.
constexpr char EndOfFileMark = '\x1A';

// Reads the file's values in turn. CR LF, a lone CR and a lone LF each end a line; a value never
// holds an LF, so a file whose line ends lost their CR still reads whole.
class ValueReader
{
public:
    // Without the mark, find gives npos and the whole text is kept. Only a view is held, so the
    // bytes must outlive the reader.
    explicit ValueReader(std::string_view data) : m_data(data.substr(0, data.find(EndOfFileMark)))
    {
    }

    // Returns the rest of the current line, blanks included, and moves past its end. "a\r\n\r\nb"
    // gives "a", "" and "b"; every later call gives "", so a file cut short leaves the remaining
    // texts empty instead of failing.
    std::string readText()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_data.size() && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        std::string text(m_data.substr(start, m_pos - start));
        skipLineEnd();
        return text;
    }

    // The list index a rounding line selects: a whole number after any blanks and line ends, taken
    // to its low 8 bits. 0 at the end of the file.
    int readRounding()
    {
        while (m_pos < m_data.size() && !isTokenByte(m_data[m_pos])) {
            if (isLineEnd(m_data[m_pos]))
                skipLineEnd();
            else
                ++m_pos;
        }
        if (m_pos >= m_data.size())
            return 0;
        // Noted before the line end is skipped, so the error names the line holding the token and
        // not the one after it.
        const int tokenLine = m_line;
        const std::size_t start = m_pos;
        // Stops at the first blank or after MaxTokenLength bytes; whatever follows on the line is
        // skipped below without being checked.
        while (
            m_pos < m_data.size() && m_pos - start < MaxTokenLength && isTokenByte(m_data[m_pos]))
            ++m_pos;
        const std::string_view token = m_data.substr(start, m_pos - start);
        while (m_pos < m_data.size() && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        skipLineEnd();

        const std::optional<std::int32_t> value = Editace::ParseWholeNumber(token);
        if (!value)
            throw DataFileError("Invalid numeric input (line " + std::to_string(tokenLine) + ")",
                "řádek " + std::to_string(tokenLine) + " nemá celé číslo zaokrouhlení");
        // 258 (0x102) becomes 2 and -1 becomes 255. The conversion to unsigned makes the mask well
        // defined for negative numbers.
        return static_cast<int>(static_cast<std::uint32_t>(*value) & 0xFFu);
    }

private:
    static constexpr std::size_t MaxTokenLength = 32;

    static bool isLineEnd(char c) { return c == Cr || c == Lf; }
    // Blanks, tabs, line ends and the other control bytes separate tokens.
    static bool isTokenByte(char c) { return static_cast<unsigned char>(c) > 0x20; }

    // Expects to stand on a line end or at the end of the data. CR LF is passed as one; at the end
    // of the data neither the position nor the line number moves.
    void skipLineEnd()
    {
        if (m_pos >= m_data.size())
            return;
        if (m_data[m_pos] == Cr) {
            ++m_pos;
            if (m_pos < m_data.size() && m_data[m_pos] == Lf)
                ++m_pos;
        } else if (m_data[m_pos] == Lf) {
            ++m_pos;
        }
        ++m_line;
    }

    std::string_view m_data;
    std::size_t m_pos = 0;
    // Counts from 1, as the error texts show it.
    int m_line = 1;
};

// Line ends as the reader takes them: CR LF, a lone CR and a lone LF each end one line.
int countCompleteLines(std::string_view data)
{
    data = data.substr(0, data.find(EndOfFileMark));
    // Only ended lines count: "a\r\nb\rc" gives 2, since nothing ends the "c". A file cut off in
    // its last line therefore falls one short of the full count.
    int lines = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == Cr) {
            ++lines;
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line.
            if (i + 1 < data.size() && data[i + 1] == Lf)
                ++i;
        } else if (data[i] == Lf) {
            ++lines;
        }
    }
    return lines;
}

// Null unless SetDataFileSaveFaults was given something; the save code tests it before each use.
const DataFileSaveFaults *g_saveFaults = nullptr;

// Gives the error number to raise at a step, or 0 for none, so callers can test and keep it in one
// condition.
int injected(bool DataFileSaveFaults::*step)
{
    return (g_saveFaults && g_saveFaults->*step) ? g_saveFaults->error : 0;
}

std::string describeCell(const PriceTable &table, int column, int row)
{
    return table.name() + " (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

std::string describeText(TextMember member)
{
    return std::string(PriceDataSet::nameOf(member));
}

fs::path folderOf(const fs::path &file)
{
    const fs::path folder = file.parent_path();
    // A bare file name has an empty parent path, which cannot be opened or listed; "." names the
    // same folder.
    return folder.empty() ? fs::path(".") : folder;
}

DataFileError folderError(const std::error_code &error, const fs::path &folder)
{
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return DataFileError("The folder " + PathText(folder) + " does not exist",
            "složka " + PathText(folder) + " neexistuje");
    return DataFileError(
        describeError(error) + ": the folder " + PathText(folder) + " cannot be written",
        "do složky " + PathText(folder) + " nelze zapisovat: " + CzechErrorText(error));
}

// Tells failures that concern the folder from others, such as a full disk, which
// PendingFile::create passes on unchanged.
bool isFolderAccessError(const std::error_code &error)
{
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted
        || error == std::errc::read_only_file_system
        || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// Temporary files are named for their target by a hash, not by the name itself, so that a target
// name up to the system's limit still leaves room, and a save can tell the leftovers of an
// interrupted save of the same target from anything else in the folder.
constexpr std::size_t TemporaryNameLength = 20; // ".hhhhhhhh-rrrrrr.tmp"

// Hashes the file name alone, since leftovers are looked for only in the target's own folder.
std::string temporaryPrefix(const fs::path &target)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : PathText(target.filename())) {
        // Through unsigned char, so bytes above 0x7F hash alike whether char is signed or not, and
        // every build finds the same leftovers.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // A dot, eight hex digits and a dash make 10 characters. The six random digits and ".tmp"
    // added later bring the name to TemporaryNameLength, 20; a change to either format has to
    // change that constant too.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, ".%08x-", static_cast<unsigned>(hash));
    return prefix;
}

bool isTemporaryOf(const std::string &name, const std::string &prefix)
{
    return name.size() == TemporaryNameLength && name.starts_with(prefix) && name.ends_with(".tmp");
}

// Files of earlier saves of the same target that were ended before they could clean up (a power
// cut, SIGKILL). A save still running elsewhere holds its file and keeps it.
void clearLeftovers(const fs::path &folder, const std::string &prefix)
{
    std::error_code error;
    // An error in listing the folder ends the clean-up quietly; if the folder cannot be used at
    // all, creating the new file reports it.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isTemporaryOf(PathText(it->path().filename()), prefix))
            platform::RemoveAbandoned(it->path());
    }
}

// The new file beside the old one; removed again unless it was put in place.
class PendingFile
{
public:
    explicit PendingFile(const fs::path &target) : m_target(target), m_folder(folderOf(target))
    {
        const std::string prefix = temporaryPrefix(target);
        // Runs before this save's own file exists, so it meets only files of other saves.
        clearLeftovers(m_folder, prefix);
        create(prefix);
        // The destructor does not run when a constructor throws, so from here on the file just
        // created has to be discarded by hand.
        try {
            // Set up as soon as the file exists, so that an interruption during the writing
            // removes it.
            m_interrupt.emplace(m_path);
            std::error_code error;
            if (fs::exists(target, error)) {
                const platform::OwnershipChange change = m_file->keepAttributesOf(target);
                m_report.oldOwner = change.before;
                m_report.newOwner = change.after;
            }
        } catch (...) {
            discard();
            throw;
        }
    }

    // After a successful commit this only closes what is left and restores the signal handling;
    // otherwise it also removes the temporary file.
    ~PendingFile() { discard(); }

    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // The line number serves only the injected faults; the text goes through m_buffer, so a write
    // error may show up at a later line or in commit.
    void writeLine(int lineNumber, std::string_view value)
    {
        if (g_saveFaults && g_saveFaults->failAtLine == lineNumber)
            throwError(g_saveFaults->error);
        if (g_saveFaults && g_saveFaults->signalAtLine == lineNumber) {
            // Puts the lines so far into the file first, so the signal strikes a partly written
            // file, not an empty one.
            flush();
            std::raise(g_saveFaults->signal);
        }
        m_buffer.append(value);
        m_buffer.append("\r\n");
        if (m_buffer.size() >= 65536)
            flush();
    }

    // The order protects the old file: contents are flushed to disk and the file closed before the
    // rename, and the folder is synced after it. A throw before the rename leaves m_placed false,
    // so the destructor removes the temporary file and the target keeps its old contents.
    DataFileSaveReport commit()
    {
        flush();
        if (const int error = injected(&DataFileSaveFaults::failSync))
            throwError(error);
        m_file->flushToDisk();

        // The file is really closed even when a fault is injected, so no handle stays open; the
        // injected error then takes the place of any real one.
        const int closeFault = injected(&DataFileSaveFaults::failClose);
        try {
            m_file->close();
        } catch (const std::system_error &) {
            if (closeFault == 0)
                throw;
        }
        if (closeFault != 0)
            throwError(closeFault);

        if (const int renameError = injected(&DataFileSaveFaults::failRename))
            throwError(renameError);
        platform::ReplaceAtomically(m_path, m_target);
        // The temporary name is gone now, so discard must not try to remove it, and the interrupt
        // handler has nothing more to do.
        m_placed = true;
        m_interrupt->disarm();
        platform::FlushFolder(m_folder);
        return m_report;
    }

private:
    void create(const std::string &prefix)
    {
        if (const int error = injected(&DataFileSaveFaults::failCreate))
            throw folderError({error, std::generic_category()}, m_folder);
        std::random_device random;
        // Only a name already taken is tried again, with fresh random digits. After 101 attempts
        // the error is passed on.
        for (int attempt = 0;; ++attempt) {
            char name[TemporaryNameLength + 1];
            // 24 random bits make six hex digits, padded with zeros: 0x1f gives "00001f". The
            // buffer has room for the 20 characters and the null byte.
            std::snprintf(name, sizeof name, "%s%06x.tmp", prefix.c_str(),
                static_cast<unsigned>(random() & 0xFFFFFFu));
            m_path = m_folder / name;
            try {
                // If the constructor throws, m_file stays empty and the next round can try again.
                m_file.emplace(m_path);
                return;
            } catch (const std::system_error &error) {
                if (error.code() == std::errc::file_exists && attempt < 100)
                    continue;
                if (isFolderAccessError(error.code()))
                    throw folderError(error.code(), m_folder);
                throw;
            }
        }
    }

    void discard() noexcept
    {
        // Closes the file before removing it. The interrupt guard goes last, so a signal arriving
        // in between still finds it in place.
        m_file.reset();
        if (!m_placed && !m_path.empty())
            platform::RemoveFile(m_path);
        m_interrupt.reset();
    }

    void flush()
    {
        m_file->write(m_buffer);
        m_buffer.clear();
    }

    fs::path m_target;
    fs::path m_folder;
    fs::path m_path;
    std::optional<platform::OutputFile> m_file;
    std::optional<platform::RemoveOnInterrupt> m_interrupt;
    // Set once the rename has succeeded; from then on the target is the new file.
    bool m_placed = false;
    std::string m_buffer;
    DataFileSaveReport m_report;
};

bool holdsLineBreak(std::string_view value)
{
    // These bytes end a line or the whole text for ValueReader; inside a value they would shift or
    // cut off everything after it.
    return value.find_first_of("\r\n\x1A") != std::string_view::npos;
}

[[noreturn]] void throwUnstorable(const std::string &what)
{
    throw DataFileError(
        what + " holds a line break or byte 0x1A, which the price data file cannot store",
        what + " obsahuje konec řádku nebo bajt 0x1A, které datový soubor nedokáže uložit");
}

// What stands in the way of replacing `target` (links already followed), as an error.
void checkReplaceable(const fs::path &target)
{
    // Failure to read the status does not throw here; the file then counts as not existing and the
    // access check below decides.
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    // A rename would put a plain file in place of a device or FIFO, so anything present that is
    // not a regular file is refused.
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw fs::is_directory(status)
            ? systemError(std::make_error_code(std::errc::is_a_directory))
            : notRegularFile();
    const DataFileWriteAccess access = CheckDataFileWriteAccess(target);
    if (access.kind == DataFileWriteAccess::ReadOnlyFile)
        throw DataFileError(
            describeError(access.reason) + ": " + PathText(access.where) + " is read-only",
            "soubor " + PathText(access.where)
                + " je jen pro čtení: " + CzechErrorText(access.reason));
    if (access.kind == DataFileWriteAccess::ReadOnlyFolder)
        throw folderError(access.reason, access.where);
}

} // namespace

// Keeps the pointer without copying, so the faults must stay alive until another call replaces
// them or passes null.
void SetDataFileSaveFaults(const DataFileSaveFaults *faults)
{
    g_saveFaults = faults;
}

std::string PathText(const fs::path &path)
{
    // UTF-8 on each platform, whereas path.string() on Windows would go through the active code
    // page.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

namespace {

// Whether `file` is there in any form: a file, a folder, a link even to nowhere, or something that
// cannot be looked at (a folder on the way that may not be entered, a loop of links). Only a file
// that is simply not there is absent; a folder that is a link to nowhere (an unmounted share, say)
// does not count as absent either.
bool isThereInSomeForm(const fs::path &file)
{
    std::error_code error;
    // The link itself is looked at, not its target. An error other than "not found", such as a
    // folder that may not be entered, counts as present.
    if (fs::exists(fs::symlink_status(file, error))
        || error != std::errc::no_such_file_or_directory)
        return true;
    const fs::path folder = file.parent_path();
    if (folder.empty() || !fs::exists(fs::symlink_status(folder, error)))
        return false;
    // The folder's own name exists at this point. If it leads to a real directory, the file is
    // simply missing; if it is a link to nowhere, the answer is true.
    return !fs::is_directory(fs::status(folder, error));
}

} // namespace

// Searches the program's folder, then the firm's, then the installed one, and skips empty paths.
// An unknown program folder gives an empty path even if the others hold a file.
fs::path FindDataFile(const fs::path &programDirectory, const fs::path &firmDataDirectory,
    const fs::path &installedDataDirectory)
{
    if (programDirectory.empty())
        return {};
    // The first that is there in any form, so that a list which cannot be read fails and is
    // named, rather than the next one standing in for it unseen.
    for (const fs::path &folder : {programDirectory, firmDataDirectory, installedDataDirectory}) {
        if (!folder.empty() && isThereInSomeForm(folder / DataFileName))
            return folder / DataFileName;
    }
    // Nothing was found, so the path in the program's folder is returned, for an error to name or
    // a save to create.
    return programDirectory / DataFileName;
}

namespace {

#ifdef TESSAROQUINT_FIRM_DATA_DIR
const fs::path BuiltFirmDataDirectory = TESSAROQUINT_FIRM_DATA_DIR;
#else
// An empty path means that the build has no such folder; FindDataFile and FirmDataFilePath both
// test for it.
const fs::path BuiltFirmDataDirectory;
#endif
#ifdef TESSAROQUINT_INSTALLED_DATA_DIR
const fs::path BuiltInstalledDataDirectory = TESSAROQUINT_INSTALLED_DATA_DIR;
#else
const fs::path BuiltInstalledDataDirectory;
#endif

// Pointers, so that ScopedDataFolders can swap the folders while the built-in values stay
// unchanged.
const fs::path *g_firmDataDirectory = &BuiltFirmDataDirectory;
const fs::path *g_installedDataDirectory = &BuiltInstalledDataDirectory;

} // namespace

ScopedDataFolders::ScopedDataFolders(const fs::path &firm, const fs::path &installed)
    : m_firm(firm), m_installed(installed)
{
    // The globals now point into this object, so it has to stay alive and in place as long as they
    // are used.
    g_firmDataDirectory = &m_firm;
    g_installedDataDirectory = &m_installed;
}

ScopedDataFolders::~ScopedDataFolders()
{
    // Goes back to the built-in folders, not to those set before, so two of these objects must not
    // overlap.
    g_firmDataDirectory = &BuiltFirmDataDirectory;
    g_installedDataDirectory = &BuiltInstalledDataDirectory;
}

fs::path FirmDataFilePath()
{
    return g_firmDataDirectory->empty() ? fs::path() : *g_firmDataDirectory / DataFileName;
}

bool IsInstalledDataFile(const fs::path &path)
{
    // Compares text after tidying the given path: "/a/./b/../F" becomes "/a/F". Links are not
    // resolved, so another route to the same file does not match.
    return !g_installedDataDirectory->empty()
        && fs::path(path).lexically_normal() == *g_installedDataDirectory / DataFileName;
}

fs::path DefaultDataFilePath()
{
    fs::path programDirectory;
    try {
        programDirectory = platform::ProgramDirectory();
    } catch (const std::system_error &) {
        // Loading or saving with this empty path fails with the message of throwNoProgramFolder.
        return {};
    }
    return FindDataFile(programDirectory, *g_firmDataDirectory, *g_installedDataDirectory);
}

DataFileLoadReport LoadPriceData(PriceDataSet &prices, const fs::path &path)
{
    // The whole file is read first, so an unreadable file changes nothing.
    const FileBytes file = readWholeFile(path);
    DataFileLoadReport report = LoadPriceDataFromBytes(prices, file.data);
    // Added here because LoadPriceDataFromBytes knows no file and leaves the stamp empty.
    report.stamp = stampOf(file);
    return report;
}

// Reads the whole file, since the stamp includes a hash of its contents. A file that is missing,
// too large or not regular gives nullopt.
std::optional<DataFileStamp> StampDataFile(const fs::path &path)
{
    try {
        return stampOf(readWholeFile(path));
    } catch (const DataFileError &) {
        return std::nullopt;
    }
}

// Builds in memory the lines that SavePriceData writes to a file, in the same order and with CR LF
// after each.
std::string PriceDataFileBytes(const PriceDataSet &prices)
{
    std::string bytes;
    const auto line = [&](std::string_view value) {
        bytes.append(value);
        bytes.append("\r\n");
    };
    forEachLine(prices,
        Overloaded{
            [&](TableMember table, int column, int row) {
                line((prices.*table).cell(column, row));
            },
            [&](TextMember text) { line(prices.*text); },
            [&](RoundingMember rounding) { line(std::to_string((prices.*rounding).index())); },
        });
    return bytes;
}

DataFileLoadReport LoadPriceDataFromBytes(PriceDataSet &prices, std::string_view data)
{
    // The bytes came some other way (a web page fetched them), under the same rule as a file.
    if (data.size() > MaxDataFileSize)
        throwTooLarge(data.size());
    // Too few lines are no error: texts and cells past the end become empty and roundings 0, and
    // the line count returned below lets the caller notice.
    ValueReader reader(data);
    forEachLine(prices,
        Overloaded{
            [&](TableMember table, int column, int row) {
                (prices.*table).setCell(column, row, reader.readText());
            },
            [&](TextMember text) { prices.*text = reader.readText(); },
            [&](RoundingMember rounding) { (prices.*rounding).setIndex(reader.readRounding()); },
        });
    return {countCompleteLines(data), {}};
}

DataFileLoadReport LoadPriceData(PriceDataSet &prices)
{
    return LoadPriceData(prices, DefaultDataFilePath());
}

DataFileSaveReport SavePriceData(const PriceDataSet &prices, const fs::path &path)
{
    if (path.empty())
        throwNoProgramFolder();
    try {
        // Following links first keeps a link in place; the file it points to is the one replaced,
        // and the temporary file lies beside that file.
        const fs::path target = platform::FollowLinks(path);
        checkReplaceable(target);
        PendingFile file(target);
        // Raised before each use, so the first line written is number 1.
        int line = 0;
        forEachLine(prices,
            Overloaded{
                [&](TableMember table, int column, int row) {
                    const std::string &value = (prices.*table).cell(column, row);
                    // Found only when the walk reaches the value. The throw destroys the
                    // PendingFile, which removes the partly written file and leaves the target
                    // untouched.
                    if (holdsLineBreak(value))
                        throwUnstorable(describeCell(prices.*table, column, row));
                    file.writeLine(++line, value);
                },
                [&](TextMember text) {
                    if (holdsLineBreak(prices.*text))
                        throwUnstorable(describeText(text));
                    file.writeLine(++line, prices.*text);
                },
                [&](RoundingMember rounding) {
                    file.writeLine(++line, std::to_string((prices.*rounding).index()));
                },
            });
        return file.commit();
    } catch (const std::system_error &error) {
        throw systemError(error.code());
    }
}

DataFileSaveReport SavePriceData(const PriceDataSet &prices)
{
    return SavePriceData(prices, DefaultDataFilePath());
}

// A rename needs rights to the folder alone, so the file's own are checked as well; otherwise a
// save would replace a file that is marked read-only.
DataFileWriteAccess CheckDataFileWriteAccess(const fs::path &path)
{
    const fs::path target = platform::FollowLinks(path);
    std::error_code error;
    if (fs::exists(target, error)) {
        // Asked before WriteAccess because on POSIX root passes that check even for a file without
        // any write bit.
        if (platform::IsMarkedReadOnly(target))
            return {DataFileWriteAccess::ReadOnlyFile, target,
                std::make_error_code(std::errc::permission_denied)};
        if (const std::error_code reason = platform::WriteAccess(target))
            return {DataFileWriteAccess::ReadOnlyFile, target, reason};
    }
    // Needed whether or not the file exists, because the temporary file is created here and then
    // renamed.
    const fs::path folder = folderOf(target);
    if (const std::error_code reason = platform::WriteAccess(folder))
        return {DataFileWriteAccess::ReadOnlyFolder, folder, reason};
    return {};
}

std::string IncompleteDataFileText(const fs::path &path, const DataFileLoadReport &report)
{
    // Warns that only so many complete lines of the full count were there, that missing prices and
    // settings are empty, and that missing roundings are „Haléře“, the entry at index 0 that
    // readRounding gives at the end of the data.
    return "Datový soubor " + PathText(path) + " má jen " + std::to_string(report.completeLines)
        + " úplných řádků z " + std::to_string(DataFileLineCount)
        + ". Chybějící ceny a nastavení jsou prázdné a chybějící zaokrouhlení „Haléře“, ceny "
          "proto nemusí odpovídat ceníku.";
}

std::string OwnerNotKeptText(const fs::path &path, const DataFileSaveReport &report)
{
    // Fits only a report that names both owners. PendingFile copies them from keepAttributesOf,
    // which leaves them empty when nothing differs.
    return "Soubor " + PathText(path) + " je uložen, ale vlastníka a skupinu " + report.oldOwner
        + " zachovat nešlo; nyní patří " + report.newOwner
        + ". Původní vlastník ho možná nebude moci číst; vrátit je může správce.";
}

std::string CannotSaveText(const DataFileWriteAccess &access)
{
    const std::string reason = " (" + describeError(access.reason) + ")";
    switch (access.kind) {
    case DataFileWriteAccess::ReadOnlyFile:
        return "Soubor " + PathText(access.where) + " je jen pro čtení" + reason
            + ": změny ceníku do něj nepůjde uložit. Kdo smí ceník měnit, určují práva k souboru.";
    case DataFileWriteAccess::ReadOnlyFolder:
        return "Do složky " + PathText(access.where) + " nelze zapisovat" + reason
            + ": změny ceníku nepůjde uložit. Kdo smí ceník měnit, určují práva k souboru.";
    // Listed instead of a default, so a compiler can warn when a new kind is not handled. Saving
    // is possible here, and the text is empty.
    case DataFileWriteAccess::Allowed:
        break;
    }
    return {};
}
