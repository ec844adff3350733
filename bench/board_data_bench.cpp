// Reading a customer's typical zip of about 1 MB, laid out as KiCad writes a four-layer board: X2
// attributes on every aperture and pad, routed tracks of a few bends, pads and vias, copper zones
// and inner planes as large regions, silk strokes, an outline with rounded corners, and drill files
// whose via tool is marked. The coordinates walk as tracks do, so that the data zip as real data
// do (KiCad's largest demonstration board, 5.2 MB of Gerber, zips to 1.1 MB).
// BOARD_DATA_BENCH_ZIP=file.zip measures a zip of one's own as well.

#include "board_data/board_data.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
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

// Six decimals of a millimetre make one unit a nanometre, so the board is 160 x 100 mm.
constexpr int Width = 160'000'000, Height = 100'000'000; // nm, 4.6 format in mm

// The text of one Gerber file: the constructor writes the header and the apertures, the drawing
// methods append to it, and finish closes it. The generator is held by reference and shared by the
// layers, so it must outlive them, and the order in which layers are drawn decides their
// coordinates.
class Layer
{
public:
    Layer(const char *function, std::mt19937 &random) : m_random(random)
    {
        m_text = std::string("%TF.GenerationSoftware,KiCad,Pcbnew,6.0*%\n"
                             "%TF.SameCoordinates,Original*%\n%TF.FileFunction,")
            + function + "*%\n%TF.FilePolarity,Positive*%\n%FSLAX46Y46*%\n"
            + "G04 Gerber Fmt 4.6, Leading zero omitted, Abs format (unit mm)*\n%MOMM*%\n%LPD*%\n"
              "G01*\nG04 APERTURE LIST*\n";
        const char *functions[] = {"Conductor", "SMDPad,CuDef", "ComponentPad", "ViaPad"};
        // Gerber's aperture numbers start at 10. D12, for example, gets functions[0] and, as 12 is
        // divisible by 3, a rectangle.
        for (int d = 10; d < 30; ++d) {
            char block[160];
            // A rectangle (R) needs a second dimension, which a circle (C) must not have, hence
            // the optional X part. The doubled percent signs print as single ones.
            std::snprintf(block, sizeof block,
                "%%TA.AperFunction,%s*%%\n%%ADD%d%s,%d.%06d%s*%%\n%%TD*%%\n", functions[d % 4], d,
                d % 3 == 0 ? "R" : "C", 0, 150'000 + 50'000 * d, d % 3 == 0 ? "X1.600000" : "");
            m_text += block;
        }
        m_text += "G04 APERTURE END LIST*\n";
    }

    // Both ends are included: 0 to limit.
    int coordinate(int limit) { return std::uniform_int_distribution<int>(0, limit)(m_random); }

    // A track: a few straight runs at right angles or 45°, each a D01 from the last point.
    void tracks(int count)
    {
        for (int t = 0; t < count; ++t) {
            char block[96];
            // Names the net for the strokes that follow; the TD at the track's end clears it
            // again.
            std::snprintf(block, sizeof block, "%%TO.N,Net-(U%d-Pad%d)*%%\nD%d*\n", t % 97, t % 14,
                10 + 4 * (t % 3));
            m_text += block;
            // The board lies below the x axis: y runs from 0 down to -Height.
            int x = coordinate(Width), y = -coordinate(Height);
            m_text += point(x, y, "D02");
            const int runs = 2 + t % 4;
            for (int r = 0; r < runs; ++r) {
                // A multiple of 0.254 mm, from 1 to 41 times, so at most 10.414 mm.
                const int step = 254'000 * (1 + coordinate(40));
                // Even values run along an axis, odd ones diagonally with equal steps in x and y:
                // 0 changes only y, 2 only x, and 1 goes right and down.
                const int direction = coordinate(7);
                x += (direction % 4 == 0 ? 0 : direction < 4 ? step : -step);
                y += (direction % 4 == 2 ? 0 : direction % 2 == 0 ? step : -step);
                m_text += point(x, y, "D01");
            }
            m_text += "%TD*%\n";
        }
    }

