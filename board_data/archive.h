#pragma once

// The customer's files as the readers take them: a zip (with folders, one zip inside it, the
// Finder's __MACOSX/ left out) opened into its files, loose files as they are. Unpacking is
// minizip's and zlib's; each limit below keeps a hostile archive from holding the memory or the
// time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BoardData {

struct InputFile
{
    std::string name; // as the customer sees it: a path inside the zip, or the file's own name
    std::string bytes;
};

// Any one file, loose or unpacked; a larger one is refused, not cut.
inline constexpr std::size_t MaxFileSize = 50 * 1024 * 1024;
// All unpacked files together.
inline constexpr std::size_t MaxTotalSize = 100 * 1024 * 1024;
// Entries of all the archives together.
inline constexpr std::size_t MaxArchiveEntries = 1000;
// A zip inside the zip is opened; one more level down is not.
inline constexpr int MaxArchiveDepth = 2;

struct Unpacked
{
    std::vector<InputFile> files;
    std::vector<std::string> notes; // Czech: entries left out and why
    std::string error; // Czech; when not empty nothing is read
};

bool IsZip(std::string_view bytes);

// Opens every zip among the files (and the zips inside them, one level deep); other files pass
// through.
Unpacked Unpack(std::vector<InputFile> files);

} // namespace BoardData
