// SoftExtended against two exact references on random operations biased toward the hard cases:
// MPFR at 64 bits with x87's exponent range and subnormals, and, where the host has it, the x87
// unit itself, which also fixes the NaN payloads that MPFR does not model. Every result is compared
// bit for bit; the counts per operation and reference are printed.
//
//   extended_reference [--count N] [--seed S]     N operations of each kind (default 100000)

#include "Editace/extended.h"
#include "tests/editace/mpfr_reference.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <stdint.h>
#include <string>
#include <vector>

#include <mpfr.h>

using Editace::ExtendedBits;
using Editace::SoftExtended;

namespace {

using MpfrReference::kScaleBias;

// xoshiro256**: fast, and the same sequence on every host for a given seed.
class Random
{
public:
    explicit Random(std::uint64_t seed)
    {
        for (auto &word : m_state) {
            seed += 0x9E3779B97F4A7C15;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }
    // 0 .. n-1
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_state[4];
};

ExtendedBits canonical(bool negative, int biased, std::uint64_t significand)
{
    if (biased <= 0) {
        biased = 0;
        significand &= ~(std::uint64_t(1) << 63);
    } else if (biased >= 0x7FFF) {
        biased = 0x7FFF;
        significand |= std::uint64_t(1) << 63;
    } else {
        significand |= std::uint64_t(1) << 63;
    }
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand};
}

// Significands that make hard cases: few significant bits (exact results, ties), runs of ones
// (carries), a single low bit, or anything.
std::uint64_t significand(Random &random)
{
    switch (random.below(6)) {
    case 0: {
        const int bits = random.between(1, 40);
        return random.next() & ~((std::uint64_t(1) << (64 - bits)) - 1);
    }
    case 1:
        return ~std::uint64_t(0) << random.below(8);
    case 2:
        return (std::uint64_t(1) << 63) | (random.next() & 0xFF);
    case 3: {
        const int bits = random.between(1, 63);
        return (random.next() | (std::uint64_t(1) << 63))
            & ~((std::uint64_t(1) << (64 - bits)) - 1);
    }
    default:
        return random.next();
    }
}

ExtendedBits special(Random &random)
{
    const bool negative = random.chance(50);
    switch (random.below(5)) {
    case 0:
        return canonical(negative, 0, 0);
    case 1:
        return canonical(negative, 0x7FFF, 0);
    case 2: // quiet NaN
        return canonical(
            negative, 0x7FFF, (std::uint64_t(1) << 62) | (random.next() >> random.below(64)));
    case 3: { // signalling NaN
        std::uint64_t payload = random.next() >> (2 + random.below(62));
        if (payload == 0)
            payload = 1;
        return canonical(negative, 0x7FFF, payload);
    }
    default: // a subnormal
        return canonical(negative, 0, random.next() >> random.below(64));
    }
}

ExtendedBits around(Random &random, int biased, int spread)
{
    const int e = biased + random.between(-spread, spread);
    return canonical(random.chance(50), e < 0 ? 0 : (e > 0x7FFE ? 0x7FFE : e), significand(random));
}

ExtendedBits anyValue(Random &random)
{
    if (random.chance(5))
        return special(random);
    return around(random, random.between(0, 0x7FFE), 0);
}

using Pair = std::pair<ExtendedBits, ExtendedBits>;

int biasedOf(ExtendedBits b)
{
    return b.signExponent & 0x7FFF;
}

// A random value shifted right by `fewest` to `most` bits; 64 leaves nothing, which a plain shift
// cannot express.
std::uint64_t shiftedDown(Random &random, int fewest, int most)
{
    const int shift = random.between(fewest, most);
    return shift >= 64 ? 0 : random.next() >> shift;
}

// Pairs for addition and subtraction: aligned and misaligned by up to a little over 64 bits (ties,
// sticky bits, carries), near-equal magnitudes (cancellation), the subnormal and overflow ends.
Pair addPair(Random &random)
{
    const int mode = random.below(9);
    if (mode == 0)
        return {anyValue(random), anyValue(random)};
    if (mode == 8) { // a power of two or near one, less or more a value below its last bit
        ExtendedBits a = around(random, random.between(1, 0x7FFE), 0);
        a.significand = (std::uint64_t(1) << 63) | shiftedDown(random, 56, 64);
        const int distance = random.chance(70) ? random.between(63, 67) : random.between(63, 130);
        ExtendedBits b = around(random, biasedOf(a) - distance, 0);
        if (random.chance(70)) // a tie once the bits beyond are dropped
            b.significand = (std::uint64_t(1) << 63) | shiftedDown(random, 60, 64);
        return {a, b};
    }
    int centre = random.between(1, 0x7FFE);
    if (mode == 1)
        centre = random.between(0, 70);
    else if (mode == 2)
        centre = random.between(0x7FFE - 2, 0x7FFE);
    const ExtendedBits a = around(random, centre, 0);
    if (mode == 3) { // cancellation: b within a few units of a
        ExtendedBits b = a;
        b.significand += static_cast<std::uint64_t>(random.between(-4, 4));
        b = canonical(random.chance(50), biasedOf(a) - random.below(2), b.significand);
        return {a, b};
    }
    const int distance = mode == 4 ? random.between(60, 70) : random.between(0, 140);
    return {a, around(random, biasedOf(a) - distance, 0)};
}

// Products whose exact value has just over 64 bits (ties), products near 2^128 (carries), and
// exponents that land in the subnormal range or beyond the largest value.
Pair mulPair(Random &random)
{
    const int mode = random.below(6);
    if (mode == 0)
        return {anyValue(random), anyValue(random)};
    int total = random.between(1, 0x7FFE) + 16383;
    if (mode == 1)
        total = 16383 + random.between(-70, 2);
    else if (mode == 2)
        total = 16383 + 0x7FFE + random.between(-2, 1);
    const int ea = random.between(std::max(1, total - 0x7FFE), std::min(0x7FFE, total - 1));
    ExtendedBits a = around(random, ea, 0);
    ExtendedBits b = around(random, total - ea, 0);
    if (mode == 3) { // about 65 significant bits in the product
        const int bitsA = random.between(1, 64);
        const int bitsB = std::max(1, std::min(64, 66 - bitsA + random.between(-1, 1)));
        const auto top = [](std::uint64_t x, int bits) {
            return bits >= 64 ? x : x & ~((std::uint64_t(1) << (64 - bits)) - 1);
        };
        a.significand = top(random.next(), bitsA) | (std::uint64_t(1) << 63)
            | (std::uint64_t(1) << (64 - bitsA));
        b.significand = top(random.next(), bitsB) | (std::uint64_t(1) << 63)
            | (std::uint64_t(1) << (64 - bitsB));
    }
    if (mode == 4) { // products just below a power of two
        a.significand = ~std::uint64_t(0) << random.below(3);
        b.significand = ~std::uint64_t(0) << random.below(3);
    }
    return {a, b};
}

// Quotients: random, exact (a is a few-bit multiple of b), and at both ends of the range, where a
// tie can occur once the subnormal grid is coarser than 64 bits.
Pair divPair(Random &random)
{
    const int mode = random.below(5);
    if (mode == 0)
        return {anyValue(random), anyValue(random)};
    int difference = random.between(-0x7FFD, 0x7FFD);
    if (mode == 1)
        difference = -16383 + random.between(-70, 2);
    else if (mode == 2)
        difference = 16383 + random.between(-2, 2);
    const int eb =
        random.between(std::max(1, 1 - difference), std::min(0x7FFE, 0x7FFE - difference));
    ExtendedBits a = around(random, eb + difference, 0);
    ExtendedBits b = around(random, eb, 0);
    if (mode == 3) { // a = b * q exactly, q of few bits
        const int bitsB = random.between(1, 32);
        const std::uint64_t qb = (random.next() >> (64 - bitsB)) | 1;
        const std::uint64_t q = (random.next() >> (64 - random.between(1, 64 - bitsB))) | 1;
        const std::uint64_t product = q * qb;
        const int lz = std::countl_zero(product);
        a.significand = product << lz;
        b.significand = qb << std::countl_zero(qb);
        a = canonical(random.chance(50), biasedOf(a), a.significand);
    }
    return {a, b};
}

// Values for Int, Frac and Round: whole numbers, halves, near halves, the 2^63 boundary.
ExtendedBits wholePart(Random &random)
{
    const int mode = random.below(6);
    if (mode == 0)
        return anyValue(random);
    if (mode == 1)
        return special(random);
    const int scale = random.between(-66, 2); // value = significand * 2^scale
    ExtendedBits x = canonical(random.chance(50), scale + kScaleBias, significand(random));
    if (mode == 2 && scale < 0 && scale > -64) { // an exact half, or one unit beside it
        const std::uint64_t half = std::uint64_t(1) << (-scale - 1);
        x.significand = (x.significand & ~((half << 1) - 1)) | half;
        x.significand += static_cast<std::uint64_t>(random.between(-1, 1));
        x = canonical(x.signExponent & 0x8000, biasedOf(x), x.significand);
    }
    return x;
}

using MpfrReference::fromMpfr;
using MpfrReference::toMpfr;

// ---- the comparison

struct Tally
{
    long long compared = 0;
    long long mismatches = 0;
};

std::map<std::string, Tally> g_tallies;
int g_printed = 0;

std::string hex(ExtendedBits b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent,
        static_cast<unsigned long long>(b.significand));
    return text;
}