    // Pads of parts in rows at a 2.54 mm pitch, vias among them.
    void pads(int parts, int aperture, const char *reference)
    {
        char block[96];
        std::snprintf(block, sizeof block, "D%d*\n", aperture);
        m_text += block;
        for (int p = 0; p < parts; ++p) {
            const int x = coordinate(Width), y = -coordinate(Height);
            for (int pin = 0; pin < 14; ++pin) {
                // Each pad carries its part and pin number, such as U0,1. Real files do so too,
                // and these lines are much of the text to parse.
                std::snprintf(block, sizeof block, "%%TO.P,%s%d,%d*%%\n", reference, p, pin + 1);
                m_text += block;
                // Seven pins to a row, the second row 7.62 mm below: pin 9 has column 2 and row 1,
                // so it sits 5.08 mm right of and 7.62 mm below the first.
                m_text += point(x + 2'540'000 * (pin % 7), y - 7'620'000 * (pin / 7), "D03");
            }
        }
        m_text += "%TD*%\n";
    }

    // A zone or a plane: one region of many vertices along a wavy edge.
    void zone(int vertices)
    {
        m_text += "G36*\n";
        m_text += point(0, 0, "D02");
        for (int v = 1; v < vertices; ++v) {
            // Multiplied as long long, since Width times a vertex number soon exceeds an int:
            // 160,000,000 * 14 already does.
            const int x = static_cast<int>(static_cast<long long>(Width) * v / vertices);
            // Odd vertices lie half the board's height deeper than even ones, each with up to 1 mm
            // of random offset, so the edge zigzags between the top and the middle.
            m_text += point(x, -coordinate(1'000'000) - (v % 2) * Height / 2, "D01");
        }
        // Down the right side, along the bottom and back to the starting point, as a region's
        // contour must be closed.
        m_text += point(Width, -Height, "D01") + point(0, -Height, "D01") + point(0, 0, "D01");
        m_text += "G37*\n";
    }

    // Returns a copy with the end-of-file code added; m_text itself stays open for more.
    std::string finish() { return m_text + "M02*\n"; }
    std::string &text() { return m_text; }

private:
    // Whole units without a decimal point, as the header's format asks: 2540000 is 2.54 mm. The
    // operation is D01 to draw, D02 to move or D03 to flash the aperture.
    static std::string point(int x, int y, const char *operation)
    {
        char block[64];
        std::snprintf(block, sizeof block, "X%dY%d%s*\n", x, y, operation);
        return block;
    }

    std::mt19937 &m_random;
    std::string m_text;
};

// An Excellon drill file with two tools, 0.4 mm for vias and 1 mm for component holes. The comment
// before a tool's definition carries its attribute.
std::string drill(std::mt19937 &random, int vias, int holes)
{
    // Drill coordinates are written in millimetres with a decimal point, unlike the Gerber layers,
    // so the limits become 160 and -100.
    std::uniform_real_distribution<double> x(0, Width / 1e6), y(-Height / 1e6, 0);
    std::string text = "M48\n; #@! TF.FileFunction,Plated,1,4,PTH\nFMAT,2\nMETRIC\n"
                       "; #@! TA.AperFunction,Plated,PTH,ViaDrill\nT1C0.400\n"
                       "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nG90\nG05\n";
    char line[64];
    for (int tool = 1; tool <= 2; ++tool) {
        text += tool == 1 ? "T1\n" : "T2\n";
        for (int i = 0; i < (tool == 1 ? vias : holes); ++i) {
            std::snprintf(line, sizeof line, "X%.3fY%.3f\n", x(random), y(random));
            text += line;
        }
    }
    return text + "M30\n";
}

