// The software 80-bit type against the x87 unit: the bytes are a program of loads and operations on
// eight registers, run once on SoftExtended and once on long double, and every result must have the
// same 80 bits (NaN payloads included), every comparison the same answer.

#include "Editace/extended.h"
#include "fuzz/fuzz_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

using Editace::ExtendedBits;
using Editace::SoftExtended;

namespace {

constexpr int kRegisters = 8;

// Any 10 bytes as a canonical encoding: the integer bit follows the exponent field.
ExtendedBits encodingFrom(const std::uint8_t *bytes)
{
    ExtendedBits b;
    std::memcpy(&b.significand, bytes, sizeof b.significand);
    std::memcpy(&b.signExponent, bytes + 8, sizeof b.signExponent);
    const std::uint64_t integerBit = std::uint64_t(1) << 63;
    if ((b.signExponent & 0x7FFF) == 0)
        b.significand &= ~integerBit;
    else
        b.significand |= integerBit;
    return b;
}

template <typename T> struct Machine
{
    std::array<T, kRegisters> r{};

    void load(int target, ExtendedBits b)
    {
        r[target] = Editace::FromBits<T>(b.signExponent, b.significand);
    }

    // One operation; the comparisons come back packed, one bit each.
    int run(int op, int target, int a, int b)
    {
        const T x = r[a];
        const T y = r[b];
        switch (op) {
        case 0:
            r[target] = x + y;
            break;
        case 1:
            r[target] = x - y;
            break;
        case 2:
            r[target] = x * y;
            break;
        case 3:
            r[target] = x / y;
            break;
        case 4:
            r[target] = Editace::Int(x);
            break;
        case 5:
            r[target] = Editace::Frac(x);
            break;
        case 6:
            r[target] = Editace::Round(x);
            break;
        case 7:
            r[target] = -x;
            break;
        case 8:
            r[target] = T(static_cast<std::int64_t>(Editace::ToInt64(x) >> (b * 8)));
            break;
        default:
            break;
        }
        return (x < y) | (x <= y) << 1 | (x == y) << 2 | (x != y) << 3 | (x > y) << 4
            | (x >= y) << 5 | Editace::SignBit(x) << 6 | Editace::IsNaN(x) << 7
            | Editace::IsFinite(x) << 8;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Machine<SoftExtended> soft;
    Machine<long double> native;
    for (int i = 0; i < kRegisters; ++i) {
        // Start from small whole numbers so that short inputs still compute something.
        soft.r[i] = SoftExtended(i - 3);
        native.r[i] = static_cast<long double>(i - 3);
    }
    std::size_t at = 0;
    while (at + 2 <= size) {
        const int op = data[at] % 10;
        const int target = (data[at] >> 4) % kRegisters;
        const int a = data[at + 1] % kRegisters;
        const int b = (data[at + 1] >> 3) % kRegisters;
        at += 2;
        if (op == 9) {
            if (at + 10 > size)
                break;
            const ExtendedBits value = encodingFrom(data + at);
            at += 10;
            soft.load(target, value);
            native.load(target, value);
            continue;
        }
        const int softFlags = soft.run(op, target, a, b);
        const int nativeFlags = native.run(op, target, a, b);
        fuzzCheck(softFlags == nativeFlags, "comparisons and classes agree");
        fuzzCheck(Editace::BitsOf(soft.r[target]) == Editace::BitsOf(native.r[target]),
            "every result has the same 80 bits");
    }
    return 0;
}
