#pragma once

// A broken property stops the fuzzer the same way a crash does, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
