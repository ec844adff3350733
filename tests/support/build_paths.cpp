/*
 * Finds the build's files from the place of the running test program, so the current directory
 * does not matter. The program's folder is the bin folder, and the build folder is its parent. The
 * source tree cannot be derived that way and comes from the environment. A failed lookup prints a
 * message and aborts.
 */
#include "tests/support/build_paths.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::filesystem::path RunningProgram()
{
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            break;
        // A result as long as the buffer means the path was cut off, so the buffer doubles, from
        // 260 to 520 characters and on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return path;
#endif
    std::fputs("The test cannot tell where its program lies.\n", stderr);
    std::abort();
}

} // namespace

std::filesystem::path BuildBinFolder()
{
    static const std::filesystem::path folder = RunningProgram().parent_path();
    return folder;
}

std::filesystem::path BuildFolder()
{
    return BuildBinFolder().parent_path();
}

std::string DefaultDataFile()
{
    return (BuildBinFolder() / "Tessaroquint.DAT").string();
}

std::string BuildProgram(std::string_view name)
{
    std::string file(name);
#ifdef _WIN32
    file += ".exe";
#endif
    return (BuildBinFolder() / file).string();
}

std::filesystem::path SourceFile(std::string_view relative)
{
    const char *source = std::getenv("TESSAROQUINT_SOURCE_DIR");
    if (source == nullptr || *source == '\0') {
        std::fputs("TESSAROQUINT_SOURCE_DIR is not set: run the test through ctest, or set it to "
                   "the source tree.\n",
            stderr);
        std::abort();
    }
    // An absolute `relative` would replace the source folder instead of extending it.
    return std::filesystem::path(source) / std::filesystem::path(relative);
}
