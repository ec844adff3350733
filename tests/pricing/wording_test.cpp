/*
 * Checks the Czech wording of figures, dates, orders and escaped text against expected strings.
 * The number tests loop over local tables and name the failing row in the message, so a new case
 * is usually one more row. Where a test passes its expected text through grouped(), `_` in the
 * table marks a no-break space, which would look like a plain space in the source.
 */
#include "pricing/wording.h"

#include "Editace/Editace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Editace::Extended;

constexpr std::string_view Nbsp = "\u00A0";

// Copies the text byte by byte, so multi-byte characters pass through whole and only `_` changes:
// "1_000" becomes 1, a no-break space, 000.
std::string grouped(std::string text)
{
    std::string out;
    for (const char c : text) {
        if (c == '_')
            out += Nbsp;
        else
            out += c;
    }
    return out;
}

TEST(Wording, FiguresInCzechForm)
{
    // `_` stands for the no-break space.
    const struct
    {
        // Grouping runs from the decimal point leftwards in threes, and a minus sign takes no part
        // in it. Text that is not digits with at most one inner point, such as ".5" or "1.2.3",
        // must come back unchanged.
        const char *figure;
        const char *czech;
    } cases[] = {
        {"9127.00", "9_127,00"},
        {"0.84", "0,84"},
        {"743.00", "743,00"},
        {"1000", "1_000"},
        {"-1234567.5", "-1_234_567,5"},
        {"100000.00", "100_000,00"},
        {"-0.00", "-0,00"},
        {"INF", "INF"},
        {"Chyba!", "Chyba!"},
        {"", ""},
        {"-", "-"},
        {".5", ".5"},
        {"1.2.3", "1.2.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CzechNumber(c.figure), grouped(c.czech)) << c.figure;
}

TEST(Wording, ComputedNumbersInTheSameForm)
{
    // Held as an Extended so that the last two rows divide in that type. Both 1/0 and 0/0 must
    // come out as words, not digits.
    const Extended zero = 0;
    const struct
    {
        Extended value;
        std::uint8_t decimals;
        const char *czech;
    } cases[] = {
        {Extended(5688), 2, "5_688,00"},
        {Extended(5580), 2, "5_580,00"},
        {Extended(1) / Extended(3), 4, "0,3333"},
        {Extended(-12345) / Extended(10), 1, "-1_234,5"},
        {Extended(999), 0, "999"},
        {Extended(1234567), 0, "1_234_567"},
        {Extended(1) / zero, 2, "mimo rozsah"},
        {zero / zero, 2, "mimo rozsah"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CzechNumber(c.value, c.decimals), grouped(c.czech)) << c.czech;
}

TEST(Wording, TypedNumbersReadAsTheCalculationReadsThem)
{
    // Point and comma both read as the decimal mark, and the result is shown without trailing
    // zeros or grouping. Unreadable text counts as 0, and so does " 7 " because of its spaces.
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"10,5", "10,5"},
        {"10.50", "10,5"},
        {"12", "12"},
        {"0,25", "0,25"},
        {"abc", "0"},
        {"", "0"},
        {"-3", "-3"},
        {"-0", "0"},
        {"1e3", "1000"},
        {" 7 ", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TypedNumber(c.typed), c.shown);
    }
}

TEST(Wording, DatesAndPercentChanges)
{
    using namespace std::chrono;
    EXPECT_EQ(CzechDate(year{2027} / January / 5), "5. 1. 2027");
    EXPECT_EQ(CzechDate(year{2026} / December / 31), "31. 12. 2026");

    // The sign follows the rounded value: -0.01 rounds to 0,0 and loses its minus. The minus here
    // is the typographic sign, not the hyphen that CzechNumber keeps.
    const struct
    {
        Extended percent;
        const char *czech;
    } cases[] = {
        {Extended(25) / Extended(2), "+12,5 %"},
        {Extended(-3), "−3,0 %"},
        {Extended(0), "0,0 %"},
        {Extended(-1) / Extended(100), "0,0 %"},
        {Extended(12345), "+12_345,0 %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CzechPercentChange(c.percent), grouped(c.czech)) << c.czech;
}

TEST(Wording, OrderInWords)
{
    OrderInputs order;
    order.X = "10.50";
    order.Y = "8";
    order.Pocet = "1e3";
    EXPECT_EQ(SizeWords(order), "10,5 × 8 cm");
    EXPECT_EQ(CountWords(order), "1000 ks");
    EXPECT_EQ(BoardWords(order), "jednostranná");
    order.Oboustranna = true;
    EXPECT_EQ(BoardWords(order), "oboustranná");
    // Cleared so that the next check sees Prokovena alone.
    order.Oboustranna = false;
    order.Prokovena = true;
    EXPECT_EQ(BoardWords(order), "prokovená");
}

TEST(Wording, EscapesForHtmlAndLinks)
{
    EXPECT_EQ(EscapeHtml("<b class=\"x\">A&B</b> 'č'"),
        "&lt;b class=&quot;x&quot;&gt;A&amp;B&lt;/b&gt; 'č'");
    // The explicit length keeps the zero byte and what follows it; a plain literal would end at
    // "a".
    EXPECT_EQ(EscapeHtml(std::string("a\0b", 3)), std::string("a\0b", 3));

    EXPECT_EQ(PercentEncode("Az09-._~ :,/?#&=%"), "Az09-._~%20%3A%2C%2F%3F%23%26%3D%25");
    // The second argument lists marks to keep, so the colon and comma stay here but are encoded in
    // the check above. The letter č is two UTF-8 bytes and gives two escapes.
    EXPECT_EQ(PercentEncode("{\"X\":1,\"č\"}", ":,"), "%7B%22X%22:1,%22%C4%8D%22%7D");
    // A zero byte is never kept, even though a string_view of kept marks could hold one.
    EXPECT_EQ(PercentEncode(std::string("a\0", 2), std::string(":\0", 2)), "a%00");
    EXPECT_EQ(PercentEncode("\xff\x80"), "%FF%80");
}

} // namespace
