#pragma once

// Zips for the tests, written with minizip into memory through a file in the test's own folder.

#include <string>
#include <utility>
#include <vector>

// Entries as (name, bytes), deflated; a name ending in '/' is a folder.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>> &entries);
