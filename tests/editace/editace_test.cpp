#include "Editace/Editace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace Editace;

namespace {

// Decimal inputs are meant as the user or a table cell gives them.
long double num(const char *text)
{
    return TextToNumber(text);
}

std::string hundredthsText(long long hundredths)
{
    std::string fraction = std::to_string(hundredths % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return std::to_string(hundredths / 100) + "." + fraction;
}

} // namespace

TEST(EditaceText, RemoveSpacesAndCommaToPoint)
{
    EXPECT_EQ(RemoveSpaces(" 1 000,5\t "), "1000,5\t");
    EXPECT_EQ(RemoveSpaces(""), "");
    const std::string original = "1,2,3";
    EXPECT_EQ(CommaToPoint(original), "1.2.3");
    EXPECT_EQ(original, "1,2,3");
}

TEST(EditaceText, TextToNumber)
{
    struct Case
    {
        const char *name;
        std::string text;
        long double expected;
        // Only where the text is beyond what one multiplication or division can give exactly.
        long double relativeTolerance = 0;
    };
    const Case cases[] = {
        {"comma decimal", "12,5", 12.5L},
        {"point decimal", "12.5", 12.5L},
        {"negative comma", "-2,5", -2.5L},
        {"plus sign", "+3", 3},
        {"exponent", "1e3", 1000},
        {"exponent upper case with sign", "2.5E+2", 250},
        {"negative exponent", "15e-4", 0.0015L},
        {"leading blanks", "  7", 7},
        {"trailing blank", "7 ", 0},
        {"blank between digits", "1 000", 0},
        {"commas become second point", "1,2,3", 0},
        {"letters", "abc", 0},
        {"empty", "", 0},
        {"only blanks", "   ", 0},
        {"lone sign", "-", 0},
        {"leading tab", "\t7", 0},
        {"trailing letter", "12a", 0},
        {"exponent without digits", "1e", 0},
        {"exponent with lone sign", "1e+", 0},
        {"sign after blanks is fine", "  -4", -4},
        {"blank after sign", "- 4", 0},
        {"digits only after point", ".5", 0.5L},
        {"digits only before point", "5.", 5},
        {"lone point", ".", 0},
        {"no digits at all", "e5", 0},
        {"nearest to a tenth", "0.1", 0.1L},
        {"nearest to a price", "1234567.891", 1234567.891L},
        {"19 digits", "1234567890.123456789", 1234567890.123456789L},
        {"27 decimals", "0.000000000000000000000000005", 5e-27L},
        {"power beyond one step", "1e40", 1e40L, 1e-18L},
        {"beyond the extended range", "1e5000", 0},
        {"below the extended range", "1e-5000", 0},
        {"exponent of many digits", "1e999999999999999999999999", 0},
        {"huge digit string", "1" + std::string(6000, '0'), 0},
        {"long fraction", "1." + std::string(6000, '1'), 1.111111111111111111111L, 1e-12L},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const long double value = TextToNumber(c.text);
        if (c.relativeTolerance > 0)
            EXPECT_LE(std::fabs(value - c.expected), std::fabs(c.expected) * c.relativeTolerance);
        else
            EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(EditaceText, ParseNumberTellsAWrittenZeroFromNoNumber)
{
    // TextToNumber gives 0 for every one of these; only the parse tells which are numbers.
    struct Case
    {
        const char *text;
        bool isNumber;
    };
    const Case cases[] = {
        {"0", true}, {"-0", true}, {"0,00", true}, {" .", true}, {"0e3", true},
        {"1e-99999", true}, // below the extended range: a number, read as 0
        {"", false}, {"   ", false}, {"-", false}, {"0 ", false}, {"0,0,0", false}, {"0x0", false},
        {"1e99999", false}, // beyond the extended range
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<long double> parsed = ParseNumber(c.text);
        EXPECT_EQ(parsed.has_value(), c.isNumber);
        if (parsed) {
            EXPECT_EQ(*parsed, 0);
        }
        EXPECT_EQ(TextToNumber(c.text), 0);
    }
}

TEST(EditaceText, ParseWholeNumberReadsOnlyPlainWholeNumbers)
{
    struct Case
    {
        const char *text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"12", 12},
        {"+7", 7},
        {"-3", -3},
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"1e2", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWholeNumber(c.text), c.value);
    }
}

TEST(EditaceText, MinusZeroKeepsItsSign)
{
    EXPECT_TRUE(std::signbit(TextToNumber("-0")));
    EXPECT_TRUE(std::signbit(TextToNumber("-0,000")));
    EXPECT_FALSE(std::signbit(TextToNumber("0")));
    EXPECT_FALSE(std::signbit(TextToNumber("junk")));
}

TEST(EditaceText, NumberToText)
{
    struct Case
    {
        const char *name;
        std::uint8_t decimals;
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        {"binary just below half", 2, "2.675", "2.68"},
        {"binary just below half again", 2, "1.005", "1.01"},
        {"exact half goes up", 2, "0.125", "0.13"},
        {"carry adds a digit", 2, "9.995", "10.00"},
        {"plain price", 2, "1234567.891", "1234567.89"},
        {"zero", 2, "0", "0.00"},
        {"negative that comes out as zero", 2, "-0.004", "-0.00"},
        {"negative zero", 2, "-0", "-0.00"},
        {"no decimals", 0, "2.5", "3"},
        {"no decimals below one", 0, "0.4", "0"},
        {"coefficient", 5, "1.23456789", "1.23457"},
        {"negative price", 2, "-2.675", "-2.68"},
        {"below the first kept digit", 2, "0.00049", "0.00"},
        {"first dropped digit decides", 2, "0.005", "0.01"},
        {"tiny", 3, "1e-20", "0.000"},
        {"huge", 2, "1e30", "1000000000000000000000000000000.00"},
        {"whole with padding", 3, "120", "120.000"},
        {"more decimals than digits", 20, "0.1", "0.10000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberToText(c.decimals, num(c.value)), c.expected) << c.value;
    }
}

TEST(EditaceText, NumberToTextOfExtremesIsSane)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(NumberToText(2, inf), "INF");
    EXPECT_EQ(NumberToText(2, -inf), "-INF");
    EXPECT_EQ(NumberToText(2, std::numeric_limits<long double>::quiet_NaN()), "NAN");

    const std::string biggest = NumberToText(255, std::numeric_limits<long double>::max());
    EXPECT_EQ(biggest.substr(0, 18), "118973149535723177");
    EXPECT_EQ(biggest.size(), 4933u + 1u + 255u);
    EXPECT_EQ(NumberToText(2, std::numeric_limits<long double>::denorm_min()), "0.00");
}

// The point must stay a point under a regional setting with a decimal comma.
TEST(EditaceText, IndependentOfLocale)
{
    const char *found = nullptr;
    for (const char *name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string text = NumberToText(2, num("2.675"));
    const long double value = TextToNumber("12.5");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "2.68");
    EXPECT_EQ(value, 12.5L);
}

TEST(EditaceVat, GrossAndNet)
{
    struct Case
    {
        const char *name;
        std::uint8_t rate;
        const char *net;
        const char *gross;
    };
    const Case cases[] = {
        {"whole result", 21, "100", "121"},
        {"tenth result", 19, "10", "11.9"},
        {"binary product below a whole", 5, "100", "105"},
        {"binary product below a hundredth", 5, "1", "1.05"},
        {"binary product below 20.46", 20, "17.05", "20.46"},
        {"a true fraction is still cut", 0, "12.345", "12.34"},
        {"a fraction at 5 % is cut", 5, "0.01", "0.01"},
        {"zero", 21, "0", "0"},
        {"highest rate", 255, "2", "7.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrossFromNet(c.rate, num(c.net)), num(c.gross));
    }

    EXPECT_EQ(NetFromGross(21, 121), 100);
    const long double net = NetFromGross(21, 100);
    EXPECT_LT(std::fabs(net - 10000.0L / 121), 1e-15L);
    EXPECT_EQ(NumberToText(2, net), "82.64");
    EXPECT_EQ(NetFromGross(0, num("12.345")), num("12.345"));
}

// Every amount in whole hundredths gets its VAT cut to hundredths with nothing lost: the exact
// decimal result is computed in integers and compared with the binary one, value and text.
TEST(EditaceVat, NoHundredthLostOnWholeHundredths)
{
    for (const int rate : {5, 19, 21, 22}) {
        SCOPED_TRACE(rate);
        const auto r = static_cast<std::uint8_t>(rate);
        int wrong = 0;
        int plainCutMisses = 0;
        for (long long amount = 1; amount <= 100000; ++amount) {
            const long double net = TextToNumber(hundredthsText(amount));
            const long long expectedHundredths = amount * (100 + rate) / 100;
            const long double expected = static_cast<long double>(expectedHundredths) / 100;
            const long double gross = GrossFromNet(r, net);
            if (gross != expected || NumberToText(2, gross) != hundredthsText(expectedHundredths)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << hundredthsText(amount) << " gives " << NumberToText(2, gross)
                                  << ", exact " << hundredthsText(expectedHundredths);
            }
            // The plain cut of the binary product, to show that this check can tell.
            const long double factor = static_cast<long double>(rate) / 100 + 1;
            const long double product = (factor * net) * 100;
            if (std::trunc(product) / 100 != expected)
                ++plainCutMisses;
        }
        EXPECT_EQ(wrong, 0);
        if (rate == 5)
            EXPECT_GT(plainCutMisses, 0);
        else
            EXPECT_EQ(plainCutMisses, 0);
    }
}

TEST(EditaceRounding, Examples)
{
    using Function = long double (*)(long double);
    struct Case
    {
        const char *function;
        Function round;
        const char *input;
        const char *expected;
    };
    const Case cases[] = {
        {"Halere", RoundToHalere, "1.231", "1.24"},
        {"Halere", RoundToHalere, "1.2304", "1.23"},
        {"Halere", RoundToHalere, "1.2306", "1.24"},
        {"Halere", RoundToHalere, "0.0005", "0"},
        {"Halere", RoundToHalere, "0.0006", "0.01"},
        {"Halere", RoundToHalere, "99.991", "100"},
        {"Halere", RoundToHalere, "1.23", "1.23"},
        {"Halere", RoundToHalere, "-1.231", "-1.23"},
        {"Desetniky", RoundToDesetniky, "1.21", "1.3"},
        {"Desetniky", RoundToDesetniky, "1.201", "1.2"},
        {"Desetniky", RoundToDesetniky, "1.29", "1.3"},
        {"Desetniky", RoundToDesetniky, "0.005", "0"},
        {"Desetniky", RoundToDesetniky, "0.01", "0.1"},
        {"Desetniky", RoundToDesetniky, "9.91", "10"},
        {"Desetniky", RoundToDesetniky, "1.3", "1.3"},
        {"Desetniky", RoundToDesetniky, "-1.21", "-1.2"},
        {"Padesatniky", RoundToPadesatniky, "1.00005", "1"},
        {"Padesatniky", RoundToPadesatniky, "1.0002", "1.5"},
        {"Padesatniky", RoundToPadesatniky, "1.2", "1.5"},
        {"Padesatniky", RoundToPadesatniky, "1.5", "1.5"},
        {"Padesatniky", RoundToPadesatniky, "1.505", "1.5"},
        {"Padesatniky", RoundToPadesatniky, "1.509", "1.5"},
        {"Padesatniky", RoundToPadesatniky, "1.511", "2"},
        {"Padesatniky", RoundToPadesatniky, "1.99", "2"},
        {"Padesatniky", RoundToPadesatniky, "-1.7", "-1"},
        {"Koruny", RoundToKoruny, "12.04", "12"},
        {"Koruny", RoundToKoruny, "12.05", "12"},
        {"Koruny", RoundToKoruny, "12.14", "13"},
        {"Koruny", RoundToKoruny, "12.15", "13"},
        {"Koruny", RoundToKoruny, "12.96", "13"},
        {"Koruny", RoundToKoruny, "12.1", "13"},
        {"Koruny", RoundToKoruny, "2.1", "2"},
        {"Koruny", RoundToKoruny, "10.1", "11"},
        {"Koruny", RoundToKoruny, "99.1", "99"},
        {"Koruny", RoundToKoruny, "-12.3", "-12"},
        {"Koruny", RoundToKoruny, "0.1", "0"},
        {"Desetikoruny", RoundToDesetikoruny, "1230.4", "1230"},
        {"Desetikoruny", RoundToDesetikoruny, "1230.5", "1230"},
        {"Desetikoruny", RoundToDesetikoruny, "1231.4", "1230"},
        {"Desetikoruny", RoundToDesetikoruny, "1231.5", "1240"},
        {"Desetikoruny", RoundToDesetikoruny, "1232", "1240"},
        {"Desetikoruny", RoundToDesetikoruny, "1239", "1240"},
        {"Desetikoruny", RoundToDesetikoruny, "11", "20"},
        {"Desetikoruny", RoundToDesetikoruny, "21", "20"},
        {"Desetikoruny", RoundToDesetikoruny, "1231", "1230"},
        {"Desetikoruny", RoundToDesetikoruny, "4.4", "10"},
        {"Desetikoruny", RoundToDesetikoruny, "0.6", "0"},
        {"Desetikoruny", RoundToDesetikoruny, "-1234", "-1230"},
        {"Desetikoruny", RoundToDesetikoruny, "1", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.input);
        const long double result = c.round(num(c.input));
        // Within a millionth of a hundredth: any wrong coin step is far outside.
        EXPECT_LT(std::fabs(result - num(c.expected)), 1e-8L) << NumberToText(5, result);
    }
}

TEST(EditaceRounding, RoundByDispatchesOnTheMode)
{
    const long double x = num("1234.26");
    const struct
    {
        RoundingMode mode;
        const char *expected;
    } cases[] = {
        {0, "1234.26"},
        {1, "1234.30"},
        {2, "1234.50"},
        {3, "1235.00"},
        {4, "1240.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(NumberToText(2, RoundBy(c.mode, x)), c.expected);
    }
    const long double odd = num("1234.2649");
    for (const RoundingMode none : {-1, 5, 99})
        EXPECT_EQ(RoundBy(none, odd), odd) << none;
}

TEST(EditaceRounding, RoundIsWholeTiesToEvenWithoutSignOfZero)
{
    const long double nextBelowHalf = std::nextafter(0.5L, 0.0L);
    const long double below2to63 = std::nextafter(0x1p63L, 0.0L); // 2^63 - 0.5
    struct Case
    {
        const char *name;
        long double x;
        long double expected;
    };
    const Case cases[] = {
        {"half to even zero", 0.5L, 0},
        {"half to even two", 1.5L, 2},
        {"half down to even", 2.5L, 2},
        {"half up to even", 3.5L, 4},
        {"just below a half", nextBelowHalf, 0},
        {"above a half", 2.5000001L, 3},
        {"negative half", -2.5L, -2},
        {"negative", -1.7L, -2},
        {"largest half tie", below2to63, 0x1p63L},
        {"largest negative half tie", -below2to63, -0x1p63L},
        {"beyond 64-bit integers", 1e30L, 1e30L},
        {"negative beyond 64-bit integers", -1e30L, -1e30L},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Round(c.x), c.expected);
    }

    for (const long double small : {-0.3L, -0.5L, -0.0L, -1e-30L}) {
        const long double r = Round(small);
        EXPECT_EQ(r, 0);
        EXPECT_FALSE(std::signbit(r)) << NumberToText(2, small);
    }
    const long double huge = Round(1e30L);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_EQ(huge, std::trunc(huge));
    EXPECT_TRUE(std::isinf(Round(std::numeric_limits<long double>::infinity())));
    EXPECT_TRUE(std::isnan(Round(std::numeric_limits<long double>::quiet_NaN())));
}
