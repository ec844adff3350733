// The programs' side of unpacking: zlib inflates. The web page has no zlib and inflates in the
// browser, so this file stays out of its build.

#include "board_data/archive.h"
#include "board_data/board_data.h"

#include <zlib.h>

#include <limits>

namespace BoardData {

Inflation InflateWithZlib(const DeflatedEntry &entry, std::size_t limit, std::string &bytes)
{
    z_stream stream{};
    // Raw deflate, as a zip holds it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Inflation::Broken;
    // Room for what the directory says, within the limit: no doubling on the way to 50 MB.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, limit + 1)));
    std::string_view input = entry.compressed;
    char buffer[64 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END && bytes.size() <= limit) {
        const auto take = std::min<std::size_t>(input.size(), std::numeric_limits<uInt>::max());
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
        stream.avail_in = static_cast<uInt>(take);
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        input.remove_prefix(take - stream.avail_in);
        bytes.append(buffer, sizeof buffer - stream.avail_out);
        if (status == Z_BUF_ERROR && input.empty())
            break; // the data ended before the stream did
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    if (bytes.size() > limit) {
        bytes.resize(limit + 1);
        return Inflation::Done;
    }
    return status == Z_STREAM_END && input.empty() ? Inflation::Done : Inflation::Broken;
}

Findings ReadBoardData(std::vector<InputFile> files)
{
    return ReadUnpacked(Unpack(std::move(files), InflateWithZlib));
}

} // namespace BoardData
