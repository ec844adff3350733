#include "data/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <vector>

namespace platform {

namespace {

// The Win32 errors a user meets with files, as the errno values callers compare with; the rest
// keep their own code and the system's text.
std::error_code fromWin32(DWORD code)
{
    int error = 0;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        error = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        error = EACCES;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        error = EBUSY;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        error = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        error = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        error = EROFS;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        error = ENOMEM;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        error = ENAMETOOLONG;
        break;
    default:
        return {static_cast<int>(code), std::system_category()};
    }
    return {error, std::generic_category()};
}

[[noreturn]] void throwLastError()
{
    throw std::system_error(fromWin32(::GetLastError()));
}

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t handleValue(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

std::string utf8(const wchar_t *text, int length)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace

std::string DescribeError(const std::error_code &error)
{
    std::string text;
    if (error.category() == std::system_category()) {
        wchar_t *buffer = nullptr;
        const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER
                | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<LPWSTR>(&buffer), 0,
            nullptr);
        if (length > 0 && buffer)
            text = utf8(buffer, static_cast<int>(length));
        if (buffer)
            ::LocalFree(buffer);
    }
    if (text.empty())
        text = error.message();
    while (!text.empty() && (text.back() == '.' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

InputFile::InputFile(const std::filesystem::path &path)
{
    // Backup semantics lets a folder open too, so that it is refused as one.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwLastError();
    m_handle = handleValue(handle);
    BY_HANDLE_FILE_INFORMATION facts{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &facts)) {
        m_type = FileType::Other;
        return;
    }
    m_type = (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileType::Directory
                                                                 : FileType::Regular;
    m_size = (static_cast<std::uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    // 100 ns steps since 1601, which lies 11644473600 s before the Unix epoch.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(facts.ftLastWriteTime.dwHighDateTime) << 32)
        | facts.ftLastWriteTime.dwLowDateTime;
    m_modified = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::nanoseconds((static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100));
}

InputFile::~InputFile()
{
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(m_handle));
}

std::string InputFile::read(std::size_t limit)
{
    std::string data;
    char buffer[65536];
    while (data.size() < limit) {
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - data.size()));
        DWORD count = 0;
        if (!::ReadFile(handleOf(m_handle), buffer, wanted, &count, nullptr))
            throwLastError();
        if (count == 0)
            break;
        data.append(buffer, count);
    }
    return data;
}

OutputFile::OutputFile(const std::filesystem::path &path)
{
    // Shared for deletion only, so that an interruption can remove it while it is open, while
    // RemoveAbandoned, which asks for it alone, sees it is alive.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwLastError();
    m_handle = handleValue(handle);
}

OutputFile::~OutputFile()
{
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(m_handle));
}

void OutputFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD count = 0;
        if (!::WriteFile(handleOf(m_handle), bytes.data(), wanted, &count, nullptr))
            throwLastError();
        bytes.remove_prefix(count);
    }
}

void OutputFile::flushToDisk()
{
    if (!::FlushFileBuffers(handleOf(m_handle)))
        throwLastError();
}

void OutputFile::close()
{
    const HANDLE handle = handleOf(m_handle);
    m_handle = handleValue(INVALID_HANDLE_VALUE);
    if (!::CloseHandle(handle))
        throwLastError();
}

OwnershipChange OutputFile::keepAttributesOf(const std::filesystem::path &original)
{
    // The replacement gets its access rights from the folder, as the old file did when it was
    // made; the attributes a user sets (hidden, archive) come over. Owners are not changed here.
    const DWORD attributes = ::GetFileAttributesW(original.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    const DWORD kept = attributes
        & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
            | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    FILE_BASIC_INFO info{}; // times of 0 are left as they are
    info.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(handleOf(m_handle), FileBasicInfo, &info, sizeof info))
        throwLastError();
    return {};
}

namespace {

// The full path with its drive and backslashes only, as the calls below are documented to take.
std::wstring fullPath(const std::filesystem::path &path)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(
            path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            throwLastError();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

} // namespace

void ReplaceAtomically(
    const std::filesystem::path &replacement, const std::filesystem::path &target)
{
    // A rename that replaces: one step of the file system, so the old file is whole until the
    // new one takes its name. ReplaceFileW is not that: without a backup file, a failure part-way
    // can leave no file under the name (ERROR_UNABLE_TO_MOVE_REPLACEMENT), and Wine's moves the
    // old file aside first. A file another program holds open without leave to delete it is not
    // replaced (ERROR_ACCESS_DENIED or ERROR_SHARING_VIOLATION).
    if (!::MoveFileExW(fullPath(replacement).c_str(), fullPath(target).c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throwLastError();
}

void FlushFolder(const std::filesystem::path &) noexcept
{
    // The replacement is written through to disk by the calls that make it.
}

void RemoveFile(const std::filesystem::path &path) noexcept
{
    ::DeleteFileW(path.c_str());
}

bool RemoveAbandoned(const std::filesystem::path &path) noexcept
{
    // Alone or not at all: a file some program still holds open is in use.
    const HANDLE handle = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    return ::CloseHandle(handle) != 0;
}

std::filesystem::path FollowLinks(const std::filesystem::path &path)
{
    // Symbolic links to files are rare on Windows and need rights to make; the path is used as
    // given.
    return path;
}

bool IsMarkedReadOnly(const std::filesystem::path &file)
{
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::error_code WriteAccess(const std::filesystem::path &)
{
    // Access rights here are lists that only an attempt reads reliably; the attempt reports.
    return {};
}

namespace {

wchar_t g_interruptPath[32768];
std::atomic<bool> g_interruptArmed{false};

BOOL WINAPI removeOnConsoleEvent(DWORD)
{
    // The file is still open; it goes once the process ends and closes it.
    if (g_interruptArmed.exchange(false))
        ::DeleteFileW(g_interruptPath);
    return FALSE;
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path &path)
{
    const std::wstring &text = path.native();
    if (text.size() >= std::size(g_interruptPath))
        return;
    std::wmemcpy(g_interruptPath, text.c_str(), text.size() + 1);
    g_interruptArmed = true;
    ::SetConsoleCtrlHandler(removeOnConsoleEvent, TRUE);
}

RemoveOnInterrupt::~RemoveOnInterrupt()
{
    disarm();
    ::SetConsoleCtrlHandler(removeOnConsoleEvent, FALSE);
}

void RemoveOnInterrupt::disarm() noexcept
{
    g_interruptArmed = false;
}

std::filesystem::path ProgramDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            throwLastError();
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
