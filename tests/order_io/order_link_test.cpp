/*
 * Checks the order link: an order packed into the part of an address behind the hash, as
 * "zakazka=" and percent-encoded JSON, and read back from it. The round trip is judged by the
 * saved line and by the calculated price. Other tests feed in fragments that were altered, broken
 * or too long and check the message and the field named. The last two cover the limits on field
 * texts, saved orders and links, which have to fit together so that whatever the fields accept can
 * also be saved and shared.
 */
#include "order_io/order_link.h"

#include "order_io/answer.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A decoder of the test's own, so the link is not checked with the code that is under test. It
// expects two hex digits after each percent sign: "%22" gives 0x22, the quote.
std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, OrderInputs>> linkedOrders()
{
    const PriceDataSet &prices = DefaultPriceData();
    std::vector<std::pair<std::string, OrderInputs>> orders;
    orders.emplace_back("fresh window", OrderForBoardType(prices, false));

    OrderInputs design = DesignFileOrder(prices, "25");
    const auto materials = FillListFromTable(prices.MaterialyO);
    // The last material has Czech letters.
    design.Material = PickFromList(materials, static_cast<int>(materials.size()) - 1);
    design.Frezovani = true;
    design.FR2 = "12,5";
    design.Drazkovani = true;
    design.DrazkaX = "2";
    // Texts that JSON and the address both escape: quotes, backslash, percent, hash, blanks.
    design.PocetMotivu = " 1 \"%#\\&+?";
    // The text set just above has a percent sign and a hash in it. Unescaped, the one would start
    // a false escape and the other a new fragment.
    orders.emplace_back("design files, milled and scored", design);

    OrderInputs nothing = OrderForBoardType(prices, false);
    nothing.Material = PickFromList(FillListFromTable(prices.MaterialyJ), -1);
    nothing.X = "-0";
    orders.emplace_back("no material selected", nothing);
    return orders;
}

TEST(OrderLink, ReopensTheOrderItWasMadeOf)
{
    const PriceDataSet &prices = DefaultPriceData();
    for (const auto &[name, order] : linkedOrders()) {
        SCOPED_TRACE(name);
        const std::string fragment = OrderFragment(order, prices);
        ASSERT_TRUE(fragment.starts_with("zakazka=")) << fragment;
        // Finds any character outside the permitted set, which leaves out blanks, quotes, braces,
        // plus and ampersand. Whatever else the order contains has to be percent-encoded.
        EXPECT_EQ(fragment.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                             "0123456789-._~:,%="),
            std::string::npos)
            << fragment;
        EXPECT_EQ(OrderLink("https://example.cz/kalkulacka/", order, prices),
            "https://example.cz/kalkulacka/#" + fragment);

        // The fragment holds the saved order without its blanks and initial values.
        const std::string line = percentDecoded(fragment.substr(8));
        // The ordered variant keeps the fields in the order they were written, so the dump equals
        // the text only if the JSON is compact. The sorting variant would rearrange them.
        EXPECT_EQ(nlohmann::ordered_json::parse(line).dump(), line);
        json saved = json::parse(WriteOrderLine(order, prices));
        json linked = json::parse(line);
        // The link may leave fields out, so only those it holds are compared. For a field missing
        // from the saved order, the index operator adds a null, and the comparison fails unless
        // the link says null too.
        for (const auto &[field, value] : linked.items())
            EXPECT_EQ(saved[field], value) << field;

        const OrderFromLine read = ReadOrderFragment(fragment, prices);
        ASSERT_TRUE(read.order.has_value()) << read.error << "\n" << fragment;
        // Compares the orders through their saved lines. Fields that the link left out have to be
        // back at their initial values for the two to be equal.
        EXPECT_EQ(WriteOrderLine(*read.order, prices), WriteOrderLine(order, prices));
        EXPECT_EQ(Calculate(*read.order, prices), Calculate(order, prices));
    }
}

TEST(OrderLink, FreshOrderNamesOnlyTheLists)
{
    const PriceDataSet &prices = DefaultPriceData();
    const OrderInputs fresh = OrderForBoardType(prices, false);
    // The first 8 characters are "zakazka=", and the rest is the encoded JSON.
    const json linked = json::parse(percentDecoded(OrderFragment(fresh, prices).substr(8)));
    // Everything else in a fresh order has its initial value and is left out, even the board type.
    // Material and term are written although they are the defaults.
    EXPECT_EQ(linked.size(), 2U) << linked;
    EXPECT_TRUE(linked.contains("Material") && linked.contains("Termin")) << linked;
}

