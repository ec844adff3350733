#pragma once

// The POSIX half of the platform layer beyond its common header, for the tests that reach in.

#include <filesystem>

namespace platform {

// The folder of the running program: the target of `procExeLink` ("/proc/self/exe") where it
// reads, else the pathname the program was started by as execve recorded it (`execName`), made
// absolute against the working directory. Throws when neither names an existing file.
std::filesystem::path ProgramDirectoryFrom(
    const std::filesystem::path &procExeLink, const char *execName);

} // namespace platform
