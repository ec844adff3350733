/*
 * Tests the conversion between decimal text and 80-bit extended numbers, and the VAT and price
 * rounding built on it. Most tests run a table of cases: text goes in through TextToNumber, the
 * function under test works on the extended value, and the result is compared as bits, as a value
 * or as text. An independent reference supplies the nearest extended value and the exact digits,
 * from MPFR where it is available and otherwise from the C library's long double. Both variants
 * offer the same three helpers, so the tests do not depend on which one is built.
 */
#include "Editace/Editace.h"
#ifdef TESSAROQUINT_HAVE_MPFR
#include "tests/editace/mpfr_reference.h"
#endif

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace Editace;

namespace {

// Decimal inputs are meant as the user or a table cell gives them.
Extended num(const char *text)
{
    return TextToNumber(text);
}

#ifdef TESSAROQUINT_HAVE_MPFR
using MpfrReference::nearest;

// |value - decimal| / |decimal|, exactly enough to compare with a tolerance.
double relativeError(Extended value, const char *decimal)
{
    mpfr_t x, exact;
    // The argument list ends at a null pointer of type mpfr_ptr, hence the cast. With 256 bits,
    // the difference of two nearly equal 64-bit values keeps plenty of correct digits. The decimal
    // must not be zero, as it becomes the divisor.
    mpfr_inits2(256, x, exact, static_cast<mpfr_ptr>(nullptr));
    MpfrReference::toMpfr(x, BitsOf(value));
    mpfr_set_str(exact, decimal, 10, MPFR_RNDN);
    mpfr_sub(x, x, exact, MPFR_RNDN);
    mpfr_div(x, x, exact, MPFR_RNDN);
    const double error = std::abs(mpfr_get_d(x, MPFR_RNDN));
    mpfr_clears(x, exact, static_cast<mpfr_ptr>(nullptr));
    return error;
}

// The decimal digits of the exact value, rounded to 18 significant digits, trailing zeros dropped.
std::string exactDigits(Extended value)
{
    mpfr_t x;
    // An extended significand has 64 bits, so this precision holds the value without rounding it
    // before the digits are taken.
    mpfr_init2(x, 64);
    MpfrReference::toMpfr(x, BitsOf(value));
    mpfr_exp_t exponent;
    // The exponent is not used: callers compare the digits alone, not the place of the decimal
    // point.
    char *digits = mpfr_get_str(nullptr, &exponent, 10, 18, x, MPFR_RNDN);
    std::string result = digits;
    mpfr_free_str(digits);
    mpfr_clear(x);
    // For a zero value no other digit is found, npos + 1 wraps to 0 and the whole string is
    // erased, leaving it empty.
    result.erase(result.find_last_not_of('0') + 1);
    return result;
}
#else
// No MPFR for this platform (the Windows build): MinGW-w64's own C library converts between
// decimal text and its long double, the x87 format, exactly in integer arithmetic, so it serves
// as the reference here.
static_assert(std::numeric_limits<long double>::digits == 64, "the C library's x87 format");

Extended nearest(const char *decimal)
{
    // strtold expects the decimal point of the current locale, so this helper needs the "C" locale
    // to be in force when it is called with a fraction.
    return Convert<Extended>(std::strtold(decimal, nullptr));
}

// The reference's rounding of the decimal adds at most 2^-64 to the error; the tolerances are far
// wider.
double relativeError(Extended value, const char *decimal)
{
    const long double exact = std::strtold(decimal, nullptr);
    return static_cast<double>(std::fabs((Convert<long double>(value) - exact) / exact));
}

std::string exactDigits(Extended value)
{
    char text[64];
    // One digit before the point and 17 after it make 18 significant digits, the same number as
    // the MPFR variant asks for.
    std::snprintf(text, sizeof text, "%.17Le", Convert<long double>(value));
    std::string result;
    // Stopping at the 'e' keeps the digits of the exponent out of the result; the point and a
    // minus sign are passed over.
    for (const char *c = text; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            result.push_back(*c);
    result.erase(result.find_last_not_of('0') + 1);
    return result;
}
#endif

// An exponent field of all ones with just the top significand bit set is infinity in the extended
// format; a further fraction bit, as in 0xC000000000000000, makes it a NaN.
const Extended kInfinity = FromBits(0x7FFF, 0x8000000000000000);

// Writes a count of hundredths with two decimals, using integers alone so that no binary rounding
// enters the expected text: 1205 gives "12" + ".0" + "5". The count must not be negative, as the
// remainder would then bring a minus sign in after the point.
std::string hundredthsText(long long hundredths)
{
    const long long cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

} // namespace

TEST(EditaceText, RemoveSpacesAndCommaToPoint)
{
    // The blanks go, inside the number as well as around it, but the tab stays.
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
        const char *expected; // the decimal whose nearest extended value is meant
        // Only where the text is beyond what one multiplication or division can give exactly.
        double relativeTolerance = 0;
    };
    // The text must be a number as a whole: "12a" gives 0, not 12. Leading blanks are accepted, a
    // leading tab or a trailing blank is not. Length alone is no obstacle: 6000 digits after the
    // point still give about 1.111, whereas 1 followed by 6000 zeros exceeds the largest extended
    // value, near 1.19e4932, and gives 0.
    const Case cases[] = {
        {"comma decimal", "12,5", "12.5"},
        {"point decimal", "12.5", "12.5"},
        {"negative comma", "-2,5", "-2.5"},
        {"plus sign", "+3", "3"},
        {"exponent", "1e3", "1000"},
        {"exponent upper case with sign", "2.5E+2", "250"},
        {"negative exponent", "15e-4", "0.0015"},
        {"leading blanks", "  7", "7"},
        {"trailing blank", "7 ", "0"},
        {"blank between digits", "1 000", "0"},
        {"commas become second point", "1,2,3", "0"},
        {"letters", "abc", "0"},
        {"empty", "", "0"},
        {"only blanks", "   ", "0"},
        {"lone sign", "-", "0"},
        {"leading tab", "\t7", "0"},
        {"trailing letter", "12a", "0"},
        {"exponent without digits", "1e", "0"},
        {"exponent with lone sign", "1e+", "0"},
        {"sign after blanks is fine", "  -4", "-4"},
        {"blank after sign", "- 4", "0"},
        {"digits only after point", ".5", "0.5"},
        {"digits only before point", "5.", "5"},
        {"lone point", ".", "0"},
        {"no digits at all", "e5", "0"},
        {"nearest to a tenth", "0.1", "0.1"},
        {"nearest to a price", "1234567.891", "1234567.891"},
        {"19 digits", "1234567890.123456789", "1234567890.123456789"},
        {"27 decimals", "0.000000000000000000000000005", "5e-27"},
        {"power beyond one step", "1e40", "1e40", 1e-18},
        {"beyond the extended range", "1e5000", "0"},
        {"below the extended range", "1e-5000", "0"},
        {"exponent of many digits", "1e999999999999999999999999", "0"},
        {"huge digit string", "1" + std::string(6000, '0'), "0"},
        {"long fraction", "1." + std::string(6000, '1'), "1.111111111111111111111", 1e-12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Extended value = TextToNumber(c.text);
        // Without a tolerance the bits must match, which is stricter than equality of values: a
        // refused text has to give plus zero, since minus zero would compare equal but differ in
        // its sign bit.
        if (c.relativeTolerance > 0)
            EXPECT_LE(relativeError(value, c.expected), c.relativeTolerance);
        else
            EXPECT_EQ(BitsOf(value), BitsOf(nearest(c.expected))) << c.text;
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
    // A point without digits counts as a written zero, but a sign without digits does not. The two
    // ends of the range differ as well: a number too small is still a number, a number too large
    // is none.
    const Case cases[] = {
        {"0", true}, {"-0", true}, {"0,00", true}, {" .", true}, {"0e3", true},
        {"1e-99999", true}, // below the extended range: a number, read as 0
        {"", false}, {"   ", false}, {"-", false}, {"0 ", false}, {"0,0,0", false}, {"0x0", false},
        {"1e99999", false}, // beyond the extended range
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Extended> parsed = ParseNumber(c.text);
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
    // The values reach both ends of the 32-bit range and go one step past each. The lowest is
    // written as a subtraction because 2147483648 does not fit a 32-bit int before the minus is
    // applied. Unlike TextToNumber, this function refuses leading blanks.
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
    // Minus zero compares equal to zero, so the sign has to be read from its bit. NumberToText
    // shows that sign, as "-0.00".
    EXPECT_TRUE(SignBit(TextToNumber("-0")));
    EXPECT_TRUE(SignBit(TextToNumber("-0,000")));
    EXPECT_FALSE(SignBit(TextToNumber("0")));
    EXPECT_FALSE(SignBit(TextToNumber("junk")));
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
    // Two roundings are at work. The binary value first becomes 18 significant digits, which turns
    // the value just below 2.675 back into 2.67500000000000000; then the decimals asked for are
    // kept and a half goes away from zero, giving 2.68, or -2.68 for the negative price. Places
    // beyond the 18 digits are filled with zeros.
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
    EXPECT_EQ(NumberToText(2, kInfinity), "INF");
    EXPECT_EQ(NumberToText(2, -kInfinity), "-INF");
    EXPECT_EQ(NumberToText(2, FromBits(0x7FFF, 0xC000000000000000)), "NAN");

    // The largest finite value is printed with the most decimals a std::uint8_t can ask for. It
    // begins 118973149535723176502, so its 18 significant digits round up to end in 177. The
    // length is 4933 whole digits, the point and 255 decimals.
    const std::string biggest = NumberToText(255, FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF));
    EXPECT_EQ(biggest.substr(0, 18), "118973149535723177");
    EXPECT_EQ(biggest.size(), 4933u + 1u + 255u);
    // This is the smallest value above zero that the format can hold.
    EXPECT_EQ(NumberToText(2, FromBits(0, 1)), "0.00");
}

// The point must stay a point under a regional setting with a decimal comma.
TEST(EditaceText, IndependentOfLocale)
{
    const char *found = nullptr;
    // Systems name the same locale differently, so several spellings are tried. A failed setlocale
    // returns null and leaves the current locale as it was.
    for (const char *name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8", "Czech"}) {
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string text = NumberToText(2, num("2.675"));
    const Extended value = TextToNumber("12.5");
    // Both conversions are done by now, and the locale goes back before anything is checked, so
    // that later tests do not run with a decimal comma. The strtold reference, for one, would stop
    // reading at the point.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "2.68");
    EXPECT_EQ(value, Extended(25) / 2);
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
    // The gross amount is cut to hundredths, not rounded: 12.345 at 0 % gives 12.34, and 0.01 at 5
    // % is 0.0105 and gives 0.01. The cut must not fall for binary error, though: 17.05 times 1.2
    // is 20.46 in decimals, and a product a hair below that must not become 20.45.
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
    // The net amount is not cut: 100 / 1.21 is 82.6446..., and the two decimals appear only when
    // it is turned into text.
    const Extended net = NetFromGross(21, 100);
    EXPECT_LT(Abs(net - Extended(10000) / 121), nearest("1e-15"));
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
            const Extended net = TextToNumber(hundredthsText(amount));
            // The integer division does the cut. An amount of 99 hundredths at 5 % is 99 * 105 =
            // 10395, and a hundredth of that is 103, so 0.99 becomes 1.03.
            const long long expectedHundredths = amount * (100 + rate) / 100;
            const Extended expected = Extended(expectedHundredths) / 100;
            const Extended gross = GrossFromNet(r, net);
            if (gross != expected || NumberToText(2, gross) != hundredthsText(expectedHundredths)) {
                // All misses are counted, but no more than five are printed for each rate, as a
                // broken cut could fail on thousands of amounts.
                if (++wrong <= 5)
                    ADD_FAILURE() << hundredthsText(amount) << " gives " << NumberToText(2, gross)
                                  << ", exact " << hundredthsText(expectedHundredths);
            }
            // The plain cut of the binary product, to show that this check can tell.
            const Extended factor = Extended(rate) / 100 + 1;
            const Extended product = (factor * net) * 100;
            if (Int(product) / 100 != expected)
                ++plainCutMisses;
        }
        EXPECT_EQ(wrong, 0);
        // Over these amounts the plain cut goes wrong at 5 % and at none of the other three rates.
        // If the count at 5 % fell to zero, the loop would no longer prove that GrossFromNet does
        // better than a plain cut.
        if (rate == 5)
            EXPECT_GT(plainCutMisses, 0);
        else
            EXPECT_EQ(plainCutMisses, 0);
    }
}

TEST(EditaceRounding, Examples)
{
    using Function = Extended (*)(Extended);
    struct Case
    {
        const char *function;
        Function round;
        const char *input;
        const char *expected;
    };
    // Positive amounts go up to the next step once they pass a small allowance: 1.2304 stays at
    // 1.23 and 1.2306 becomes 1.24. Negative amounts lose their remainder towards zero, so -1.7
    // becomes -1. Right on the allowance the binary value matters: the extended value nearest to
    // 12.1 lies just above it and gives 13, the one nearest to 2.1 lies just below and gives 2.
    // The tens show the same pattern, where 11 gives 20 but 21 stays at 20.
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
        const Extended result = c.round(num(c.input));
        // Within a millionth of a hundredth: any wrong coin step is far outside.
        EXPECT_LT(Abs(result - num(c.expected)), nearest("1e-8")) << NumberToText(5, result);
    }
}

TEST(EditaceRounding, RoundByDispatchesOnTheMode)
{
    // This amount separates the modes: 0 keeps the hundredths, and 1 to 4 step up to tenths,
    // halves, whole units and tens.
    const Extended x = num("1234.26");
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
    // An amount with whole hundredths would look the same under mode 0 and under no rounding. Mode
    // 0 would raise this one to 1234.27, so getting it back unchanged shows that the modes outside
    // 0 to 4 do nothing. RoundingSetting uses -1 for no selection.
    const Extended odd = num("1234.2649");
    for (const RoundingMode none : {-1, 5, 99})
        EXPECT_EQ(RoundBy(none, odd), odd) << none;
}

TEST(EditaceRounding, RoundIsWholeTiesToEvenWithoutSignOfZero)
{
    // This is 0.5 - 2^-65. Adding a half and cutting would give 1, because the sum itself rounds
    // up to 1 in 64 bits; the right answer is 0.
    const Extended nextBelowHalf = FromBits(0x3FFD, 0xFFFFFFFFFFFFFFFF);
    // The even neighbour of this tie is 2^63, one more than a signed 64-bit integer can hold, so a
    // detour through such an integer would fail here.
    const Extended below2to63 = FromBits(0x403D, 0xFFFFFFFFFFFFFFFF); // 2^63 - 0.5
    const Extended twoTo63 = FromBits(0x403E, 0x8000000000000000);
    struct Case
    {
        const char *name;
        Extended x;
        Extended expected;
    };
    const Case cases[] = {
        {"half to even zero", nearest("0.5"), 0},
        {"half to even two", nearest("1.5"), 2},
        {"half down to even", nearest("2.5"), 2},
        {"half up to even", nearest("3.5"), 4},
        {"just below a half", nextBelowHalf, 0},
        {"above a half", nearest("2.5000001"), 3},
        {"negative half", nearest("-2.5"), -2},
        {"negative", nearest("-1.7"), -2},
        {"largest half tie", below2to63, twoTo63},
        {"largest negative half tie", -below2to63, -twoTo63},
        {"beyond 64-bit integers", nearest("1e30"), nearest("1e30")},
        {"negative beyond 64-bit integers", nearest("-1e30"), nearest("-1e30")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Round(c.x), c.expected);
    }

    // Round gives plus zero for these, unlike TextToNumber, which keeps the sign of "-0". Equality
    // with 0 holds for both zeros, so the sign bit is checked separately.
    for (const char *small : {"-0.3", "-0.5", "-0", "-1e-30"}) {
        const Extended r = Round(nearest(small));
        EXPECT_EQ(r, 0);
        EXPECT_FALSE(SignBit(r)) << small;
    }
    const Extended huge = Round(nearest("1e30"));
    EXPECT_TRUE(IsFinite(huge));
    EXPECT_EQ(huge, Int(huge));
    EXPECT_EQ(Round(kInfinity), kInfinity);
    // A NaN is unequal even to itself, so it cannot be checked by comparing values.
    EXPECT_TRUE(IsNaN(Round(FromBits(0x7FFF, 0xC000000000000000))));
}

// The constants of the rounding rules and the powers of ten that TextToNumber scales by are the
// extended values nearest to their decimals.
TEST(EditaceConstants, AreTheNearestExtendedValues)
{
    const struct
    {
        const char *decimal;
        Extended value;
    } constants[] = {
        {"0.0001", Constant::OneTenThousandth},
        {"0.001", Constant::OneThousandth},
        {"0.01", Constant::OneHundredth},
        {"0.1", Constant::OneTenth},
        {"0.5", Constant::Half},
        {"0.51", Constant::FiftyOneHundredths},
        {"1e-15", Constant::OneQuadrillionth},
    };
    // The bits are compared because an error in the last place would already matter: amounts such
    // as 12.1 and 2.1 fall on different sides of a tenth by no more than that.
    for (const auto &c : constants)
        EXPECT_EQ(BitsOf(c.value), BitsOf(nearest(c.decimal))) << c.decimal;
    // Up to 1e27 the powers are exact, as 5^27 still fits in 64 bits. From 1e28 on they have to be
    // rounded, and a table built by repeated multiplication could drift from the nearest value.
    for (int power = 0; power <= 31; ++power) {
        const std::string decimal = "1e" + std::to_string(power);
        EXPECT_EQ(BitsOf(PowerOfTen(power)), BitsOf(nearest(decimal.c_str()))) << decimal;
    }
}

// The digits NumberToText shows are the exact binary value rounded to 18 significant digits, ties
// to even: compared with MPFR's rounding on values of every magnitude, with enough decimals that
// no further rounding applies.
TEST(EditaceText, NumberToTextDigitsAreTheExactValueRounded)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        // Whole numbers of 19 digits hit the ties; the rest spread over the range the text shows.
        std::uint64_t significand = random() | (std::uint64_t(1) << 63);
        int biased;
        // A whole number of 19 digits that ends in 5 lies exactly between two numbers of 18
        // digits. For 1234567890123456785 the kept digits end in 8, which is even, so the tie goes
        // down.
        if (i % 4 == 0) {
            significand = 1000000000000000000 + random() % 8000000000000000000;
            significand -= significand % 10;
            significand += 5;
            // The format stores its leading one explicitly in bit 63, so the number is shifted up
            // until it sits there and the exponent is lowered by the same count. A value near
            // 1.2e18 has three leading zero bits and gets 16383 + 60. The count is defined because
            // the significand is not zero.
            const int lead = __builtin_clzll(significand);
            significand <<= lead;
            biased = 16383 + 63 - lead;
        } else {
            // The smallest value is about 2^-780, or 1.6e-235. Its 18 digits end at decimal place
            // 252, so the 255 decimals requested below show them without a second rounding.
            biased = 16383 - 780 + static_cast<int>(random() % 17000);
            if (biased > 0x7FFE)
                biased = 16383 + static_cast<int>(random() % 64);
        }
        const Extended value = FromBits(static_cast<std::uint16_t>(biased), significand);
        const std::string text = NumberToText(255, value);
        std::string shown;
        for (char c : text)
            if (c != '.')
                shown.push_back(c);
        // With the point and the outer zeros gone, what remains has the form exactDigits returns.
        // The comparison therefore covers the digits, not the place of the point.
        shown.erase(0, shown.find_first_not_of('0'));
        shown.erase(shown.find_last_not_of('0') + 1);

        EXPECT_EQ(shown, exactDigits(value)) << text.substr(0, 40);
        ++checked;
    }
    EXPECT_EQ(checked, 3000);
}
