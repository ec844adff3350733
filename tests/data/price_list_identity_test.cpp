/*
 * Checks how a price list is identified: by file name, modification time and a short hash of its
 * public contents. The SHA-256 function is tested first, because the price hash is compared with a
 * digest it makes. The next test changes purchase and customer values in copies of one sample set
 * and watches the hash, and the last one saves, dates, loads and stamps a real file.
 */
#include "data/price_list_identity.h"

#include "data/price_data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace std::chrono;

// Since 7 is odd, the pattern repeats only after 256 bytes, so the 64-byte blocks of a test
// message differ from each other. Byte 37, for example, is 259 & 0xFF = 3.
std::string patterned(std::size_t length)
{
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<char>((i * 7) & 0xFF));
    return bytes;
}

// Published vectors, and lengths around the 55/56 and 64 byte edges where the padding moves into
// a second block (references from Python's hashlib).
TEST(Sha256, MatchesReferenceDigests)
{
    const struct
    {
        std::string bytes;
        const char *digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"Plošný spoj", "8eacbe7c4d29947d92b67ef33115af04643fa902650f3504d15f898df5a6902f"},
        {patterned(55), "576a1bf8d4478657e6dc4af9398544765c2a92cde28478b019235cfed315fc09"},
        {patterned(56), "9b20501dfd1d99161c257950f3444f3e49230c351c5c8e0943ef369f85f5205d"},
        {patterned(63), "30b345906b493f06f69444b6521113511c242f30e29840462950035043682f1e"},
        {patterned(64), "d8bc63b4fc1156e5e7d95a418b9bf54cd3174bedbc2db40f74895349b229b3c0"},
        {patterned(65), "1ee23b0fbcaecc1aff4a9e8f1645f35ab2c8e13609cd73b68df8b5e3f63ce073"},
        {patterned(119), "7a6589821178918ca8d9edaba5abfc1e9b2669564f4469b66885379c1530b2c8"},
        {patterned(120), "655250427d56b1b0eeb8497d21428704273458a01772d6881b65c0abac0f8a98"},
        {std::string(1000000, 'a'),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Padding adds one marker byte and an 8-byte length: 55 + 9 fills a block of 64 exactly, while
    // 56 + 9 spills into another. Lengths 119 and 120 meet the same edge one block later.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(Sha256Hex(c.bytes), c.digest);
    }
}

// Three purchase values are set here, the ones whose names begin with N. Together with one initial
// text they make the 4 that CountPurchaseValues must report, so adding another changes that
// expectation.
PriceDataSet samplePrices()
{
    PriceDataSet prices;
    prices.CenikOboustranne.setCell(1, 2, "240");
    prices.NcenikOboustranne.setCell(1, 2, "149");
    prices.MaterialyO.setCell(0, 1, "FR4 1,5 mm");
    prices.NMinCenaLak = "35";
    prices.NZaokrDesky.setIndex(3);
    prices.SazbaDPS = "21";
    return prices;
}

// The hash is that of the public file: the purchase side neither shows in it nor changes it, and
// everything a customer pays by does.
TEST(PriceListIdentity, HashesThePublicFileOfThePrices)
{
    const PriceDataSet full = samplePrices();
    PriceDataSet shown = full;
    RemovePurchaseData(shown);
    EXPECT_EQ(CountPurchaseValues(shown), 0);
    // NCenaRucnihoVrtani still holds its initial text.
    EXPECT_EQ(CountPurchaseValues(full), 4);
    // The short hash is the first 12 hexadecimal digits of the digest, taken over the file bytes
    // after the purchase data is removed.
    EXPECT_EQ(PriceListHash(full), Sha256Hex(PriceDataFileBytes(shown)).substr(0, 12));
    EXPECT_EQ(PriceListHash(shown), PriceListHash(full));

    PriceDataSet otherPurchase = full;
    otherPurchase.NcenikOboustranne.setCell(1, 2, "150");
    otherPurchase.NCenaRucnihoVrtani = "1";
    EXPECT_EQ(PriceListHash(otherPurchase), PriceListHash(full));

    // Each call edits a fresh copy of the full prices, so one edit cannot hide or cause the
    // difference seen for the next.
    const auto changed = [&](auto edit) {
        PriceDataSet prices = full;
        edit(prices);
        return PriceListHash(prices) != PriceListHash(full);
    };
    EXPECT_TRUE(changed([](PriceDataSet &p) { p.CenikOboustranne.setCell(1, 2, "241"); }));
    EXPECT_TRUE(changed([](PriceDataSet &p) { p.MaterialyO.setCell(0, 1, "FR4 1,6 mm"); }));
    EXPECT_TRUE(changed([](PriceDataSet &p) { p.ZaokrDesky.setIndex(1); }));
    EXPECT_TRUE(changed([](PriceDataSet &p) { p.IndexP = "2"; }));
}

TEST(PriceListIdentity, NamesTheFileItsDateAndTheLoadedPrices)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("identity-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A UTF-8 name as such: a plain narrow string is the ANSI code page on Windows.
    const std::filesystem::path path = folder / std::filesystem::path(u8"Ceník.DAT");
    SavePriceData(samplePrices(), path);
    // Noon UTC falls on the same calendar day wherever local time is less than twelve hours away
    // from UTC, which the LocalDate check below relies on.
    const sys_seconds noon = sys_days{year{2026} / November / 1} + hours{12};
    // The date is set after the save, because writing the file gives it the current time, and
    // before the load, which takes the stamp.
    std::filesystem::last_write_time(path, file_clock::from_sys(noon));

    PriceDataSet loaded;
    const DataFileLoadReport report = LoadPriceData(loaded, path);
    EXPECT_EQ(report.stamp.modified, noon);
    EXPECT_EQ(report.stamp.size, std::filesystem::file_size(path));
    const PriceListIdentity identity = IdentifyPriceList(loaded, path, report.stamp.modified);
    EXPECT_EQ(identity.fileName, "Ceník.DAT");
    EXPECT_EQ(identity.hash, PriceListHash(samplePrices()));
    EXPECT_EQ(identity.modified, noon);
    EXPECT_EQ(LocalDate(identity.modified), year{2026} / November / 1);

    // The stamp follows the bytes on disk, whatever the prices.
    EXPECT_EQ(StampDataFile(path), report.stamp);
    // The temporary stream closes at the end of the statement, so the two extra bytes are on disk
    // before the next stamp is taken.
    std::ofstream(path, std::ios::binary | std::ios::app) << "\r\n";
    EXPECT_NE(StampDataFile(path), report.stamp);

    std::filesystem::remove_all(folder);
    EXPECT_FALSE(StampDataFile(path).has_value());
}

} // namespace
