// Reading a customer's typical zip: four Gerber layers with some tens of thousands of draws and
// flashes, an outline and a drill file, about 1 MB zipped.

#include "board_data/board_data.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string layer(const char *function, int draws, std::mt19937 &random)
{
    std::uniform_int_distribution<int> x(0, 100'000'000), y(0, 80'000'000), step(0, 5'000'000);
    std::string text = std::string("%TF.FileFunction,") + function
        + "*%\n%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.250000*%\n%ADD11R,1.500000X1.500000*%\nD10*\n";
    char block[96];
    for (int i = 0; i < draws; ++i) {
        const int sx = x(random), sy = y(random);
        std::snprintf(
            block, sizeof block, "X%dY%dD02*\nX%dY%dD01*\n", sx, sy, sx + step(random), sy);
        text += block;
    }
    text += "D11*\n";
    for (int i = 0; i < draws / 4; ++i) {
        std::snprintf(block, sizeof block, "X%dY%dD03*\n", x(random), y(random));
        text += block;
    }
    return text + "M02*\n";
}

std::string typicalZip()
{
    std::mt19937 random(1);
    std::string drill = "M48\nMETRIC\nT1C0.800\n%\nT1\n";
    std::uniform_real_distribution<double> x(0, 100), y(0, 80);
    char line[64];
    for (int i = 0; i < 3000; ++i) {
        std::snprintf(line, sizeof line, "X%.3fY%.3f\n", x(random), y(random));
        drill += line;
    }
    drill += "M30\n";
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"t-F_Cu.gbr", layer("Copper,L1,Top", 20000, random)},
        {"t-B_Cu.gbr", layer("Copper,L2,Bot", 20000, random)},
        {"t-F_Mask.gbr", layer("Soldermask,Top", 3000, random)},
        {"t-F_Silkscreen.gbr", layer("Legend,Top", 6000, random)},
        {"t-Edge_Cuts.gbr",
            "%TF.FileFunction,Profile,NP*%\n%FSLAX46Y46*%\n%MOMM*%\n"
            "%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX100000000Y0D01*\n"
            "X100000000Y80000000D01*\nX0Y80000000D01*\nX0Y0D01*\nM02*\n"},
        {"t-PTH.drl", drill}};
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("tessaroquint-board-bench-" + std::to_string(getpid()) + ".zip");
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + path.string());
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

void BM_ReadTypicalZip(benchmark::State &state)
{
    const std::string zip = typicalZip();
    for (auto _ : state) {
        BoardData::Findings findings = BoardData::ReadBoardData({{"board.zip", zip}});
        if (!findings.usable())
            state.SkipWithError("the typical zip gave nothing");
        benchmark::DoNotOptimize(findings);
    }
    state.counters["zip_kB"] = static_cast<double>(zip.size()) / 1024;
}
BENCHMARK(BM_ReadTypicalZip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
