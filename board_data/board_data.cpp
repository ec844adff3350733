/*
 * Turns unpacked board files into findings and suggested values for the order form. ReadUnpacked
 * first goes through the files one by one: the content picks the reader, the file's own attribute
 * or else its name picks the layer, and the bytes are released once the layer is recorded. It then
 * totals the copper, mask, silkscreen and drill layers, measures the board outlines and fills in
 * the suggestions. The order of those steps matters, since the hole counts look up the panel's
 * PocetMotivu and the kind of board depends on the vias found before it.
 */
#include "board_data/board_data.h"
#include "board_data/decimal.h"

#include "board_data/excellon.h"
#include "board_data/gerber.h"
#include "pricing/layout_field.h"
#include "pricing/plated_through_notice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace BoardData {

// The switch has no default, so a compiler that warns about unhandled enumerators can point to a
// Rule added without its text. None and any value outside the enumeration end at the last return.
const char *RuleText(Rule rule)
{
    switch (rule) {
    case Rule::FileFunction:
        return "atribut X2 .FileFunction";
    case Rule::KiCadName:
        return "název souboru (KiCad)";
    case Rule::ProtelName:
        return "přípona souboru (Protel)";
    case Rule::EagleName:
        return "přípona souboru (Eagle)";
    case Rule::DrillName:
        return "název vrtacího souboru";
    case Rule::Content:
        return "obsah souboru";
    case Rule::None:
        break;
    }
    return "nepřiřazeno";
}

// Compares the attribute's comma-separated fields exactly, case included. Copper has its side in
// the third field, as in "Copper,L1,Top"; mask, legend and paste have it in the second, as in
// "Soldermask,Top". An empty first field gives Unknown, which sends ReadUnpacked back to the file
// name; an unlisted function gives Other, which for a Gerber file overrides the name.
LayerKind IdentifyByFileFunction(const std::string &fileFunction)
{
    // Steps over `index` commas and returns the text up to the next one: in "Copper,L2,Inr",
    // field(2) starts at 10 and gives "Inr". With too few commas start becomes npos and the result
    // is empty, so substr is not called past the end. Without a closing comma the count is huge
    // and substr stops at the end of the text.
    const auto field = [&](std::size_t index) {
        std::size_t start = 0;
        for (std::size_t k = 0; k < index && start != std::string::npos; ++k) {
            start = fileFunction.find(',', start);
            if (start != std::string::npos)
                ++start;
        }
        if (start == std::string::npos)
            return std::string();
        return fileFunction.substr(start, fileFunction.find(',', start) - start);
    };
    const std::string function = field(0);
    if (function == "Copper") {
        const std::string side = field(2);
        // Any side but Top or Bot counts as inner, a missing third field included.
        return side == "Top" ? LayerKind::CopperTop
            : side == "Bot"  ? LayerKind::CopperBottom
                             : LayerKind::CopperInner;
    }
    // For the mask, legend and paste below, a side that is missing or not exactly "Top" counts as
    // the bottom.
    const bool top = field(1) == "Top";
    if (function == "Soldermask")
        return top ? LayerKind::MaskTop : LayerKind::MaskBottom;
    if (function == "Legend")
        return top ? LayerKind::SilkTop : LayerKind::SilkBottom;
    if (function == "Paste")
        return top ? LayerKind::PasteTop : LayerKind::PasteBottom;
    if (function == "Profile")
        return LayerKind::Outline;
    if (function == "Plated")
        return LayerKind::DrillPlated;
    if (function == "NonPlated")
        return LayerKind::DrillUnplated;
    if (function.empty())
        return LayerKind::Unknown;
    return LayerKind::Other;
}

