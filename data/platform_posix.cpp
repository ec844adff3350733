/*
 * Reads, writes, replaces and removes files through POSIX calls, with most failures thrown as
 * std::system_error holding the errno value. In a save, OutputFile creates and locks a new file,
 * takes over the old one's attributes, is written, flushed and closed; ReplaceAtomically then
 * renames it over the target and FlushFolder syncs the folder. The lock an open OutputFile holds
 * is what RemoveAbandoned tests before it unlinks a leftover. RemoveOnInterrupt shares one global
 * path and flag with its signal handler, so two instances must not be alive at once.
 */
#include "data/platform_posix.h"
#include "data/platform.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/auxv.h>
#endif

namespace platform {

namespace {

[[noreturn]] void throwErrno(int error)
{
    // The generic category holds errno values, so callers can compare the code with std::errc
    // constants.
    throw std::system_error(error, std::generic_category());
}

// Call it straight after the failing call: anything in between, even close, may change errno.
[[noreturn]] void throwErrno()
{
    throwErrno(errno);
}

int fdOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

std::string userName(uid_t uid)
{
    // The entry's strings lie in this buffer, so the name is copied into the result before the
    // buffer goes. An unknown id, or an entry too large for the buffer, gives the number as text.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group entry{};
    group *found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

std::string ownerText(uid_t uid, gid_t gid)
{
    return userName(uid) + ":" + groupName(gid);
}

} // namespace

std::string DescribeError(const std::error_code &error)
{
    std::string text = error.message();
    // Callers go on with ": " and more words, which a final full stop would break up.
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

InputFile::InputFile(const std::filesystem::path &path)
{
    // O_NONBLOCK: a FIFO without a writer would otherwise hold the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throwErrno();
    m_handle = fd;
    struct stat facts
    {
    };
    if (::fstat(fd, &facts) != 0) {
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand;
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(fd);
        m_handle = -1;
        throwErrno(error);
    }
    // Asked of the open descriptor, not of the path, so type, size and time belong to the file
    // that will be read even if the name changes hands.
    m_type = S_ISREG(facts.st_mode) ? FileType::Regular
        : S_ISDIR(facts.st_mode)    ? FileType::Directory
                                    : FileType::Other;
    m_size = static_cast<std::uint64_t>(facts.st_size);
    m_modified =
        std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::seconds(facts.st_mtim.tv_sec)
            + std::chrono::nanoseconds(facts.st_mtim.tv_nsec));
    if (m_type == FileType::Regular)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

InputFile::~InputFile()
{
    if (m_handle >= 0)
        ::close(fdOf(m_handle));
}

std::string InputFile::read(std::size_t limit)
{
    std::string data;
    char buffer[65536];
    while (data.size() < limit) {
        // With a limit of 100000 and full reads, the first asks for 65536 bytes and the second for
        // the remaining 34464.
        const std::size_t wanted = std::min(sizeof buffer, limit - data.size());
        const ssize_t count = ::read(fdOf(m_handle), buffer, wanted);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwErrno();
        }
        if (count == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(count));
    }
    return data;
}

// Never opens an existing file: O_EXCL fails with EEXIST when the name is taken, even by a link to
// nowhere, and PendingFile::create then tries another name.
OutputFile::OutputFile(const std::filesystem::path &path)
{
    // 0666 so that the umask decides, as for any new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        throwErrno();
    // The lock tells RemoveAbandoned in another process that this file is alive. Should one have
    // taken it between the create and the lock, the name is as good as taken.
    struct stat opened
    {
    };
    struct stat named
    {
    };
    // Device and inode together identify a file, so a differing pair means that the name no longer
    // leads to the file just created.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0
        || ::lstat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        ::close(fd);
        throwErrno(EEXIST);
    }
    m_handle = fd;
}

OutputFile::~OutputFile()
{
    if (m_handle >= 0)
        ::close(fdOf(m_handle));
}

void OutputFile::write(std::string_view bytes)
{
    // One call may take only part of the bytes: if 4 of 10 are written, the next round offers the
    // other 6.
    while (!bytes.empty()) {
        const ssize_t count = ::write(fdOf(m_handle), bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwErrno();
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Has to succeed before the rename, or a power cut could leave the target's name on a file whose
// contents never reached the disk.
void OutputFile::flushToDisk()
{
    if (::fsync(fdOf(m_handle)) != 0)
        throwErrno();
}

void OutputFile::close()
{
    const int fd = fdOf(m_handle);
    // Cleared before the call, so the destructor does not close again after a failure, when the
    // number may already belong to another file.
    m_handle = -1;
    if (::close(fd) != 0)
        throwErrno();
}

OwnershipChange OutputFile::keepAttributesOf(const std::filesystem::path &original)
{
    struct stat old
    {
    };
    if (::stat(original.c_str(), &old) != 0)
        return {};
    const int fd = fdOf(m_handle);
    // Owner first: a change of owner clears the set-id bits that fchmod then restores. Where the
    // owner may not be given away (only root may), the group still may be one of the user's own.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);

    struct stat now
    {
    };
    // The outcome is read back from the file, since the owner and group calls above may each have
    // failed; only a difference is reported.
    if (::fstat(fd, &now) != 0)
        throwErrno();
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return {};
    return {true, ownerText(old.st_uid, old.st_gid), ownerText(now.st_uid, now.st_gid)};
}

// Both paths must lie on one file system, which PendingFile ensures by using the target's folder.
// A target that is a link would itself be replaced, hence FollowLinks beforehand.
void ReplaceAtomically(
    const std::filesystem::path &replacement, const std::filesystem::path &target)
{
    if (::rename(replacement.c_str(), target.c_str()) != 0)
        throwErrno();
}

void FlushFolder(const std::filesystem::path &folder) noexcept
{
    // A rename is sure to survive a power cut only once the folder is synced. Failure is ignored,
    // as the new file is already in place by then.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void RemoveFile(const std::filesystem::path &path) noexcept
{
    ::unlink(path.c_str());
}

// The kernel drops a flock when its holder dies, so a file that can be locked at once has no live
// OutputFile behind it. Returns true only if the file was unlinked.
bool RemoveAbandoned(const std::filesystem::path &path) noexcept
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened
    {
    };
    struct stat named
    {
    };
    // Unlink only the file that was locked, not one that took its name meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
        && ::lstat(path.c_str(), &named) == 0 && S_ISREG(opened.st_mode)
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::filesystem::path FollowLinks(const std::filesystem::path &path)
{
    std::filesystem::path current = path;
    // The kernel's own limit on a chain of links.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat facts
        {
        };
        // A path that does not exist is returned as it stands, so a link to nowhere yields the
        // name it points to, where a save can create the file.
        if (::lstat(current.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode))
            return current;
        // Some file systems, such as /proc, give a link's size as 0; 255 is then assumed.
        std::vector<char> buffer(
            static_cast<std::size_t>(facts.st_size > 0 ? facts.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            throwErrno();
        const std::filesystem::path link(
            std::string(buffer.data(), static_cast<std::size_t>(length)));
        // A relative link counts from the folder that holds it: "v2/list" read from /data/list
        // becomes /data/v2/list.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    throwErrno(ELOOP);
}

// True only if no class of user has a write bit: mode 0444 counts, 0644 does not. Root passes an
// access check on either, so WriteAccess cannot stand in for this.
bool IsMarkedReadOnly(const std::filesystem::path &file)
{
    struct stat facts
    {
    };
    return ::stat(file.c_str(), &facts) == 0 && (facts.st_mode & 0222) == 0;
}

std::error_code WriteAccess(const std::filesystem::path &fileOrFolder)
{
    struct stat facts
    {
    };
    // Creating or renaming an entry in a folder needs search permission besides write permission.
    // AT_EACCESS tests the effective ids, which opening a file uses too.
    int mode = W_OK;
    if (::stat(fileOrFolder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode))
        mode |= X_OK;
    if (::faccessat(AT_FDCWD, fileOrFolder.c_str(), mode, AT_EACCESS) != 0)
        return {errno, std::generic_category()};
    return {};
}

namespace {

// What the signal handler may touch: a fixed buffer and lock-free flags.
char g_interruptPath[PATH_MAX];
std::atomic<bool> g_interruptArmed{false};
constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(InterruptSignals)];
bool g_installed[std::size(InterruptSignals)];

extern "C" void removeAndEnd(int signal)
{
    // The exchange lets one caller at most do the unlink, even if a second signal interrupts this
    // handler. Only async-signal-safe calls may be added here.
    if (g_interruptArmed.exchange(false))
        ::unlink(g_interruptPath);
    // SA_RESETHAND has restored the default action; it takes effect once the handler returns.
    ::raise(signal);
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path &path)
{
    const std::string &text = path.native();
    if (text.size() >= sizeof g_interruptPath)
        return;
    // The path is complete, with its null byte, before the flag is set, so the handler cannot
    // unlink a half-copied name.
    std::memcpy(g_interruptPath, text.c_str(), text.size() + 1);
    g_interruptArmed = true;
    // Only signals that would end the program: one it ignores or handles itself leaves the
    // save running, and the file must stay for it.
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i) {
        g_installed[i] = false;
        struct sigaction current
        {
        };
        // With SA_SIGINFO the handler is held in sa_sigaction, so the flag is tested before
        // sa_handler is read.
        if (::sigaction(InterruptSignals[i], nullptr, &current) != 0
            || (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler
        {
        };
        handler.sa_handler = removeAndEnd;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        g_installed[i] = ::sigaction(InterruptSignals[i], &handler, &g_previous[i]) == 0;
    }
}

RemoveOnInterrupt::~RemoveOnInterrupt()
{
    disarm();
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i) {
        // Puts back only what the constructor replaced; g_previous holds nothing usable for the
        // other signals.
        if (g_installed[i])
            ::sigaction(InterruptSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
}

// Called once the file has its final name. The handlers stay installed, so a signal still ends the
// program but removes nothing.
void RemoveOnInterrupt::disarm() noexcept
{
    g_interruptArmed = false;
}

std::filesystem::path ProgramDirectoryFrom(
    const std::filesystem::path &procExeLink, const char *execName)
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink(procExeLink, error);
    if (!error)
        return program.parent_path();
    // Without /proc: the pathname execve was given, which is the file it ran, unlike argv[0]
    // that the caller may set to anything.
    if (execName && *execName) {
        const auto started = std::filesystem::absolute(execName, error);
        if (!error && std::filesystem::is_regular_file(started, error)) {
            // Resolves links, so a program started through a link in /usr/bin is placed in the
            // folder of its real file. If that fails, the unresolved path serves.
            const auto resolved = std::filesystem::canonical(started, error);
            return (error ? started : resolved).parent_path();
        }
    }
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
        "the folder of the running program cannot be found (" + procExeLink.string()
            + " cannot be read)");
}

std::filesystem::path ProgramDirectory()
{
    const char *execName = nullptr;
#ifdef __linux__
    // getauxval returns 0 when the entry is absent, which arrives as a null execName and skips the
    // fallback.
    execName = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
#endif
    return ProgramDirectoryFrom("/proc/self/exe", execName);
}

} // namespace platform