bool isNaN(ExtendedBits b)
{
    return biasedOf(b) == 0x7FFF && (b.significand << 1) != 0;
}

void record(const std::string &name, const std::string &operands, ExtendedBits soft,
    ExtendedBits reference, bool nanPayloads)
{
    Tally &tally = g_tallies[name];
    ++tally.compared;
    const bool same = !nanPayloads && isNaN(reference) ? isNaN(soft) : soft == reference;
    if (same)
        return;
    ++tally.mismatches;
    if (g_printed++ < 20)
        std::printf("MISMATCH %s %s: soft %s, reference %s\n", name.c_str(), operands.c_str(),
            hex(soft).c_str(), hex(reference).c_str());
}

void recordInt(
    const std::string &name, const std::string &operands, std::int64_t soft, std::int64_t reference)
{
    Tally &tally = g_tallies[name];
    ++tally.compared;
    if (soft == reference)
        return;
    ++tally.mismatches;
    if (g_printed++ < 20)
        std::printf("MISMATCH %s %s: soft %lld, reference %lld\n", name.c_str(), operands.c_str(),
            static_cast<long long>(soft), static_cast<long long>(reference));
}

SoftExtended soft(ExtendedBits b)
{
    return SoftExtended::fromBits(b);
}

using MpfrOp = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

