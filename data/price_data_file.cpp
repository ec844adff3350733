#include "data/price_data_file.h"

#include "Editace/Editace.h"
#include "data/price_data_file_testing.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using TableMember = PriceTable PriceDataSet::*;
using TextMember = std::string PriceDataSet::*;
using RoundingMember = RoundingSetting PriceDataSet::*;
using Setting = std::variant<TextMember, RoundingMember>;

// Column outer, row inner, the block's tables in turn for each cell. The tables of one block share
// their shape, the first one's columns and first data row.
struct TableBlock
{
    std::vector<TableMember> tables;
};
using Block = std::variant<TableBlock, std::vector<Setting>>;

// The one description of the file's line order; reader and writer both walk it.
const std::vector<Block> &fileLayout()
{
    using P = PriceDataSet;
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

template <typename... Fs> struct Overloaded : Fs...
{
    using Fs::operator()...;
};
template <typename... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// Calls visit(TableMember, column, row), visit(TextMember) or visit(RoundingMember) once per line,
// in file order; the shape of the tables is that of `prices`.
template <typename Visitor> void forEachLine(const PriceDataSet &prices, Visitor &&visit)
{
    for (const auto &block : fileLayout()) {
        if (const auto *tables = std::get_if<TableBlock>(&block)) {
            const PriceTable &shape = prices.*tables->tables.front();
            for (int column = 0; column < shape.columnCount(); ++column) {
                for (int row = shape.firstDataRow(); row < PriceTable::RowCount; ++row) {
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
std::string describeError(int error)
{
    if (error == ENOENT)
        return "File not found";
    std::string text = std::generic_category().message(error);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

[[noreturn]] void throwError(int error)
{
    throw DataFileError(describeError(error));
}

std::string readWholeFile(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwError(errno);
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throwError(error);
        }
        if (count == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return data;
}

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char EndOfFileMark = '\x1A';

// Reads the file's values in turn. CR LF, a lone CR and a lone LF each end a line; a value never
// holds an LF, so a file whose line ends lost their CR still reads whole.
class ValueReader
{
public:
    explicit ValueReader(std::string_view data) : m_data(data.substr(0, data.find(EndOfFileMark)))
    {
    }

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
        const int tokenLine = m_line;
        const std::size_t start = m_pos;
        while (
            m_pos < m_data.size() && m_pos - start < MaxTokenLength && isTokenByte(m_data[m_pos]))
            ++m_pos;
        const std::string_view token = m_data.substr(start, m_pos - start);
        while (m_pos < m_data.size() && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        skipLineEnd();

        const std::optional<std::int32_t> value = Editace::ParseWholeNumber(token);
        if (!value)
            throw DataFileError("Invalid numeric input (line " + std::to_string(tokenLine) + ")");
        return static_cast<int>(static_cast<std::uint32_t>(*value) & 0xFFu);
    }

private:
    static constexpr std::size_t MaxTokenLength = 32;

    static bool isLineEnd(char c) { return c == Cr || c == Lf; }
    // Blanks, tabs, line ends and the other control bytes separate tokens.
    static bool isTokenByte(char c) { return static_cast<unsigned char>(c) > 0x20; }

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
    int m_line = 1;
};

const DataFileSaveFaults *g_saveFaults = nullptr;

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

// The new file beside the old one; removed again unless it was put in place.
class PendingFile
{
public:
    explicit PendingFile(const std::filesystem::path &target) : m_target(target)
    {
        if (const int error = injected(&DataFileSaveFaults::failCreate))
            throwError(error);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const unsigned suffix = random() & 0xFFFFFFu;
            char name[16];
            std::snprintf(name, sizeof name, ".tmp-%06x", suffix);
            m_path = target;
            m_path += name;
            // 0666 so the umask decides, as for any new file.
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            throwError(errno);
        // A replaced file keeps the permissions its owner gave it.
        struct stat old;
        if (::stat(target.c_str(), &old) == 0)
            ::fchmod(m_fd, old.st_mode & 07777);
    }

    ~PendingFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed)
            ::unlink(m_path.c_str());
    }

    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    void writeLine(int lineNumber, std::string_view value)
    {
        if (g_saveFaults && g_saveFaults->failAtLine == lineNumber)
            throwError(g_saveFaults->error);
        m_buffer.append(value);
        m_buffer.append("\r\n");
        if (m_buffer.size() >= 65536)
            flush();
    }

    void commit()
    {
        flush();
        int error = injected(&DataFileSaveFaults::failSync);
        if (error == 0 && ::fsync(m_fd) != 0)
            error = errno;
        if (error != 0)
            throwError(error);

        const int fd = m_fd;
        m_fd = -1;
        error = injected(&DataFileSaveFaults::failClose);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0)
            throwError(error);

        error = injected(&DataFileSaveFaults::failRename);
        if (error == 0 && ::rename(m_path.c_str(), m_target.c_str()) != 0)
            error = errno;
        if (error != 0)
            throwError(error);
        m_placed = true;
        syncDirectory();
    }

private:
    void flush()
    {
        std::string_view rest = m_buffer;
        while (!rest.empty()) {
            const ssize_t count = ::write(m_fd, rest.data(), rest.size());
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                throwError(errno);
            }
            rest.remove_prefix(static_cast<std::size_t>(count));
        }
        m_buffer.clear();
    }

    // Makes the rename itself durable. The new file is already in place, so a failure here is no
    // failure of the save.
    void syncDirectory()
    {
        std::filesystem::path directory = m_target.parent_path();
        if (directory.empty())
            directory = ".";
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_placed = false;
    std::string m_buffer;
};

bool holdsLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n\x1A") != std::string_view::npos;
}

[[noreturn]] void throwUnstorable(const std::string &what)
{
    throw DataFileError(
        what + " holds a line break or byte 0x1A, which the price data file cannot store");
}

} // namespace

void SetDataFileSaveFaults(const DataFileSaveFaults *faults)
{
    g_saveFaults = faults;
}

std::filesystem::path DefaultDataFilePath()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return DataFileName;
    return program.parent_path() / DataFileName;
}

void LoadPriceData(PriceDataSet &prices, const std::filesystem::path &path)
{
    // The whole file is read first, so an unreadable file changes nothing.
    const std::string data = readWholeFile(path);
    ValueReader reader(data);
    forEachLine(prices,
        Overloaded{
            [&](TableMember table, int column, int row) {
                (prices.*table).setCell(column, row, reader.readText());
            },
            [&](TextMember text) { prices.*text = reader.readText(); },
            [&](RoundingMember rounding) { (prices.*rounding).setIndex(reader.readRounding()); },
        });
}

void LoadPriceData(PriceDataSet &prices)
{
    LoadPriceData(prices, DefaultDataFilePath());
}

void SavePriceData(const PriceDataSet &prices, const std::filesystem::path &path)
{
    PendingFile file(path);
    int line = 0;
    forEachLine(prices,
        Overloaded{
            [&](TableMember table, int column, int row) {
                const std::string &value = (prices.*table).cell(column, row);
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
    file.commit();
}
