#pragma once

// The customer's board data (Gerber layers and drill files, loose or zipped) read into findings and
// a suggested order, each field with the file it came from and why, for the customer to confirm.
// What it suggests never changes how an order is priced: it only offers the form's values.

#include "board_data/archive.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace BoardData {

enum class LayerKind {
    Unknown,
    CopperTop,
    CopperInner,
    CopperBottom,
    MaskTop,
    MaskBottom,
    SilkTop,
    SilkBottom,
    PasteTop,
    PasteBottom,
    Outline,
    DrillPlated,
    DrillUnplated,
    Drill, // plated or not is not said
    Other, // a layer the order does not need (assembly, fabrication drawing, …)
};

// Which rule named the layer.
enum class Rule { FileFunction, KiCadName, ProtelName, EagleName, DrillName, Content, None };

const char *RuleText(Rule rule); // Czech, for the findings

struct LayerFinding
{
    std::string file;
    LayerKind kind = LayerKind::Unknown;
    Rule rule = Rule::None;
    bool hasFeatures = false;
    std::size_t viaPads = 0;
    std::size_t hits = 0;
    std::size_t viaHits = 0;
    bool viasMarked = false; // the drill data mark via tools, so unmarked hits are no vias
    std::size_t routedSlots = 0; // not "slots", which Qt takes for a keyword
    std::vector<std::string> notes;
    std::string error; // Czech: the file could not be read
};

struct OutlineFinding
{
    double leftMm = 0, bottomMm = 0; // where the outline starts, for a panel's grid
    double widthMm = 0; // extents of the centre line
    double heightMm = 0;
    double lengthMm = 0; // the milling travel
    std::size_t cutouts = 0;
    double cutoutLengthMm = 0; // the cut-outs' own travel
    bool rectangular = false;
};

// One suggested field: the form's value, the file it came from and why.
struct Suggestion
{
    std::string value;
    std::string source;
    std::string reason; // Czech
};

struct Findings
{
    std::vector<LayerFinding> layers;
    std::vector<OutlineFinding> outlines; // outer closed outlines; several make a panel
    std::string outlineFile;
    // Keyed by the order's field names ("X", "Y", "Deska", "Maska", "Potisk", "TypVrtani",
    // "Frezovani", "FR2", "Drazkovani", "DrazkaX", "DrazkaY", "PocetMotivu", "DigitalizacePocet",
    // "RucneVrtanaOtvoru", "TypPredlohy") and by the data's own counts ("MedeneVrstvy",
    // "Prokovy", "Otvory", "Obrysy"). A radio group's value is the name of its button, a check
    // box's "true".
    std::map<std::string, Suggestion> suggested;
    std::vector<std::string> notes; // Czech
    std::string error; // Czech: the input as a whole could not be read
    bool trouble = false; // the error is a broken or oversized input, not merely nothing to read

    bool usable() const { return error.empty() && !suggested.empty(); }
};

LayerKind IdentifyByFileFunction(const std::string &fileFunction);
// By the usual file names of KiCad, Protel and Eagle; Rule::None when none fits.
std::pair<LayerKind, Rule> IdentifyByName(const std::string &name);

// Unpacks with zlib; the programs' way in.
Findings ReadBoardData(std::vector<InputFile> files);
// The files as Unpack gave them, not pending.
Findings ReadUnpacked(Unpacked unpacked);

// The value the form shows for a length in mm given in cm: a dot, at most three decimals.
std::string CentimetresText(double millimetres);

} // namespace BoardData