std::string typicalZip()
{
    // A fixed seed, so that each run reads the same data and its times can be compared. The
    // distributions are the standard library's own; another library may yield other coordinates.
    std::mt19937 random(1);
    std::vector<std::pair<std::string, std::string>> entries;
    // Draws from the shared generator, so reordering the calls below changes the coordinates of
    // all later layers.
    const auto copper = [&](const char *name, const char *function, int tracks, int zone) {
        Layer layer(function, random);
        layer.pads(60, 18, "U");
        layer.pads(20, 19, "J");
        layer.tracks(tracks);
        layer.pads(30, 27, "V"); // vias, 14 to a part as the helper places them
        layer.zone(zone);
        entries.emplace_back(name, layer.finish());
    };
    copper("t-F_Cu.gbr", "Copper,L1,Top", 3500, 8000);
    copper("t-In1_Cu.gbr", "Copper,L2,Inr", 300, 16000);
    copper("t-In2_Cu.gbr", "Copper,L3,Inr", 300, 16000);
    copper("t-B_Cu.gbr", "Copper,L4,Bot", 3500, 8000);
    for (const auto &[name, function] : {std::pair{"t-F_Mask.gbr", "Soldermask,Top"},
             std::pair{"t-B_Mask.gbr", "Soldermask,Bot"}}) {
        Layer layer(function, random);
        layer.pads(80, 20, "U");
        entries.emplace_back(name, layer.finish());
    }
    for (const auto &[name, function] : {std::pair{"t-F_Silkscreen.gbr", "Legend,Top"},
             std::pair{"t-B_Silkscreen.gbr", "Legend,Bot"}}) {
        Layer layer(function, random);
        layer.tracks(5000); // letters and part outlines: short strokes
        entries.emplace_back(name, layer.finish());
    }
    Layer outline("Profile,NP", random);
    // The outline repeats Width and Height as literal coordinates, with corners of 5 mm; it does
    // not follow a change of the constants.
    outline.text() += "D10*\nG75*\nX5000000Y0D02*\nX155000000Y0D01*\n"
                      "G03X160000000Y-5000000I0J-5000000D01*\nG01X160000000Y-95000000D01*\n"
                      "G03X155000000Y-100000000I-5000000J0D01*\nG01X5000000Y-100000000D01*\n"
                      "G03X0Y-95000000I0J5000000D01*\nG01X0Y-5000000D01*\n"
                      "G03X5000000Y0I5000000J0D01*\n";
    entries.emplace_back("t-Edge_Cuts.gbr", outline.finish());
    // 420 vias are the 30 groups of 14 that each copper layer flashes, though the positions are
    // drawn anew.
    entries.emplace_back("t-PTH.drl", drill(random, 420, 1400));
    // The process number keeps benchmarks running side by side from writing the same file.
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
    // Read only after zipClose, which writes the archive's directory at the end of the file.
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

void read(benchmark::State &state, const std::string &zip)
{
    for (auto _ : state) {
        // The list of name and bytes is built inside the loop, so its cost is part of the measured
        // time.
        BoardData::Findings findings = BoardData::ReadBoardData({{"board.zip", zip}});
        if (!findings.usable())
            state.SkipWithError("the zip gave nothing");
        benchmark::DoNotOptimize(findings);
    }
    state.counters["zip_kB"] = static_cast<double>(zip.size()) / 1024;
}

void BM_ReadTypicalZip(benchmark::State &state)
{
    // The zip is made before the timed loop starts. The library may call this function several
    // times while it settles the number of iterations; the fixed seed gives them equal data.
    read(state, typicalZip());
}
BENCHMARK(BM_ReadTypicalZip)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN, because the benchmark for a given zip can be registered
// only at run time, before the benchmarks are run.
int main(int argc, char **argv)
{
    if (const char *path = std::getenv("BOARD_DATA_BENCH_ZIP")) {
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string zip(
            (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The zip is captured by value: the benchmark runs after this block has ended and the
        // local string is gone.
        benchmark::RegisterBenchmark("BM_ReadGivenZip", [zip](benchmark::State &state) {
            read(state, zip);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
