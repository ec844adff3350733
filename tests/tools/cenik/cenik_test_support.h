/*
 * Each test derived from ScratchFolder works in its own temporary directory, named after the
 * process, suite and test; SetUp empties and creates it, and TearDown deletes it. The two free
 * functions move whole files as raw bytes, so contents can be compared exactly.
 */
#pragma once

// A scratch folder per test and whole-file reads, shared by the tessaroquint-cenik tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path()
            / ("cenik-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-"
                + info->name());
        for (char &c : m_folderName = m_folder.filename().string())
            if (c == '/')
                c = '_';
        m_folder = m_folder.parent_path() / m_folderName;
        // A run that ended before TearDown may have left files behind under the same name.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path path(const std::string &name) const { return m_folder / name; }

    std::filesystem::path m_folder;
    std::string m_folderName;
};

inline std::string readFile(const std::filesystem::path &path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
