#pragma once

// A small two-layer board as KiCad plots it: outline 50 × 35 mm with one rounded corner, copper on
// both sides with two vias, a mask on top, silk on top, and a drill file with attributes.

#include <string>
#include <utility>
#include <vector>

namespace BoardFixtures {

inline const std::string Outline =
    "%TF.FileFunction,Profile,NP*%\n%FSLAX46Y46*%\n%MOMM*%\n"
    "%ADD10C,0.100000*%\nD10*\nX100000000Y-50000000D02*\n"
    "X150000000Y-50000000D01*\nX150000000Y-80000000D01*\nG75*\nG02*\n"
    "X145000000Y-85000000I-5000000J0D01*\nG01*\n"
    "X100000000Y-85000000D01*\nX100000000Y-50000000D01*\nM02*\n";

inline std::string copper(const char *function)
{
    return std::string("%TF.FileFunction,") + function
        + "*%\n%FSLAX46Y46*%\n%MOMM*%\n%TA.AperFunction,ViaPad*%\n%ADD10C,0.8*%\n%TD*%\n"
          "%ADD11C,1.6*%\nD10*\nX110000000Y-60000000D03*\nX120000000Y-60000000D03*\nD11*\n"
          "X130000000Y-60000000D03*\nM02*\n";
}

inline std::string layer(const char *function, bool features)
{
    return std::string("%TF.FileFunction,") + function
        + "*%\n%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.15*%\nD10*\n"
        + (features ? "X110000000Y-60000000D02*\nX120000000Y-60000000D01*\n" : "") + "M02*\n";
}

inline const std::string Drill =
    "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nFMAT,2\nMETRIC\n"
    "; #@! TA.AperFunction,Plated,PTH,ViaDrill\nT1C0.400\n"
    "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\n"
    "G90\nG05\nT1\nX110.0Y-60.0\nX120.0Y-60.0\nT2\nX130.0Y-60.0\nM30\n";

inline std::vector<std::pair<std::string, std::string>> TwoLayerBoard()
{
    return {{"board-Edge_Cuts.gbr", Outline}, {"board-F_Cu.gbr", copper("Copper,L1,Top")},
        {"board-B_Cu.gbr", copper("Copper,L2,Bot")},
        {"board-F_Mask.gbr", layer("Soldermask,Top", true)},
        {"board-B_Mask.gbr", layer("Soldermask,Bot", false)},
        {"board-F_Silkscreen.gbr", layer("Legend,Top", true)},
        {"board-B_Silkscreen.gbr", layer("Legend,Bot", false)}, {"board-PTH.drl", Drill}};
}

// The two-layer board without via attributes: its plated holes are components', so no vias.
inline std::vector<std::pair<std::string, std::string>> DoubleSidedBoard()
{
    auto entries = TwoLayerBoard();
    for (auto &[name, bytes] : entries) {
        if (name == "board-PTH.drl")
            bytes = "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nMETRIC\n"
                    "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nT2\n"
                    "X130.0Y-60.0\nM30\n";
        if (name.ends_with("_Cu.gbr"))
            bytes = layer(name == "board-F_Cu.gbr" ? "Copper,L1,Top" : "Copper,L2,Bot", true);
    }
    return entries;
}

} // namespace BoardFixtures
