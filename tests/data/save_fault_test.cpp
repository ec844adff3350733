// Saving under real operating-system failures rather than the test seam: on POSIX the file size
// limit cuts a write part-way at several points, and an immutable old file is refused as
// read-only; on Windows a file another program holds open cannot be replaced. In every case the
// old file stays byte for byte, no partial file is left beside it, and the save reports the
// system's description.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include "tests/support/file_size_limit.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Every cell and setting filled, so the file is larger than one write buffer (a save writes in
// pieces, and a failure can strike between them).
PriceDataSet filledPrices(const std::string &prefix)
{
    PriceDataSet prices;
    for (const auto &entry : PriceDataSet::tableEntries()) {
        PriceTable &table = prices.*entry.member;
        for (int column = 0; column < table.columnCount(); ++column)
            for (int row = table.firstDataRow(); row < PriceTable::RowCount; ++row)
                table.setCell(column, row, prefix + std::to_string(column * 100 + row));
    }
    for (const auto &entry : PriceDataSet::textEntries())
        prices.*entry.member = prefix + std::string(entry.name);
    for (const auto &entry : PriceDataSet::roundingEntries())
        (prices.*entry.member).setIndex(prefix.size() % 5);
    return prices;
}

class SaveFaultTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device seed;
        m_dir = fs::temp_directory_path() / ("tessaroquint-save-fault-" + std::to_string(seed()));
        ASSERT_TRUE(fs::create_directory(m_dir));
        SavePriceData(m_oldPrices, file());
        m_oldBytes = readFile(file());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path file() const { return m_dir / DataFileName; }

    // The folder must hold the old file and nothing else: no partial file, no leftover.
    void expectOldFileAlone() const
    {
        EXPECT_EQ(readFile(file()), m_oldBytes);
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{DataFileName});
    }

    fs::path m_dir;
    const PriceDataSet m_oldPrices = filledPrices("old-");
    const PriceDataSet m_newPrices = filledPrices("new-value-of-cell-");
    std::string m_oldBytes;
};

#ifdef _WIN32
TEST_F(SaveFaultTest, WriteCutByTheFileSizeLimitKeepsTheOldFile)
{
    GTEST_SKIP() << "Windows has no file size limit for a process; the open file below is its "
                    "real failure of a save";
}

// Held open without leave to delete or rename, as an editor or a virus scanner may hold it, the
// file cannot be replaced: the new file is written whole, and the replacement fails.
TEST_F(SaveFaultTest, FileHeldOpenByAnotherProgramIsKept)
{
    {
        const HANDLE held = ::CreateFileW(file().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        try {
            SavePriceData(m_newPrices, file());
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            // Windows says one or the other, depending on how the holder shares the file.
            const std::string message = error.what();
            EXPECT_TRUE(message == "Permission denied" || message == "Device or resource busy")
                << message;
        }
        ::CloseHandle(held);
    }
    expectOldFileAlone();

    // Once it is let go, the same save goes through.
    SavePriceData(m_newPrices, file());
    PriceDataSet loaded;
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded, m_newPrices);
}

TEST_F(SaveFaultTest, ImmutableFileIsRefusedAndKept)
{
    // The read-only attribute, the nearest Windows has, is covered with the data file's tests.
    GTEST_SKIP() << "Windows has no immutable flag beyond the read-only attribute";
}
#else

TEST_F(SaveFaultTest, WriteCutByTheFileSizeLimitKeepsTheOldFile)
{
    // The size the new file would have, found by a save that succeeds.
    const fs::path probe = m_dir / "probe";
    SavePriceData(m_newPrices, probe);
    const auto newSize = static_cast<rlim_t>(fs::file_size(probe));
    fs::remove(probe);
    ASSERT_GT(newSize, 2u * 65536u) << "the file should span several write buffers";

    struct Case
    {
        const char *name;
        rlim_t limit;
    };
    const Case cases[] = {
        {"no byte may be written", 0},
        {"fails within the first line", 3},
        {"fails just before a buffer boundary", 65535},
        {"fails just after a buffer boundary", 65537},
        {"fails in the second buffer", 100000},
        {"fails on the very last byte", newSize - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            ScopedFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.isSet());
            try {
                SavePriceData(m_newPrices, file());
                ADD_FAILURE() << "no error";
            } catch (const DataFileError &error) {
                EXPECT_STREQ(error.what(), "File too large");
            }
        }
        expectOldFileAlone();
    }

    // The limits above are tight: at exactly the new size the same save goes through.
    {
        ScopedFileSizeLimit limit(newSize);
        SavePriceData(m_newPrices, file());
    }
    PriceDataSet loaded;
    LoadPriceData(loaded, file());
    EXPECT_EQ(loaded, m_newPrices);
}

// Makes a file immutable while it lives and mutable again however the test leaves, so that the
// folder can always be removed.
class ScopedImmutableFile
{
public:
    explicit ScopedImmutableFile(const fs::path &path) : m_fd(::open(path.c_str(), O_RDONLY))
    {
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &m_flags) != 0)
            return;
        const int immutable = m_flags | FS_IMMUTABLE_FL;
        m_set = ::ioctl(m_fd, FS_IOC_SETFLAGS, &immutable) == 0;
    }
    ~ScopedImmutableFile()
    {
        if (m_set)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScopedImmutableFile(const ScopedImmutableFile &) = delete;
    ScopedImmutableFile &operator=(const ScopedImmutableFile &) = delete;

    bool isSet() const { return m_set; }

private:
    int m_fd;
    int m_flags = 0;
    bool m_set = false;
};

TEST_F(SaveFaultTest, ImmutableFileIsRefusedAndKept)
{
    {
        ScopedImmutableFile immutable(file());
        if (!immutable.isSet())
            GTEST_SKIP() << "this file system or user cannot make a file immutable";

        // The system says it may not be written, so no new file is even begun.
        try {
            SavePriceData(m_newPrices, file());
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            EXPECT_EQ(
                error.what(), "Operation not permitted: " + file().string() + " is read-only");
        }
    }
    expectOldFileAlone();
}
#endif

} // namespace