// Works on the lower-cased last part of the path, split at its last dot. The rules run from
// KiCad's names through the Protel and Eagle extensions to the drill names, and the first that
// fits wins: "out/Board-B_Cu.gtl" is bottom copper by the KiCad rule before its extension is
// looked at.
std::pair<LayerKind, Rule> IdentifyByName(const std::string &path)
{
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // plain char can hold for the bytes of an accented name.
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);

    struct Suffix
    {
        const char *text;
        LayerKind kind;
    };
    static const Suffix kicad[] = {{"f_cu", LayerKind::CopperTop},
        {"b_cu", LayerKind::CopperBottom}, {"f_mask", LayerKind::MaskTop},
        {"b_mask", LayerKind::MaskBottom}, {"f_silks", LayerKind::SilkTop},
        {"b_silks", LayerKind::SilkBottom}, {"f_silkscreen", LayerKind::SilkTop},
        {"b_silkscreen", LayerKind::SilkBottom}, {"f_paste", LayerKind::PasteTop},
        {"b_paste", LayerKind::PasteBottom}, {"edge_cuts", LayerKind::Outline}};
    // A dash or an underscore must stand before the suffix: "board-f_cu" fits, "boardf_cu" does
    // not.
    for (const Suffix &suffix : kicad)
        if (stem.ends_with(std::string("-") + suffix.text)
            || stem.ends_with(std::string("_") + suffix.text))
            return {suffix.kind, Rule::KiCadName};
    // Inner copper: -In1_Cu … -In30_Cu
    const std::size_t inner = stem.rfind("-in");
    // In "board-in1_cu" rfind gives 5 and the digit is looked for at 8. The length is tested
    // before the index is used, so the stem is not read past its end. Only the first character
    // after "-in" has to be a digit.
    if (inner != std::string::npos && stem.ends_with("_cu") && inner + 4 < stem.size()
        && std::isdigit(static_cast<unsigned char>(stem[inner + 3])))
        return {LayerKind::CopperInner, Rule::KiCadName};

    static const Suffix protel[] = {{"gtl", LayerKind::CopperTop}, {"gbl", LayerKind::CopperBottom},
        {"gts", LayerKind::MaskTop}, {"gbs", LayerKind::MaskBottom}, {"gto", LayerKind::SilkTop},
        {"gbo", LayerKind::SilkBottom}, {"gtp", LayerKind::PasteTop},
        {"gbp", LayerKind::PasteBottom}, {"gm1", LayerKind::Outline}, {"gko", LayerKind::Outline}};
    for (const Suffix &suffix : protel)
        if (extension == suffix.text)
            return {suffix.kind, Rule::ProtelName};
    // One or two digits after the g, as in "g1" or "g12", mean an inner layer. The length test
    // also keeps a bare "g" out, for which all_of over no characters would be true.
    if (extension.size() >= 2 && extension.size() <= 3 && extension[0] == 'g'
        && std::all_of(extension.begin() + 1, extension.end(),
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {LayerKind::CopperInner, Rule::ProtelName};

    static const Suffix eagle[] = {{"cmp", LayerKind::CopperTop}, {"sol", LayerKind::CopperBottom},
        {"stc", LayerKind::MaskTop}, {"sts", LayerKind::MaskBottom}, {"plc", LayerKind::SilkTop},
        {"pls", LayerKind::SilkBottom}};
    for (const Suffix &suffix : eagle)
        if (extension == suffix.text)
            return {suffix.kind, Rule::EagleName};

    if (extension == "drl" || extension == "xln" || extension == "exc" || extension == "drd") {
        // "npth" has to be looked for first, because it contains "pth" and an unplated drill file
        // would otherwise pass for a plated one.
        if (stem.find("npth") != std::string::npos)
            return {LayerKind::DrillUnplated, Rule::DrillName};
        if (stem.find("pth") != std::string::npos)
            return {LayerKind::DrillPlated, Rule::DrillName};
        return {LayerKind::Drill, Rule::DrillName};
    }
    return {LayerKind::Unknown, Rule::None};
}

std::string CentimetresText(double millimetres)
{
    // Three decimals of a centimetre keep hundredths of a millimetre: 80.5 mm gives "8.05", 33.333
    // mm gives "3.333".
    return FormatDecimal(millimetres / 10, 3);
}

namespace {

bool isCopper(LayerKind kind)
{
    return kind == LayerKind::CopperTop || kind == LayerKind::CopperInner
        || kind == LayerKind::CopperBottom;
}

// Drill, where plating is not said, counts too. ReadUnpacked uses this both to accept a kind taken
// from an attribute or a name and to choose the layers whose holes it totals.
bool isDrill(LayerKind kind)
{
    return kind == LayerKind::DrillPlated || kind == LayerKind::DrillUnplated
        || kind == LayerKind::Drill;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// For lengths inside notes and reasons; the form's own length fields go through CentimetresText
// instead.
std::string millimetres(double value)
{
    return FormatDecimal(value, 2);
}

} // namespace

// An error of the input as a whole ends the reading at once, while a single unusable file costs a
// note and the others go on. The argument is taken by value because its texts are moved out and
// each recorded file's bytes are emptied on the way.
Findings ReadUnpacked(Unpacked unpacked)
{
    Findings findings;
    // Moved before the checks, so that both early returns still carry the notes made while
    // unpacking.
    findings.notes = std::move(unpacked.notes);
    if (!unpacked.error.empty()) {
        findings.error = std::move(unpacked.error);
        findings.trouble = true;
        return findings;
    }
    // Here trouble stays false: there is merely nothing to read.
    if (unpacked.files.empty()) {
        findings.error = "žádný soubor k přečtení";
        return findings;
    }

    // Segments wait here until every file is read. The map sorts by file name, and that order
    // later decides which file's outline holds, not the order of the files in the input.
    std::map<std::string, std::vector<Segment>> outlineSegments;
    for (InputFile &file : unpacked.files) {
        LayerFinding layer;
        layer.file = file.name;
        // The name is judged before the content because ReadGerber is told whether the name speaks
        // for an outline.
        const auto [nameKind, nameRule] = IdentifyByName(file.name);
        // A file refused here, or by both format tests below, leaves a note but no LayerFinding,
        // so it takes no part in the totals.
        if (!LooksLikeText(file.bytes)) {
            findings.notes.push_back("soubor " + file.name
                + " obsahuje binární data, není to Gerber ani vrtací soubor; nečte se");
            continue;
        }
        if (LooksLikeGerber(file.bytes)) {
            GerberLayer gerber = ReadGerber(file.bytes, nameKind == LayerKind::Outline);
            layer.error = gerber.error;
            layer.notes = gerber.notes;
            layer.hasFeatures = gerber.hasFeatures();
            layer.viaPads = gerber.viaPads;
            // The attribute beats the name whenever its first field is not empty: a file named
            // board.gbl with "Copper,L1,Top" inside is top copper.
            if (!gerber.fileFunction.empty()
                && IdentifyByFileFunction(gerber.fileFunction) != LayerKind::Unknown) {
                layer.kind = IdentifyByFileFunction(gerber.fileFunction);
                layer.rule = Rule::FileFunction;
            } else {
                layer.kind = nameKind;
                layer.rule = nameRule;
            }
            // In a Gerber drill layer flashes count as drilled holes and draws as routed slots.
            // viasMarked stays false here, so such a layer without via drills does not by itself
            // prove that there are no vias.
            if (isDrill(layer.kind)) {
                layer.hits = gerber.flashes;
                layer.viaHits = gerber.viaDrills;
                layer.routedSlots = gerber.draws;
            }
            // An outline read with an error is left out, so that a partly read shape gives no
            // dimensions.
            if (layer.kind == LayerKind::Outline && gerber.error.empty())
                outlineSegments[file.name] = std::move(gerber.segments);
        } else if (LooksLikeExcellon(file.bytes)) {
            const DrillFile drill = ReadExcellon(file.bytes);
            layer.error = drill.error;
            layer.notes = drill.notes;
            layer.hits = drill.hits;
            layer.viaHits = drill.viaHits;
            layer.viasMarked = drill.toolsMarked;
            layer.routedSlots = drill.slots;
            layer.hasFeatures = drill.hits + drill.slots > 0;
            // The content has already settled that this is a drill file, so an attribute or a name
            // counts only if it gives a drill kind. Drill data in a file called board.gtl become
            // Drill by Content, not top copper.
            const LayerKind byFunction = IdentifyByFileFunction(drill.fileFunction);
            if (isDrill(byFunction)) {
                layer.kind = byFunction;
                layer.rule = Rule::FileFunction;
            } else if (isDrill(nameKind)) {
                layer.kind = nameKind;
                layer.rule = nameRule;
            } else {
                layer.kind = LayerKind::Drill;
                layer.rule = Rule::Content;
            }
        } else {
            findings.notes.push_back(
                "soubor " + file.name + " není Gerber ani vrtací soubor; nečte se");
            continue;
        }
        // An unreadable layer stays in the list, where the later check for an outline layer still
        // has to see it, but the totals skip it.
        if (!layer.error.empty()) {
            findings.notes.push_back("soubor " + file.name + " nelze přečíst: " + layer.error);
            layer.hasFeatures = false;
        } else if (layer.kind == LayerKind::Unknown) {
            findings.notes.push_back("soubor " + file.name + " nelze přiřadit žádné vrstvě");
        }
        for (const std::string &note : layer.notes)
            findings.notes.push_back(file.name + ": " + note);
        // Last use of the layer: its notes have been copied into the findings above, with the file
        // name in front.
        findings.layers.push_back(std::move(layer));
        // What was read is no longer needed; a large input does not stay twice in memory.
        std::string().swap(file.bytes);
    }

    // The lists hold the file names that become the sources of suggestions. The hole counts are
    // summed over all readable drill layers; viaPads is a maximum instead.
    std::vector<std::string> copperFiles, maskFiles, drillFiles, viaFiles;
    bool silkTop = false, silkBottom = false;
    std::vector<std::string> silkFiles;
    std::size_t hits = 0, viaHits = 0, slots = 0, viaPads = 0;
    bool viasMarked = false, platedHoles = false;
    std::string viaPadFile;
    for (const LayerFinding &layer : findings.layers) {
        if (!layer.error.empty())
            continue;
        if (isCopper(layer.kind)) {
            // Copper without features is not counted: an empty bottom layer beside a drawn top one
            // leaves a single copper layer.
            if (layer.hasFeatures)
                copperFiles.push_back(layer.file);
            else
                findings.notes.push_back("vrstva mědi " + layer.file + " je prázdná");
            // A through via has a pad on several copper layers, so the largest count is taken and
            // not the sum: 40 pads on top and 40 at the bottom give 40. On a tie the earlier file
            // stays the source.
            if (layer.viaPads > viaPads) {
                viaPads = layer.viaPads;
                viaPadFile = layer.file;
            }
        } else if ((layer.kind == LayerKind::MaskTop || layer.kind == LayerKind::MaskBottom)
            && layer.hasFeatures) {
            maskFiles.push_back(layer.file);
        } else if ((layer.kind == LayerKind::SilkTop || layer.kind == LayerKind::SilkBottom)
            && layer.hasFeatures) {
            (layer.kind == LayerKind::SilkTop ? silkTop : silkBottom) = true;
            silkFiles.push_back(layer.file);
        } else if (isDrill(layer.kind)) {
            // Listed even when it has no hole, because an empty drill file is what allows the
            // number of vias to be given as 0.
            drillFiles.push_back(layer.file);
            hits += layer.hits;
            viaHits += layer.viaHits;
            slots += layer.routedSlots;
            // Holes whose plating is not said count as plated here; only DrillUnplated is left
            // out.
            platedHoles = platedHoles || (layer.kind != LayerKind::DrillUnplated && layer.hits > 0);
            viasMarked = viasMarked || layer.viasMarked;
            if (layer.viaHits > 0)
                viaFiles.push_back(layer.file);
        }
    }

    // The outline: never guessed from copper.
    for (const auto &[file, segments] : outlineSegments) {
        const LoopSearch search = FindLoops(segments);
        if (search.closed.empty()) {
            findings.notes.push_back(segments.empty() ? "vrstva obrysu " + file + " je prázdná"
                                                      : "obrys v souboru " + file
                        + " není uzavřený; rozměry desky z něj nelze určit");
            continue;
        }
        // Each outer loop is compared with every closed loop further down, so this limit also
        // bounds that work.
        if (search.closed.size() > MaxOutlineLoops) {
            findings.notes.push_back("obrys v souboru " + file + " má víc než "
                + std::to_string(MaxOutlineLoops) + " uzavřených čar; rozměry z něj nelze určit");
            continue;
        }
        // The first file in name order with a usable outline wins. Files passed over above have
        // not set outlineFile and so do not block a later one.
        if (!findings.outlineFile.empty()) {
            findings.notes.push_back(
                "obrys je i v souboru " + file + "; platí " + findings.outlineFile);
            continue;
        }
        findings.outlineFile = file;
        const std::vector<Loop> outer = OuterLoops(search.closed);
        for (const Loop &loop : outer) {
            OutlineFinding outline;
            outline.leftMm = loop.box.minX;
            outline.bottomMm = loop.box.minY;
            outline.widthMm = loop.box.width();
            outline.heightMm = loop.box.height();
            outline.lengthMm = loop.length;
            // Four segments alone are not enough: a square of side 10 turned by 45° has length 40,
            // but its box of 14.14 × 14.14 has a perimeter of 56.57. Only a rectangle parallel to
            // the axes matches its box, such as 100 × 80 with length 360.
            outline.rectangular = loop.segments == 4
                && std::abs(loop.length - 2 * (loop.box.width() + loop.box.height())) < 0.01;
            // A cut-out is a closed loop whose box lies within this outline's box and not the
            // other way round. The second condition drops a loop with the very same box, the
            // outline itself among them.
            for (const Loop &inner : search.closed)
                if (&inner != &loop && loop.box.contains(inner.box)
                    && !inner.box.contains(loop.box)) {
                    ++outline.cutouts;
                    outline.cutoutLengthMm += inner.length;
                }
            findings.outlines.push_back(outline);
        }
        // Stray lines do not spoil the closed outlines found beside them; they are only reported.
        if (search.openSegments > 0)
            findings.notes.push_back(
                "obrys v souboru " + file + " má i čáry, které žádný obrys neuzavírají");
    }
    // An outline layer that could not be read has its own note already.
    if (std::none_of(findings.layers.begin(), findings.layers.end(),
            [](const LayerFinding &layer) { return layer.kind == LayerKind::Outline; }))
        findings.notes.push_back("data nemají vrstvu obrysu desky; rozměry desky je třeba zadat");

    auto &suggested = findings.suggested;
    if (!findings.outlines.empty()) {
        const std::string &file = findings.outlineFile;
        suggested["Obrysy"] = {
            std::to_string(findings.outlines.size()), file, "uzavřené obrysy desky"};
        const OutlineFinding &first = findings.outlines.front();
        // Equal means within 0.01 mm of the first outline in both width and height; shape and
        // cut-outs are not compared. A single outline is trivially alike, so it takes the same
        // path to X and Y.
        const bool alike = std::all_of(
            findings.outlines.begin(), findings.outlines.end(), [&](const OutlineFinding &o) {
                return std::abs(o.widthMm - first.widthMm) < 0.01
                    && std::abs(o.heightMm - first.heightMm) < 0.01;
            });
        if (findings.outlines.size() > 1)
            findings.notes.push_back("data obsahují několik obrysů desek (panel): "
                + std::to_string(findings.outlines.size())
                + (alike ? "; rozměry jsou rozměry jedné desky"
                         : " různých rozměrů; rozměry je třeba zadat"));
        // A full grid of equal boards is a panel for scoring: columns and rows as the layout.
        if (alike && findings.outlines.size() > 1)
            suggested["PocetMotivu"] = {std::to_string(findings.outlines.size()), file,
                "stejné desky na panelu: " + std::to_string(findings.outlines.size())};
        if (alike && findings.outlines.size() > 1) {
            std::vector<double> columns, rows;
            // Positions closer than 0.01 mm share one column or row, so that rounding in the data
            // does not add another.
            const auto addOnce = [](std::vector<double> &values, double value) {
                if (std::none_of(values.begin(), values.end(),
                        [&](double v) { return std::abs(v - value) < 0.01; }))
                    values.push_back(value);
            };
            for (const OutlineFinding &o : findings.outlines) {
                addOnce(columns, o.leftMm);
                addOnce(rows, o.bottomMm);
            }
            // Six boards with left edges at 0, 110 and 220 and bottom edges at 0 and 90 give 3 × 2
            // = 6, a full grid. Three boards in an L give 2 × 2 = 4, not 3, and get no scoring. A
            // grid larger than the layout fields accept is not suggested either.
            if (columns.size() * rows.size() == findings.outlines.size()
                && columns.size() <= static_cast<std::size_t>(LayoutFieldMaximum)
                && rows.size() <= static_cast<std::size_t>(LayoutFieldMaximum)) {
                const std::string reason = "pravidelný panel " + std::to_string(columns.size())
                    + " × " + std::to_string(rows.size()) + " desek";
                suggested["Drazkovani"] = {"true", file, reason};
                suggested["DrazkaX"] = {std::to_string(columns.size()), file, reason};
                suggested["DrazkaY"] = {std::to_string(rows.size()), file, reason};
            }
        }
        // Outlines of different sizes give neither dimensions nor milling; the note above asks for
        // the dimensions to be entered.
        if (alike) {
            suggested["X"] = {
                CentimetresText(first.widthMm), file, "rozměr obrysu desky (osa čáry)"};
            suggested["Y"] = {
                CentimetresText(first.heightMm), file, "rozměr obrysu desky (osa čáry)"};
            // A rectangle is cut by the shears; any other edge, and every cut-out, by the cutter.
            // The data do not say which cutter: the 2 mm one is the usual for a board's edge.
            if (!first.rectangular || first.cutouts > 0) {
                // The travel is for one board. A rectangle with cut-outs of 62.8 mm needs 62.8 mm;
                // an outline of 350 mm that is not a rectangle, with the same cut-outs, needs
                // 412.8 mm. FR2 then gets "41.28", in centimetres, while the reasons quote
                // millimetres.
                const double travel =
                    (first.rectangular ? 0 : first.lengthMm) + first.cutoutLengthMm;
                std::string why = first.rectangular ? "deska má výřezy" : "obrys není obdélník";
                std::string parts = first.rectangular
                    ? "výřezy " + millimetres(first.cutoutLengthMm) + " mm"
                    : "obrys " + millimetres(first.lengthMm) + " mm"
                        + (first.cutouts > 0
                                ? " + výřezy " + millimetres(first.cutoutLengthMm) + " mm"
                                : "");
                suggested["Frezovani"] = {
                    "true", file, why + "; dráha frézy " + millimetres(travel) + " mm"};
                suggested["FR2"] = {CentimetresText(travel), file,
                    parts + " na desku; průměr frézy data neuvádějí, 2 mm je obvyklý"};
            }
            if (!first.rectangular)
                findings.notes.push_back("obrys není obdélník: frézování, dráha frézy "
                    + millimetres(first.lengthMm) + " mm");
        }
    }

    // Vias: marked in the drill data, else by the copper's via pads.
    std::size_t vias = 0;
    // Stays empty, and vias stays 0, unless one of the first two branches finds vias; the kind of
    // board below relies on both.
    std::string viaSource;
    if (viaHits > 0) {
        vias = viaHits;
        viaSource = joined(viaFiles);
        suggested["Prokovy"] = {std::to_string(vias), viaSource, "otvory označené ViaDrill"};
    } else if (viaPads > 0) {
        // Older drill files mark no via tools; the copper's via pads still count them.
        vias = viaPads;
        viaSource = viaPadFile;
        suggested["Prokovy"] = {std::to_string(vias), viaSource, "plošky označené ViaPad"};
    } else if (!drillFiles.empty() && hits + slots == 0) {
        // Without a hole there is no via, whatever the attributes say or leave out.
        suggested["Prokovy"] = {"0", joined(drillFiles), "vrtací data nemají žádný otvor"};
    } else if (viasMarked) {
        // Zero may be claimed here because the drill data do mark via tools and no hole used one.
        suggested["Prokovy"] = {"0", joined(drillFiles), "žádný otvor není označen ViaDrill"};
    } else if (platedHoles && copperFiles.size() <= 2) {
        // With more than two copper layers the board is suggested as plated through anyway, so the
        // missing attributes are reported only up to two.
        findings.notes.push_back("data neuvádějí, které otvory jsou prokovy (chybí atributy X2); "
                                 "prokovy nejsou spočteny");
    }

    // Mask and silkscreen are judged only when there is copper: without it, a missing mask layer
    // says little about the board and more about incomplete data.
    if (!copperFiles.empty()) {
        const std::size_t layers = copperFiles.size();
        suggested["MedeneVrstvy"] = {
            std::to_string(layers), joined(copperFiles), "vrstvy mědi s motivem"};
        // Either reason is enough, but more than two layers takes precedence in the source and the
        // reason given. Vias count whether they came from the drill data or from the copper's
        // pads.
        if (layers > 2 || vias > 0) {
            suggested["Deska"] = {"Prokovena", layers > 2 ? joined(copperFiles) : viaSource,
                layers > 2 ? "víc než dvě vrstvy mědi" : "deska má prokovy"};
            std::string notice(PlatedThroughNotice);
            // Carriage returns in the shared notice become spaces before it joins the other notes.
            std::replace(notice.begin(), notice.end(), '\r', ' ');
            findings.notes.push_back(notice);
        } else {
            // Between one and two layers remain here, as copperFiles is not empty and more than
            // two were handled above.
            suggested["Deska"] = {layers == 1 ? "Jednostranna" : "Oboustranna", joined(copperFiles),
                layers == 1 ? "jedna vrstva mědi" : "dvě vrstvy mědi"};
        }
        suggested["Maska"] = maskFiles.empty()
            ? Suggestion{"BezMasky", "", "data nemají vrstvu masky s motivem"}
            : Suggestion{"Smaskou", joined(maskFiles), "vrstva masky s motivem"};
        // Sides are counted, not files: two files for the top silkscreen still make a one-sided
        // print, with both named as the source.
        suggested["Potisk"] = silkTop && silkBottom
            ? Suggestion{"OboustrannyPotisk", joined(silkFiles), "potisk na obou stranách"}
            : silkTop || silkBottom
            ? Suggestion{"JednostranyPotisk", joined(silkFiles), "potisk na jedné straně"}
            : Suggestion{"BezPotisku", "", "data nemají potisk s motivem"};
    }
    if (!drillFiles.empty()) {
        // This is the total of the whole data, zero included and not divided among the boards of a
        // panel; routed slots are not part of it.
        suggested["Otvory"] = {
            std::to_string(hits), joined(drillFiles), "otvory ve vrtacích datech"};
        if (hits > 0) {
            suggested["TypVrtani"] = {
                "StrojneVrtana", joined(drillFiles), "data mají vrtací soubor"};
            // Both fields count the holes of one board; a panel of equal boards shares them out.
            const std::size_t boards =
                findings.suggested.contains("PocetMotivu") ? findings.outlines.size() : 1;
            // With 120 holes on 4 equal boards each gets 30. With 121 the division leaves a
            // remainder, so the full 121 is given and the reason says it is for the whole panel.
            const bool shared = boards > 1 && hits % boards == 0;
            const std::string count = std::to_string(shared ? hits / boards : hits);
            const std::string whose = shared ? "otvory jedné desky panelu (" + std::to_string(hits)
                    + " / " + std::to_string(boards) + ")"
                : boards > 1 ? "otvory celého panelu (na desky se nedělí beze zbytku)"
                             : "otvory desky";
            suggested["DigitalizacePocet"] = {
                count, joined(drillFiles), whose + "; platí jen s objednanou digitalizací"};
            suggested["RucneVrtanaOtvoru"] = {
                count, joined(drillFiles), whose + "; platí jen pro ruční vrtání"};
        }
        if (slots > 0)
            findings.notes.push_back(
                "frézované drážky ve vrtacích datech: " + std::to_string(slots));
    }
    // Whoever sends drawing files supplies the artwork electronically, in no format of its own
    // choice on the form; paper would forbid the machine drilling the data ask for.
    if (!suggested.empty())
        suggested["TypPredlohy"] = {"Jiny", findings.layers.front().file,
            "data desky jsou Gerber a vrtací soubory, tedy elektronický formát"};
    // The error is only for input in which no layer was recognised at all. Layers that led to no
    // suggestion, such as paste alone, leave it empty; usable() is false all the same. Every
    // suggestion stems from a recorded layer, which is why layers.front() above has something to
    // return.
    if (suggested.empty() && findings.layers.empty())
        findings.error = "mezi soubory není žádný Gerber ani vrtací soubor";
    return findings;
}

} // namespace BoardData
