/*
 * Turns the given files into one flat list, putting the files found in a zip in its place. Unpack
 * feeds them to a single Unpacker, whose add() keeps a plain file or passes a zip to open(), which
 * finds the directory, walks its entries, extracts them and hands each back to add() one level
 * deeper. The limits and the first error are shared by the whole run, and that error ends it. An
 * entry the inflater cannot give yet makes the whole result pending.
 */
#include "board_data/archive.h"

#include <algorithm>
#include <array>
#include <optional>

namespace BoardData {

// Goes by the first four bytes, not the name: a local file header, or the end record with which a
// zip without entries begins.
bool IsZip(std::string_view bytes)
{
    return bytes.starts_with(std::string_view("PK\x03\x04", 4))
        || bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

namespace {

// CRC-32 of the zip format, by table. The page has no zlib to take it from, and both sides must
// refuse the same entries.
std::uint32_t crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Little-endian fields of the zip's records, read within the bytes or not at all.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) { }

    bool has(std::uint64_t position, std::uint64_t count) const
    {
        // Subtracting instead of adding keeps huge counts from wrapping: with 100 bytes, position
        // 90 and count 20, the test 20 <= 10 fails.
        return position <= m_bytes.size() && count <= m_bytes.size() - position;
    }
    // Checks nothing, so has() must come first; `size` is at most 8. The bytes 34 12 (hex) give
    // 0x1234. Without the unsigned cast a byte from 0x80 up could be sign-extended and set all the
    // higher bits.
    std::uint64_t number(std::uint64_t position, int size) const
    {
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(m_bytes[position + i]);
        return value;
    }
    bool signature(std::uint64_t position, const char *four) const
    {
        return has(position, 4) && m_bytes.substr(position, 4) == std::string_view(four, 4);
    }
    std::string_view text(std::uint64_t position, std::uint64_t count) const
    {
        return m_bytes.substr(position, count);
    }

private:
    std::string_view m_bytes;
};

struct Directory
{
    std::uint64_t entries = 0;
    std::uint64_t start = 0; // of the first entry record
    std::uint64_t shift = 0; // bytes before the zip proper (a self-extracting stub)
};

constexpr std::uint64_t EndRecordSize = 22;

// The end record, searched from the back past a comment of up to 64 kB; its Zip64 twin when the
// 32-bit fields are full.
std::optional<Directory> findDirectory(const Reader &zip, std::uint64_t size)
{
    if (size < EndRecordSize)
        return std::nullopt;
    // The comment's length is a 16-bit field, which bounds the search: for 100000 bytes it runs
    // from 99978 down to 34443.
    const std::uint64_t lowest = size > EndRecordSize + 0xffff ? size - EndRecordSize - 0xffff : 0;
    std::uint64_t end = size - EndRecordSize;
    while (!zip.signature(end, "PK\x05\x06")) {
        if (end == lowest)
            return std::nullopt;
        --end;
    }
    std::uint64_t disk = zip.number(end + 4, 2), directoryDisk = zip.number(end + 6, 2);
    std::uint64_t here = zip.number(end + 8, 2), entries = zip.number(end + 10, 2);
    std::uint64_t directorySize = zip.number(end + 12, 4), offset = zip.number(end + 16, 4);
    std::uint64_t recordEnd = end;
    // The Zip64 locator takes the 20 bytes just before the end record. Where it is found, the
    // values of the record it points to replace all those read above, and the directory is taken
    // to end at that record instead.
    if (end >= 20 && zip.signature(end - 20, "PK\x06\x07")) {
        const std::uint64_t big = zip.number(end - 20 + 8, 8);
        if (!zip.has(big, 56) || !zip.signature(big, "PK\x06\x06"))
            return std::nullopt;
        disk = zip.number(big + 16, 4);
        directoryDisk = zip.number(big + 20, 4);
        here = zip.number(big + 24, 8);
        entries = zip.number(big + 32, 8);
        directorySize = zip.number(big + 40, 8);
        offset = zip.number(big + 48, 8);
        recordEnd = big;
    }
    // One disk only: a split archive is not whole.
    if (disk != 0 || directoryDisk != 0 || here != entries)
        return std::nullopt;
    if (offset > recordEnd || directorySize > recordEnd - offset)
        return std::nullopt;
    // The directory is taken to end right where the end record begins, so what its stated offset
    // and size leave over lies in front of the zip. With recordEnd 1512, offset 900 and size 100
    // the shift is 512 and the first entry record is at 1412.
    const std::uint64_t shift = recordEnd - offset - directorySize;
    return Directory{entries, offset + shift, shift};
}

// As the directory states it; `offset` counts from the zip proper, so Directory::shift is still to
// be added. The numbers are 64 bits wide because Zip64 values may replace the 32-bit ones.
struct Entry
{
    std::string name;
    std::uint64_t flags = 0, method = 0, crc = 0;
    std::uint64_t compressedSize = 0, size = 0, offset = 0;
};

// Reads the entry record at `position` and moves past it.
std::optional<Entry> readEntry(const Reader &zip, std::uint64_t &position)
{
    if (!zip.has(position, 46) || !zip.signature(position, "PK\x01\x02"))
        return std::nullopt;
    Entry entry;
    entry.flags = zip.number(position + 8, 2);
    entry.method = zip.number(position + 10, 2);
    entry.crc = zip.number(position + 16, 4);
    entry.compressedSize = zip.number(position + 20, 4);
    entry.size = zip.number(position + 24, 4);
    const std::uint64_t nameLength = zip.number(position + 28, 2);
    const std::uint64_t extraLength = zip.number(position + 30, 2);
    const std::uint64_t commentLength = zip.number(position + 32, 2);
    entry.offset = zip.number(position + 42, 4);
    const std::uint64_t name = position + 46, extra = name + nameLength;
    if (!zip.has(name, nameLength + extraLength + commentLength))
        return std::nullopt;
    entry.name = std::string(zip.text(name, nameLength));
    // The Zip64 field holds, in this order, those sizes whose 32-bit field is full.
    for (std::uint64_t at = extra; at + 4 <= extra + extraLength;) {
        const std::uint64_t id = zip.number(at, 2), length = zip.number(at + 2, 2);
        if (at + 4 + length > extra + extraLength)
            return std::nullopt;
        if (id == 1) {
            std::uint64_t field = at + 4;
            // Values that are not full take no room in the field: when only the offset is
            // 0xffffffff, the first 8 bytes are the offset. The size comes before the compressed
            // size here, the reverse of the record's own order.
            for (std::uint64_t *value : {&entry.size, &entry.compressedSize, &entry.offset}) {
                if (*value != 0xffffffffu)
                    continue;
                if (field + 8 > at + 4 + length)
                    return std::nullopt;
                *value = zip.number(field, 8);
                field += 8;
            }
        }
        at += 4 + length;
    }
    position = extra + extraLength + commentLength;
    return entry;
}

std::string megabytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// Collects the result over all files and nested archives, so the limits count them together. An
// instance serves one run: once `result.error` is set, add() takes nothing more.
class Unpacker
{
public:
    explicit Unpacker(const Inflater &inflate) : m_inflate(inflate) { }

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
        // Files given to Unpack have depth 0, those inside a zip depth 1: a zip at depth 1 is
        // still opened, one at depth 2 only leaves a note and reading goes on.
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
        const Reader zip(archive.bytes);
        const std::optional<Directory> directory = findDirectory(zip, archive.bytes.size());
        if (!directory) {
            result.error = "archiv " + archive.name + " je poškozený nebo to není archiv ZIP";
            return;
        }
        // Adds the number the directory states before an entry is read, so folders and left-out
        // entries count too.
        if ((m_entries += directory->entries) > MaxArchiveEntries) {
            result.error = "archiv " + archive.name + " má víc než "
                + std::to_string(MaxArchiveEntries) + " souborů";
            return;
        }
        // The archive's own name leads the names inside a zip that was itself inside one.
        const std::string prefix = depth == 0 ? std::string() : archive.name + "/";
        std::uint64_t position = directory->start;
        for (std::uint64_t i = 0; i < directory->entries; ++i) {
            const std::optional<Entry> entry = readEntry(zip, position);
            if (!entry) {
                result.error = "archiv " + archive.name + " je poškozený";
                return;
            }
            const std::string &path = entry->name;
            if (path.ends_with('/') || path.starts_with("__MACOSX/")
                || path.find("/__MACOSX/") != std::string::npos)
                continue;
            if (entry->flags & 1) {
                result.notes.push_back("soubor " + prefix + path + " je zašifrovaný, nečte se");
                continue;
            }
            InputFile file{prefix + path, {}};
            const Inflation read = extract(archive, zip, directory->shift, *entry, file);
            if (read == Inflation::Broken)
                return;
            // Going on past a pending entry lets the inflater be asked for the later ones in the
            // same run.
            if (read == Inflation::Pending) {
                result.pending = true;
                continue;
            }
            add(std::move(file), depth + 1);
            if (!result.error.empty())
                return;
        }
    }

    // The entry's bytes, checked against its size limit and its CRC.
    Inflation extract(const InputFile &archive, const Reader &zip, std::uint64_t shift,
        const Entry &entry, InputFile &file)
    {
        const std::uint64_t local = entry.offset + shift;
        if (!zip.has(local, 30) || !zip.signature(local, "PK\x03\x04")) {
            result.error = "soubor " + file.name + " v archivu nelze rozbalit";
            return Inflation::Broken;
        }
        // The local header has name and extra lengths of its own, which may differ from the
        // directory's, so the data are found by these. A name of 8 bytes and no extra field put
        // them at local + 38.
        const std::uint64_t data =
            local + 30 + zip.number(local + 26, 2) + zip.number(local + 28, 2);
        if (!zip.has(data, entry.compressedSize)) {
            result.error = "soubor " + file.name + " v archivu je poškozený";
            return Inflation::Broken;
        }
        const std::string_view compressed = zip.text(data, entry.compressedSize);
        if (entry.method == 0) {
            // One byte over the limit is enough for the size check below to refuse the file,
            // without copying the rest.
            file.bytes.assign(compressed.substr(0, MaxFileSize + 1));
        } else if (entry.method == 8) {
            // The compressed data are a view into the archive's bytes, which are gone once its
            // add() returns: an inflater that answers Pending must copy what it needs later.
            const Inflation inflated =
                m_inflate({archive.name, entry.offset, compressed, entry.size,
                              static_cast<std::uint32_t>(entry.crc)},
                    MaxFileSize, file.bytes);
            if (inflated == Inflation::Pending)
                return inflated;
            if (inflated == Inflation::Broken) {
                result.error = "soubor " + file.name + " v archivu je poškozený";
                return inflated;
            }
        } else {
            result.error = "soubor " + file.name
                + " je v archivu zabalený metodou, kterou nelze rozbalit (jen Deflate)";
            return Inflation::Broken;
        }
        // Comes before the CRC: a file cut just past the limit would fail that too, and be
        // reported as damaged rather than too large.
        if (file.bytes.size() > MaxFileSize) {
            result.error =
                "soubor " + file.name + " je po rozbalení větší než " + megabytes(MaxFileSize);
            return Inflation::Broken;
        }
        if (crc32(file.bytes) != entry.crc) {
            result.error = "soubor " + file.name + " v archivu je poškozený (nesouhlasí CRC)";
            return Inflation::Broken;
        }
        return Inflation::Done;
    }

    const Inflater &m_inflate;
    std::size_t m_total = 0;
    std::size_t m_entries = 0;
};

} // namespace

Unpacked Unpack(std::vector<InputFile> files, const Inflater &inflate)
{
    Unpacker unpacker(inflate);
    for (InputFile &file : files)
        unpacker.add(std::move(file), 0);
    // What an entry still to come would have said is not known yet: neither is the rest.
    if (unpacker.result.pending) {
        // A fresh result drops the files, the notes and even an error gathered so far.
        Unpacked pending;
        pending.pending = true;
        return pending;
    }
    if (!unpacker.result.error.empty())
        unpacker.result.files.clear();
    // A member is not moved from implicitly; without std::move the files would be copied.
    return std::move(unpacker.result);
}

} // namespace BoardData
