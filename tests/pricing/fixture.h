#pragma once

#include "tests/support/build_paths.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Compares `text` with the fixture file `name` in tests/pricing/fixtures/.
// TESSAROQUINT_WRITE_FIXTURES=1 rewrites the fixtures after a deliberate change of the wording or
// of the default price list; read the diff before committing it.
inline void expectFixture(const std::string &name, const std::string &text)
{
    const std::string path = SourceFile("tests/pricing/fixtures/" + name).string();
    if (std::getenv("TESSAROQUINT_WRITE_FIXTURES")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, readFile(path)) << "fixture " << path;
}