ExtendedBits mpfrBinary(MpfrOp op, ExtendedBits a, ExtendedBits b)
{
    mpfr_t x, y, r;
    mpfr_inits2(64, x, y, r, static_cast<mpfr_ptr>(nullptr));
    toMpfr(x, a);
    toMpfr(y, b);
    const int ternary = op(r, x, y, MPFR_RNDN);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
    const ExtendedBits result = fromMpfr(r);
    mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// MPFR's comparison: -1, 0, 1, or 2 when unordered.
int mpfrCompare(ExtendedBits a, ExtendedBits b)
{
    mpfr_t x, y;
    mpfr_inits2(64, x, y, static_cast<mpfr_ptr>(nullptr));
    toMpfr(x, a);
    toMpfr(y, b);
    const int result =
        mpfr_unordered_p(x, y) ? 2 : (mpfr_less_p(x, y) ? -1 : (mpfr_equal_p(x, y) ? 0 : 1));
    mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
    return result;
}

template <typename T> int comparisons(T a, T b)
{
    // All six, packed, so that one mismatch in any of them shows.
    return (a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3 | (a > b) << 4 | (a >= b) << 5;
}

ExtendedBits mpfrWhole(ExtendedBits a, bool nearest)
{
    mpfr_t x;
    mpfr_init2(x, 64);
    toMpfr(x, a);
    if (nearest)
        mpfr_rint(x, x, MPFR_RNDN); // ties to even
    else
        mpfr_trunc(x, x);
    const ExtendedBits result = fromMpfr(x);
    mpfr_clear(x);
    return result;
}

ExtendedBits mpfrFrac(ExtendedBits a)
{
    mpfr_t x, w;
    mpfr_inits2(64, x, w, static_cast<mpfr_ptr>(nullptr));
    toMpfr(x, a);
    mpfr_trunc(w, x);
    mpfr_sub(x, x, w, MPFR_RNDN);
    const ExtendedBits result = fromMpfr(x);
    mpfr_clears(x, w, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// Round's contract on a reference: whole and 2^63 and beyond pass unchanged, NaN too; never -0.
ExtendedBits mpfrRound(ExtendedBits a)
{
    if (isNaN(a) || biasedOf(a) >= 16383 + 63)
        return a;
    ExtendedBits r = mpfrWhole(a, true);
    if (biasedOf(r) == 0 && r.significand == 0)
        r.signExponent = 0;
    return r;
}

std::int64_t mpfrToInt64(ExtendedBits a)
{
    mpfr_t x;
    mpfr_init2(x, 64);
    toMpfr(x, a);
    std::int64_t result = INT64_MIN;
    if (!mpfr_nan_p(x) && !mpfr_inf_p(x)) {
        mpfr_trunc(x, x);
        if (mpfr_fits_intmax_p(x, MPFR_RNDZ))
            result = static_cast<std::int64_t>(mpfr_get_sj(x, MPFR_RNDZ));
    }
    mpfr_clear(x);
    return result;
}

std::string operands(ExtendedBits a, ExtendedBits b)
{
    return hex(a) + " " + hex(b);
}

#if defined(TESSAROQUINT_HOST_X87)
long double native(ExtendedBits b)
{
    return Editace::FromBits<long double>(b.signExponent, b.significand);
}
#endif

void binaryOperations(Random &random, long long count)
{
    struct Kind
    {
        const char *name;
        Pair (*pair)(Random &);
        SoftExtended (*softOp)(SoftExtended, SoftExtended);
        MpfrOp mpfrOp;
#if defined(TESSAROQUINT_HOST_X87)
        long double (*nativeOp)(long double, long double);
#endif
    };
    const Kind kinds[] = {
        {"add", addPair, [](SoftExtended a, SoftExtended b) { return a + b; }, mpfr_add,
#if defined(TESSAROQUINT_HOST_X87)
            [](long double a, long double b) { return a + b; }
#endif
        },
        {"subtract", addPair, [](SoftExtended a, SoftExtended b) { return a - b; }, mpfr_sub,
#if defined(TESSAROQUINT_HOST_X87)
            [](long double a, long double b) { return a - b; }
#endif
        },
        {"multiply", mulPair, [](SoftExtended a, SoftExtended b) { return a * b; }, mpfr_mul,
#if defined(TESSAROQUINT_HOST_X87)
            [](long double a, long double b) { return a * b; }
#endif
        },
        {"divide", divPair, [](SoftExtended a, SoftExtended b) { return a / b; }, mpfr_div,
#if defined(TESSAROQUINT_HOST_X87)
            [](long double a, long double b) { return a / b; }
#endif
        },
    };
    for (const Kind &kind : kinds) {
        for (long long i = 0; i < count; ++i) {
            auto [a, b] = kind.pair(random);
            if (random.chance(50))
                std::swap(a, b);
            if (random.chance(2)) { // x - x, x + -x, two NaNs with one significand, inf - inf
                b = a;
                b.signExponent ^= random.chance(50) ? 0x8000 : 0;
            }
            const ExtendedBits result = Editace::BitsOf(kind.softOp(soft(a), soft(b)));
            const std::string name = kind.name;
            record(name + " / MPFR", operands(a, b), result, mpfrBinary(kind.mpfrOp, a, b), false);
#if defined(TESSAROQUINT_HOST_X87)
            record(name + " / x87", operands(a, b), result,
                Editace::BitsOf(kind.nativeOp(native(a), native(b))), true);
#endif
        }
    }
}

void otherOperations(Random &random, long long count)
{
    for (long long i = 0; i < count; ++i) {
        // Comparisons: random pairs, equal pairs, zeros of both signs, NaNs.
        ExtendedBits a = anyValue(random);
        ExtendedBits b =
            random.chance(20) ? a : (random.chance(50) ? addPair(random).second : anyValue(random));
        if (random.chance(10))
            b.signExponent ^= 0x8000;
        const int softResult = comparisons(soft(a), soft(b));
        const int mpfrResult = mpfrCompare(a, b);
        const int expected = mpfrResult == 2 ? (1 << 3) : comparisons(mpfrResult, 0);
        recordInt("compare / MPFR", operands(a, b), softResult, expected);
#if defined(TESSAROQUINT_HOST_X87)
        recordInt("compare / x87", operands(a, b), softResult, comparisons(native(a), native(b)));
#endif

        const ExtendedBits w = wholePart(random);
        const std::string shown = hex(w);
        const ExtendedBits softInt = Editace::BitsOf(Editace::Int(soft(w)));
        const ExtendedBits softFrac = Editace::BitsOf(Editace::Frac(soft(w)));
        const ExtendedBits softRound = Editace::BitsOf(Editace::Round(soft(w)));
        record("Int / MPFR", shown, softInt, mpfrWhole(w, false), false);
        record("Frac / MPFR", shown, softFrac, mpfrFrac(w), false);
        record("Round / MPFR", shown, softRound, mpfrRound(w), true);
        recordInt("to int64 / MPFR", shown, Editace::ToInt64(soft(w)), mpfrToInt64(w));
#if defined(TESSAROQUINT_HOST_X87)
        record("Int / x87", shown, softInt, Editace::BitsOf(Editace::Int(native(w))), true);
        record("Frac / x87", shown, softFrac, Editace::BitsOf(Editace::Frac(native(w))), true);
        record("Round / x87", shown, softRound, Editace::BitsOf(Editace::Round(native(w))), true);
        const long double nw = native(w);
        if (nw >= -0x1p63L && nw < 0x1p63L)
            recordInt(
                "to int64 / x87", shown, Editace::ToInt64(soft(w)), static_cast<std::int64_t>(nw));
#endif

        // Whole numbers in: every 64-bit value is exact.
        std::int64_t n = static_cast<std::int64_t>(random.next() >> random.below(64));
        if (random.chance(50))
            n = -n;
        if (random.chance(1))
            n = INT64_MIN;
        const ExtendedBits softWhole = Editace::BitsOf(SoftExtended(n));
        mpfr_t x;
        mpfr_init2(x, 64);
        mpfr_set_sj(x, n, MPFR_RNDN);
        record("from int64 / MPFR", std::to_string(n), softWhole, fromMpfr(x), false);
        mpfr_clear(x);
#if defined(TESSAROQUINT_HOST_X87)
        record("from int64 / x87", std::to_string(n), softWhole,
            Editace::BitsOf(static_cast<long double>(n)), true);
#endif
    }
}

} // namespace

int main(int argc, char **argv)
{
    long long count = 100000;
    std::uint64_t seed = 20261216;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0)
            count = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    MpfrReference::useExtendedRange();
    Random random(seed);
    binaryOperations(random, count);
    otherOperations(random, count);

    long long mismatches = 0;
    std::printf("%-20s %12s %10s\n", "operation / reference", "compared", "mismatches");
    for (const auto &[name, tally] : g_tallies) {
        std::printf("%-20s %12lld %10lld\n", name.c_str(), tally.compared, tally.mismatches);
        mismatches += tally.mismatches;
    }
#if !defined(TESSAROQUINT_HOST_X87)
    std::printf("(no x87 on this host: MPFR only)\n");
#endif
    return mismatches == 0 ? 0 : 1;
}
