#include "board_data/archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace BoardData {

bool IsZip(std::string_view bytes)
{
    return bytes.starts_with(std::string_view("PK\x03\x04", 4))
        || bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

namespace {

// minizip reads through these callbacks from the bytes in memory, so nothing touches a disk.
struct Stream
{
    std::string_view bytes;
    std::size_t position = 0;
};

voidpf openStream(voidpf opaque, const void *, int)
{
    static_cast<Stream *>(opaque)->position = 0;
    return opaque;
}

uLong readStream(voidpf, voidpf stream, void *buffer, uLong size)
{
    Stream &s = *static_cast<Stream *>(stream);
    const std::size_t count = std::min<std::size_t>(size, s.bytes.size() - s.position);
    std::memcpy(buffer, s.bytes.data() + s.position, count);
    s.position += count;
    return static_cast<uLong>(count);
}

uLong writeStream(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T tellStream(voidpf, voidpf stream)
{
    return static_cast<Stream *>(stream)->position;
}

long seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    Stream &s = *static_cast<Stream *>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = s.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = s.bytes.size();
    if (offset > s.bytes.size() - std::min<ZPOS64_T>(base, s.bytes.size()))
        return -1;
    s.position = static_cast<std::size_t>(base + offset);
    return 0;
}

int closeStream(voidpf, voidpf)
{
    return 0;
}

int errorStream(voidpf, voidpf)
{
    return 0;
}

std::string megabytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

class Unpacker
{
public:
    Unpacked result;

    void add(InputFile file, int depth)
    {
        if (!result.error.empty())
            return;
        if (file.bytes.size() > MaxFileSize) {
            result.error = "soubor " + file.name + " je větší než " + megabytes(MaxFileSize);
            return;
        }
        if (!IsZip(file.bytes)) {
            if ((m_total += file.bytes.size()) > MaxTotalSize) {
                result.error = "soubory jsou dohromady větší než " + megabytes(MaxTotalSize);
                return;
            }
            result.files.push_back(std::move(file));
            return;
        }
        if (depth >= MaxArchiveDepth) {
            result.notes.push_back("archiv " + file.name
                + " je v archivu vnořeném do archivu; takto hluboko se nečte");
            return;
        }
        open(file, depth);
    }

private:
    void open(const InputFile &archive, int depth)
    {
        Stream stream{archive.bytes};
        zlib_filefunc64_def functions{};
        functions.zopen64_file = openStream;
        functions.zread_file = readStream;
        functions.zwrite_file = writeStream;
        functions.ztell64_file = tellStream;
        functions.zseek64_file = seekStream;
        functions.zclose_file = closeStream;
        functions.zerror_file = errorStream;
        functions.opaque = &stream;
        const std::unique_ptr<void, int (*)(unzFile)> zip(
            unzOpen2_64(archive.name.c_str(), &functions), unzClose);
        if (!zip) {
            result.error = "archiv " + archive.name + " je poškozený nebo to není archiv ZIP";
            return;
        }
        unz_global_info64 info{};
        if (unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK) {
            result.error = "archiv " + archive.name + " je poškozený";
            return;
        }
        if ((m_entries += info.number_entry) > MaxArchiveEntries) {
            result.error = "archiv " + archive.name + " má víc než "
                + std::to_string(MaxArchiveEntries) + " souborů";
            return;
        }
        // The archive's own name leads the names inside a zip that was itself inside one.
        const std::string prefix = depth == 0 ? std::string() : archive.name + "/";
        for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK;
             status = unzGoToNextFile(zip.get())) {
            unz_file_info64 entry{};
            char name[1024] = {};
            if (unzGetCurrentFileInfo64(
                    zip.get(), &entry, name, sizeof name - 1, nullptr, 0, nullptr, 0)
                != UNZ_OK) {
                result.error = "archiv " + archive.name + " je poškozený";
                return;
            }
            const std::string path = name;
            if (path.ends_with('/') || path.starts_with("__MACOSX/")
                || path.find("/__MACOSX/") != std::string::npos)
                continue;
            if (entry.flag & 1) {
                result.notes.push_back("soubor " + prefix + path + " je zašifrovaný, nečte se");
                continue;
            }
            InputFile file{prefix + path, {}};
            if (!read(zip.get(), file, entry.uncompressed_size))
                return;
            add(std::move(file), depth + 1);
            if (!result.error.empty())
                return;
        }
    }

    // Reads the current entry, stopping at the limit whatever the archive says its size is.
    bool read(unzFile zip, InputFile &file, ZPOS64_T size)
    {
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            result.error = "soubor " + file.name + " v archivu nelze rozbalit";
            return false;
        }
        // Room for what the archive says, within the limit: no doubling on the way to 50 MB.
        file.bytes.reserve(static_cast<std::size_t>(
            std::min<ZPOS64_T>(size, static_cast<ZPOS64_T>(MaxFileSize) + 1)));
        char buffer[64 * 1024];
        for (;;) {
            const int count = unzReadCurrentFile(zip, buffer, sizeof buffer);
            if (count < 0) {
                unzCloseCurrentFile(zip);
                result.error = "soubor " + file.name + " v archivu je poškozený";
                return false;
            }
            if (count == 0)
                break;
            if (file.bytes.size() + static_cast<std::size_t>(count) > MaxFileSize) {
                unzCloseCurrentFile(zip);
                result.error =
                    "soubor " + file.name + " je po rozbalení větší než " + megabytes(MaxFileSize);
                return false;
            }
            file.bytes.append(buffer, static_cast<std::size_t>(count));
        }
        if (unzCloseCurrentFile(zip) == UNZ_CRCERROR) {
            result.error = "soubor " + file.name + " v archivu je poškozený (nesouhlasí CRC)";
            return false;
        }
        return true;
    }

    std::size_t m_total = 0;
    std::size_t m_entries = 0;
};

} // namespace

Unpacked Unpack(std::vector<InputFile> files)
{
    Unpacker unpacker;
    for (InputFile &file : files)
        unpacker.add(std::move(file), 0);
    if (!unpacker.result.error.empty())
        unpacker.result.files.clear();
    return std::move(unpacker.result);
}

} // namespace BoardData
