#pragma once

// Test support without Qt: a scratch folder per test, and whole-file reads and writes that fail
// loudly, so that a missing file never passes for an empty one.

#include <filesystem>
#include <string>
#include <string_view>

// A new empty folder under the system's temporary folder, removed with all it holds when the
// object goes. Each object has its own folder, so tests may run in parallel.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path path(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The file's bytes; throws std::runtime_error naming the file when it cannot be read.
std::string readFile(const std::filesystem::path &file);
// Creates or replaces the file; throws std::runtime_error naming the file on failure.
void writeFile(const std::filesystem::path &file, std::string_view bytes);