TEST(OrderLink, ReadsWhatABrowserOrAPersonMayHaveChanged)
{
    const PriceDataSet &prices = DefaultPriceData();
    const OrderInputs order = DesignFileOrder(prices, "25");
    const std::string expected = WriteOrderLine(order, prices);
    std::string lower = OrderFragment(order, prices);
    // Turns the hex digits into lower case, %7B into %7b for example, and leaves the other letters
    // alone, since those belong to the order's texts. The next search starts behind the percent
    // sign just handled.
    for (std::size_t i = lower.find('%'); i != std::string::npos; i = lower.find('%', i + 1)) {
        lower[i + 1] = static_cast<char>(std::tolower(lower[i + 1]));
        lower[i + 2] = static_cast<char>(std::tolower(lower[i + 2]));
    }
    // The second fragment is fully decoded, with plain quotes and braces, as when the address was
    // shown and copied in readable form.
    for (const std::string &fragment :
        {lower, "zakazka=" + percentDecoded(OrderFragment(order, prices).substr(8))}) {
        const OrderFromLine read = ReadOrderFragment(fragment, prices);
        ASSERT_TRUE(read.order.has_value()) << read.error << "\n" << fragment;
        EXPECT_EQ(WriteOrderLine(*read.order, prices), expected);
    }
}

TEST(OrderLink, BrokenFragmentSaysWhatIsWrong)
{
    const PriceDataSet &prices = DefaultPriceData();
    // An empty czech text means that only the presence of an error is checked. Positions count
    // from 1. For a broken escape they count in the whole fragment: in the second case
    // "zakazka=%7B%22X%22:%22" has 22 characters and 1 is the 23rd, so the lone %2 starts at 24.
    // For broken JSON they count the decoded bytes: the text {"X":"10" has 9, and the end is
    // noticed at byte 10.
    const struct
    {
        std::string fragment;
        std::string czech;
        std::string field;
    } cases[] = {
        {"Kontakt", "odkaz nezačíná zakazka=", ""},
        {"zakazka=%7B%22X%22:%221%2", "poškozený zápis znaku (%) na pozici 24", ""},
        {"zakazka=%7B%22X%22:%G1%7D", "poškozený zápis znaku (%) na pozici 20", ""},
        {"zakazka=", "řádek není objekt JSON (u bajtu 1)", ""},
        {"zakazka=%7B%22X%22:%2210%22", "řádek není objekt JSON (u bajtu 10)", ""},
        {"zakazka=%7B%22Barva%22:%22modr%C3%A1%22%7D", "Barva: zakázka takovou položku nemá",
            "Barva"},
        {"zakazka=%7B%22Material%22:%22Zlato%22%7D", "Material: seznam nemá položku \"Zlato\"",
            "Material"},
        {"zakazka=%7B%22Deska%22:%22Prokovena%22%7D", "", "Deska"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fragment);
        const OrderFromLine read = ReadOrderFragment(c.fragment, prices);
        EXPECT_FALSE(read.order.has_value());
        if (!c.czech.empty()) {
            EXPECT_EQ(read.error, c.czech);
        }
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(read.field, c.field);
    }
    // Tells an order from any other anchor by the beginning of the text.
    EXPECT_FALSE(IsOrderFragment("Kontakt"));
    EXPECT_TRUE(IsOrderFragment("zakazka=%7B%7D"));
}

// Refused unread, before the decoding and the reading that would take long on megabytes.
TEST(OrderLink, LongerFragmentIsRefusedAsAWhole)
{
    const PriceDataSet &prices = DefaultPriceData();
    const std::string fresh = OrderFragment(OrderForBoardType(prices, false), prices);
    std::string padded = fresh;
    // The last three characters are %7D, the closing brace. Blanks put before it lie between the
    // last value and the brace, where JSON ignores them, so the fragment gets longer without
    // changing the order.
    padded.insert(padded.size() - 3, MaxOrderFragmentLength - fresh.size(), ' ');
    ASSERT_EQ(padded.size(), MaxOrderFragmentLength);
    EXPECT_TRUE(ReadOrderFragment(padded, prices).order.has_value());
    // One more blank makes the fragment a single character too long. The content is still a good
    // order, so only its length can be the cause of the refusal.
    padded.insert(padded.size() - 3, " ");
    const OrderFromLine read = ReadOrderFragment(padded, prices);
    EXPECT_FALSE(read.order.has_value());
    EXPECT_EQ(read.error,
        "odkaz je příliš dlouhý (" + std::to_string(MaxOrderFragmentLength + 1)
            + " znaků, odkaz na zakázku jich má nejvýše " + std::to_string(MaxOrderFragmentLength)
            + ")");
    EXPECT_EQ(read.field, "");
}

