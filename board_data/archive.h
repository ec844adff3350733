#pragma once

// The customer's files as the readers take them: a zip (with folders, one zip inside it, the
// Finder's __MACOSX/ left out) opened into its files, loose files as they are. The zip's directory
// is read here; a deflated entry is inflated by the caller's inflater (zlib in the programs, the
// browser's own decompression on the web page), so that both read a zip alike. Each limit below
// keeps a hostile archive from holding the memory or the time.

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Deflated entries the inflater could not give yet (the page's, which inflates
    // asynchronously): ask again once it has them. Nothing else of the result counts then.
    bool pending = false;
};

// One deflated entry of a zip, as the inflater gets it.
struct DeflatedEntry
{
    std::string_view archive; // the zip's name
    std::uint64_t offset = 0; // of the entry's local header in the zip
    std::string_view compressed; // raw deflate data
    std::uint64_t size = 0; // as the zip's directory says
    std::uint32_t crc = 0;
};

enum class Inflation { Done, Broken, Pending };

// Inflates `entry.compressed` into `bytes`, stopping once more than `limit` bytes have come
// (those limit + 1 bytes are enough to refuse the entry). Broken: not a whole deflate stream,
// or data after its end.
using Inflater =
    std::function<Inflation(const DeflatedEntry &entry, std::size_t limit, std::string &bytes)>;

bool IsZip(std::string_view bytes);

// zlib's inflate, for the programs.
Inflation InflateWithZlib(const DeflatedEntry &entry, std::size_t limit, std::string &bytes);

// Opens every zip among the files (and the zips inside them, one level deep); other files pass
// through.
Unpacked Unpack(std::vector<InputFile> files, const Inflater &inflate);

} // namespace BoardData
