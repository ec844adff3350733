#pragma once

// What the data file needs of the operating system, in one small layer chosen at build time:
// platform_posix.cpp or platform_windows.cpp. Everything else in data/ is portable.
//
// Failures throw std::system_error. Its code is an errno value (std::generic_category) wherever
// the platform's own error has one, so that callers compare it with std::errc on every platform;
// DescribeError turns it into the text a user reads.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// The system's description of an error, without a final full stop.
std::string DescribeError(const std::error_code &error);

enum class FileType { Regular, Directory, Other };

// A file opened for reading in binary mode. Opening never waits (for a FIFO's writer, say), so
// that the caller can look at the type and size before it reads a byte.
class InputFile
{
public:
    explicit InputFile(const std::filesystem::path &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    FileType type() const { return m_type; }
    std::uint64_t size() const { return m_size; }
    // The last change of the file's content, as the system dates it.
    std::chrono::sys_time<std::chrono::nanoseconds> modified() const { return m_modified; }
    // Reads on to the end of the file, but no more than `limit` bytes.
    std::string read(std::size_t limit);

private:
    std::intptr_t m_handle = -1;
    FileType m_type = FileType::Other;
    std::uint64_t m_size = 0;
    std::chrono::sys_time<std::chrono::nanoseconds> m_modified{};
};

// The owner and group a replacement file got, when they differ from those of the file it
// replaces because this user may not set them. Texts are "user:group", by name where known.
struct OwnershipChange
{
    bool changed = false;
    std::string before;
    std::string after;
};

// A new file for writing in binary mode, which must not exist yet (std::errc::file_exists). While
// it is open, no other process's RemoveAbandoned takes it.
class OutputFile
{
public:
    explicit OutputFile(const std::filesystem::path &path);
    // Closes the file if it is still open, without flushing it to disk.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void write(std::string_view bytes);
    void flushToDisk();
    void close();

    // Gives the file the permissions, owner and group of `original`, as far as this user may; on
    // Windows its attributes (hidden, system, archive).
    OwnershipChange keepAttributesOf(const std::filesystem::path &original);

private:
    std::intptr_t m_handle = -1;
};

// Puts `replacement` in place of `target` in one step: a reader sees either the old file or the
// new one, and on failure the old file stays whole. Both lie in the same folder.
void ReplaceAtomically(
    const std::filesystem::path &replacement, const std::filesystem::path &target);

// Makes a replacement in `folder` survive a power cut where the platform needs a call for that.
// Best effort: the replacement has already happened.
void FlushFolder(const std::filesystem::path &folder) noexcept;

void RemoveFile(const std::filesystem::path &path) noexcept;

// Removes a file that an ended program left behind: true when it was removed, false when it is
// gone, or an OutputFile holds it open still.
bool RemoveAbandoned(const std::filesystem::path &path) noexcept;

// The file a chain of symbolic links ends at, or `path` itself when it is no link; it need not
// exist. A relative link counts from the folder of the link.
std::filesystem::path FollowLinks(const std::filesystem::path &path);

// True when the file is marked read-only for everyone: no write permission at all on POSIX, the
// read-only attribute on Windows. Such a file is not to be replaced, whoever saves.
bool IsMarkedReadOnly(const std::filesystem::path &file);

// Whether this user may write the file, or create files in the folder: the reason when not.
std::error_code WriteAccess(const std::filesystem::path &fileOrFolder);

// While one lives, an interruption that ends the program (SIGINT, SIGTERM or SIGHUP left at their
// default action; Ctrl+C or a closed console on Windows) removes `path` first. One at a time.
class RemoveOnInterrupt
{
public:
    explicit RemoveOnInterrupt(const std::filesystem::path &path);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt &) = delete;
    RemoveOnInterrupt &operator=(const RemoveOnInterrupt &) = delete;

    // The file is no longer this guard's to remove (it has been put in place).
    void disarm() noexcept;
};

// The folder of the running program file. Throws when the platform cannot tell; the caller must
// then not guess (the working directory is no substitute).
std::filesystem::path ProgramDirectory();

} // namespace platform