std::string repeated(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The window's and the page's fields count UTF-16 code units; a saved order or a link holding a
// longer text is refused with the field named, while the batch calculator still reads it.
TEST(OrderLimits, TextLongerThanTheFieldsIsRefusedInFilesAndLinks)
{
    const PriceDataSet &prices = DefaultPriceData();
    const struct
    {
        std::string text;
        // Given by hand because the size of a string counts UTF-8 bytes: "ř" has two bytes and one
        // unit, the surrogate pair four bytes and two units. The cases with half the length come
        // out right only for an even MaxFieldLength.
        int length; // in UTF-16 code units
    } cases[] = {
        {repeated("9", MaxFieldLength), MaxFieldLength},
        {repeated("9", MaxFieldLength + 1), MaxFieldLength + 1},
        {repeated("ř", MaxFieldLength), MaxFieldLength}, // two bytes, one character
        {repeated("ř", MaxFieldLength + 1), MaxFieldLength + 1},
        {repeated("€", MaxFieldLength), MaxFieldLength}, // three bytes, one character
        {repeated("\xF0\x9F\x98\x80", MaxFieldLength / 2), MaxFieldLength}, // a surrogate pair
        {repeated("\xF0\x9F\x98\x80", MaxFieldLength / 2) + "9", MaxFieldLength + 1},
        {repeated("9", 40001), 40001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " of " + c.text.substr(0, 4));
        OrderInputs order = OrderForBoardType(prices, false);
        // Set straight into the order, past any field that would cut the text, and written out in
        // full by both writers. The limit is a matter of reading.
        order.FR3 = c.text;
        const std::string line = WriteOrderLine(order, prices);
        const bool fits = c.length <= MaxFieldLength;
        // The same order read as a saved file, as a file that starts with a byte order mark, and
        // as a link. All three have to accept or refuse it alike, with the same message. The 40001
        // digits thus have to pass the length check of the whole link to be blamed on the field.
        for (const OrderFromLine &read : {ReadSavedOrder(line, prices),
                 ReadSavedOrder(std::string(ByteOrderMark) + line, prices),
                 ReadOrderFragment(OrderFragment(order, prices), prices)}) {
            ASSERT_EQ(read.order.has_value(), fits) << read.error;
            if (fits) {
                EXPECT_EQ(read.order->FR3, c.text);
            } else {
                EXPECT_EQ(read.field, "FR3");
                EXPECT_EQ(read.error,
                    "FR3: text má " + std::to_string(c.length) + " znaků, pole jich pojme nejvýše "
                        + std::to_string(MaxFieldLength));
            }
        }
        // ReadOrderLine has no limit on a text, so even the lines refused above are read here.
        EXPECT_TRUE(ReadOrderLine(line, prices).order.has_value()) << "the batch calculator's";
    }
}

// Whatever the fields take can be saved and shared: an order with every text field full of the
// characters that take the most room in the file (escaped control characters) and in the link
// (three-byte letters, each byte percent-encoded) still fits both limits and reads back.
TEST(OrderLimits, OrderWithEveryFieldFullFitsTheFileAndTheLink)
{
    const PriceDataSet &prices = DefaultPriceData();
    for (const std::string_view character : {"\x1F", "€", "\"", "\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(std::string(character));
        // The four-byte character counts as two units, so half as many of them fill a field.
        const int units = character.size() == 4 ? 2 : 1;
        OrderInputs order = DesignFileOrder(prices, "25");
        const auto materials = FillListFromTable(prices.MaterialyO);
        order.Material = PickFromList(materials, static_cast<int>(materials.size()) - 1);
        order.Frezovani = true;
        order.Drazkovani = true;
        order.DigitalizaceVse = true;
        // Fills the fields meant for numbers as well, because they accept any text. Together with
        // the flags and the long material name above, this makes the order about as large as it
        // gets.
        for (const auto &entry : OrderInputs::textEntries())
            order.*entry.member = repeated(character, MaxFieldLength / units);

        const std::string line = WriteOrderLine(order, prices);
        EXPECT_LE(line.size(), SavedOrderSizeLimit);
        const OrderFromLine saved = ReadSavedOrder(line, prices);
        ASSERT_TRUE(saved.order.has_value()) << saved.error;
        // Writing the order that was read has to give the very same line, so nothing was cut or
        // changed at full length.
        EXPECT_EQ(WriteOrderLine(*saved.order, prices), line);

        const std::string fragment = OrderFragment(order, prices);
        EXPECT_LE(fragment.size(), MaxOrderFragmentLength);
        const OrderFromLine linked = ReadOrderFragment(fragment, prices);
        ASSERT_TRUE(linked.order.has_value()) << linked.error;
        EXPECT_EQ(WriteOrderLine(*linked.order, prices), line);
    }
}

} // namespace
