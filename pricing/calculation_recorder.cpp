/*
 * Turns the intermediate results of a price calculation into trace steps with Czech explanations.
 * The caller passes in finished numbers; the write methods label them, say which table cell or
 * setting they came from, and append them through `step`, which also notes the newest step of each
 * chain in `m_last`. Steps that take a figure from another chain link to it by that index, so the
 * calls have to follow the order of the calculation: area before board price, scoring and milling
 * before their sums, gross figures before the total. The operation and its operands must reproduce
 * the value from the one before it in the chain.
 */
#include "pricing/calculation_recorder.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "data/price_list_names.h"
#include "pricing/no_price_reason.h"
#include "pricing/wording.h"

#include <array>
#include <string>

namespace {

using Editace::Extended;

// The running figures a trace replays one by one.
enum Chain {
    // These values index `m_last`, so they have to stay contiguous from 0. A separate chain lets a
    // side figure be worked out without disturbing the one it is later added to.
    AreaChain,
    TotalAreaChain,
    BoardChain,
    PreparationChain,
    DigitizationChain,
    FilmChain,
    FilmAreaChain,
    FilmPrintChain,
    // Scoring needs five chains because the lengths along width and height, the panel count, the
    // order length and the price per piece are separate figures that feed one another.
    ScoringWidthChain,
    ScoringLengthChain,
    ScoringPanelsChain,
    ScoringTotalChain,
    ScoringPriceChain,
    MillingLengthChain,
    MillingPieceChain,
    MillingChain,
    // The figures without VAT have chains of their own, so the last step of the matching gross
    // chain stays the gross figure, which the order total links to.
    BoardNetChain,
    PreparationNetChain,
    DigitizationNetChain,
    FilmNetChain,
    TotalChain,
    MastersChain,
    FailChain,
};

// How one figure and its twin without VAT are named, in the answer and in the settings.
struct FigureNames
{
    std::string_view field;
    Chain chain;
    std::string_view netField;
    Chain netChain;
    std::string_view vatSetting; // the settings' names in the data set
    std::string_view roundingSetting;
    // Empty for the board, whose share of the total is written by `writeBoardsTotal` as count
    // times price.
    std::string_view inTotal; // the figure in the sum of the order
};

// Gives the naming row of a figure, so that VAT, rounding and total steps share one implementation
// for the four priced figures.
const FigureNames &names(CalculationRecorder::Figure figure)
{
    // Rows are picked by the numeric value of the enumerator with no range check, so their order
    // has to match `Figure`, and a new figure needs a row here.
    static const std::array<FigureNames, 4> all = {{
        {"Cena", BoardChain, "CenaBD", BoardNetChain, "SazbaDPS", "ZaokrDesky", ""},
        {"CenaPriprava", PreparationChain, "CenaPripravaBD", PreparationNetChain, "SazbaTech",
            "ZaokrTech", "+ technologická příprava "},
        {"CenaDigit", DigitizationChain, "CenaDigitBD", DigitizationNetChain, "SazbaDigit",
            "ZaokrDig", "+ digitalizace "},
        {"CenaFilm", FilmChain, "CenaFilmBD", FilmNetChain, "SazbaFilm", "ZaokrFilmu",
            "+ filmové předlohy "},
    }};
    return all[static_cast<std::size_t>(figure)];
}

// Numbers in the step texts, in the Czech form every face writes.
std::string czech(Extended x, std::uint8_t decimals = 2)
{
    return CzechNumber(x, decimals);
}

// Goes through the text form of `CzechNumber`, so a whole count gets no decimal places.
std::string czechWhole(long long x)
{
    return CzechNumber(std::to_string(x));
}

// The chosen rounding as the settings label it; a negative index means nothing is chosen and is
// said so.
std::string roundingText(const RoundingSetting &rounding)
{
    const int index = rounding.index();
    return index >= 0 ? std::string(RoundingLabels[static_cast<std::size_t>(index)])
                      : std::string("nic nevybráno");
}

// The rounding unit as used in a sentence. An index outside the modes, such as -1 when nothing is
// chosen, reads as "haléře", whereas `roundingText` reports the same setting as not chosen.
std::string_view roundingWords(int index)
{
    static constexpr std::array<std::string_view, RoundingSetting::ModeCount> words = {
        "haléře", "desetníky", "padesátníky", "koruny", "desetikoruny"};
    return index >= 0 && index < RoundingSetting::ModeCount ? words[static_cast<std::size_t>(index)]
                                                            : std::string_view("haléře");
}

// Where the editor shows a table, as it names it for a screen reader.
std::string editorPlace(const PriceTable &table)
{
    return TablePlaceText(table.name(), ", ");
}

// Fills in where a value was read. `cell.table` must not be null here; callers whose cell may be
// absent test it first. Cell text is converted from CP1250 because the step texts are UTF-8.
void placeCell(CalculationStep &s, const ReadCell &cell)
{
    s.table = editorPlace(*cell.table);
    s.column = ColumnWords(*cell.table, cell.column);
    // A row number outside the table has no words and no content, so `read` stays empty and the
    // bare number is shown with a note that it lies outside.
    if (cell.row >= 0 && cell.row < PriceTable::RowCount) {
        s.row = RowWords(*cell.table, static_cast<int>(cell.row));
        s.read = Cp1250ToUtf8(cell.text);
    } else {
        s.row = "řádek " + std::to_string(cell.row) + " (mimo tabulku)";
    }
}

// `name` is the setting's key in the data set, shown by its caption; `text` is the raw CP1250
// content, kept as read even when it is not a number.
void placeSetting(CalculationStep &s, std::string_view name, std::string_view text)
{
    s.table = SettingsTab;
    s.row = SettingCaption(name);
    s.read = Cp1250ToUtf8(text);
}

// Like `placeSetting`, but a rounding is a choice and not a text, so the label of the chosen mode
// stands in as the value read.
void placeRounding(CalculationStep &s, std::string_view name, const RoundingSetting &rounding)
{
    s.table = SettingsTab;
    s.row = SettingCaption(name);
    s.read = roundingText(rounding);
}

// Ending shared by the lacquer and film minimums: either the price was lifted to the minimum or
// the minimum had no effect.
std::string minimumWords(bool raised)
{
    return raised ? ": cena zvýšena na minimum" : ": neuplatní se";
}

} // namespace

// Empties the given trace so that steps of an earlier run do not mix with this one. A null trace
// is accepted here, but `step` dereferences it, so no write method may be called on such a
// recorder.
CalculationRecorder::CalculationRecorder(CalculationTrace *steps) : m_steps(steps)
{
    // Stops the build when a chain is added without raising `ChainCount`. It works only while
    // `FailChain` stays the last enumerator.
    static_assert(FailChain + 1 == ChainCount);
    if (steps) {
        steps->clear();
        // Room for the longest run (every option, 75 steps), so no step is moved.
        steps->reserve(96);
    }
}

// Appends one step and makes it the newest of its chain. `value` is the figure after the
// operation, `a` and `b` its operands. Callers finish filling the returned reference before they
// ask for another step, because an append beyond the reserved room would move the steps and leave
// it dangling.
CalculationStep &CalculationRecorder::step(
    std::string_view field, int chain, TraceOp op, Extended value, Extended a, Extended b)
{
    CalculationStep &s = m_steps->emplace_back();
    s.field = field;
    s.op = op;
    s.chain = chain;
    s.a = a;
    s.b = b;
    s.value = value;
    // Both area fields carry their unit in the shown text. The centimetre steps of `writeArea`
    // overwrite this, since their values are not yet in dm2.
    if (field == "Plocha" || field == "PlochaCelkem") {
        // An area beyond the extended range has no text, as its label has none.
        if (Editace::IsFinite(value))
            s.after = Editace::NumberToText(2, value) + " dm2";
    } else {
        s.after = Editace::NumberToText(2, value);
    }
    // An index is stored, not a pointer, so links between steps survive a growing trace.
    m_last[static_cast<std::size_t>(chain)] = static_cast<int>(m_steps->size()) - 1;
    return s;
}

// Three steps: set the width, multiply by the height, divide by 100 to get from cm2 to dm2. A
// board of 10 × 5 cm gives 10, then 50 cm2, then 0.5 dm2. The sides arrive already rounded, while
// the texts hold what was entered.
void CalculationRecorder::writeArea(std::string_view widthText, Extended width,
    std::string_view heightText, Extended height, Extended square, Extended area)
{
    CalculationStep &w = step("Plocha", AreaChain, TraceOp::Set, width, width);
    w.text = "šířka zaokrouhlená na půl centimetru: " + czech(width) + " cm";
    w.read = widthText;
    // Replaces the "dm2" text from `step`, because the figure is still a length in centimetres.
    w.after = Editace::NumberToText(2, width);
    CalculationStep &h = step("Plocha", AreaChain, TraceOp::Multiply, square, height);
    h.text = "× výška zaokrouhlená na půl centimetru " + czech(height) + " cm = " + czech(square)
        + " cm2";
    h.read = heightText;
    h.after = Editace::NumberToText(2, square);
    step("Plocha", AreaChain, TraceOp::Divide, area, 100).text =
        "plocha desky " + czech(square) + " cm2 / 100 = " + czech(area) + " dm2";
}

void CalculationRecorder::writeTotalArea(
    std::string_view countText, Extended count, Extended area, Extended total)
{
    CalculationStep &s = step("PlochaCelkem", TotalAreaChain, TraceOp::Product, total, count, area);
    s.source = m_last[AreaChain];
    s.text =
        "plocha " + czech(area) + " dm2 × " + czech(count, 0) + " ks = " + czech(total) + " dm2";
    s.read = countText;
}

// Opens the board figure at 0 with a check that names the price table in use. A null `board` means
// no board type is chosen, and the step then says so and names no cell.
void CalculationRecorder::writeBoardTable(const PriceTable *board, const ReadCell &index)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Check, 0);
    if (!board) {
        s.text = "není zvolen typ desky: žádný ceník desek";
        return;
    }
    s.text = "ceník desek: " + editorPlace(*board);
    // The index cell is optional: without a table in `index`, just the chosen price list is named.
    if (index.table) {
        placeCell(s, index);
        s.text +=
            " (index ceníku materiálu " + (s.read.empty() ? std::string("prázdný") : s.read) + ")";
    }
}

void CalculationRecorder::writeBoardBand(const ReadCell &limit, Extended totalArea)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Check, 0);
    placeCell(s, limit);
    // An empty limit reads as "0" in the sentence, while `read` stays empty to show what the cell
    // really held.
    s.text = "pásmo od " + (s.read.empty() ? std::string("0") : s.read)
        + " dm2 podle celkové plochy " + czech(totalArea) + " dm2";
}

// Sets the board figure to the rate. A negative rate is a fixed price for the whole order, and the
// sign is kept in the step's value until `writeSignDropped` records its removal.
void CalculationRecorder::writeBoardRate(
    const ReadCell &rateCell, int boardColumn, Extended rate, bool smallExpress)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Set, rate, rate);
    // Has to come first: a negative column means no rate fits the chosen finish, mask and
    // drilling, and `BoardColumnWords` further down must not be asked about it.
    if (boardColumn < 0) {
        s.text = "žádná sazba pro tuto povrchovou úpravu, masku a vrtání";
        return;
    }
    if (rateCell.table)
        placeCell(s, rateCell);
    // For express orders up to 1 dm2 the sentence flips the sign: a rate of -250 is worded as a
    // fixed price of 250 Kč, while the step's value stays -250.
    if (smallExpress) {
        s.text = "expresní zakázka do 1 dm2 platí celý dm2: sazba " + czech(-rate)
            + " Kč je pevná cena celé zakázky";
        return;
    }
    s.text =
        "sazba za dm2 (" + std::string(BoardColumnWords(boardColumn)) + "): " + czech(rate) + " Kč";
    if (rate < 0)
        s.text += ", záporná sazba je pevná cena celé zakázky";
}

// Sets the board figure to 0 whatever rate stood before, and gives the reason.
void CalculationRecorder::writeNoRate(NoRate why)
{
    // Picked by the numeric value of `NoRate` without a range check, so the texts have to keep the
    // order of its enumerators.
    static constexpr std::array<std::string_view, 3> texts = {
        "drážkování bez strojního vrtání: sazba 0",
        "frézování bez strojního vrtání: sazba 0",
        "strojní vrtání z papírové nebo pauzovací předlohy bez digitalizace: sazba 0",
    };
    step("Cena", BoardChain, TraceOp::Set, 0, 0).text = texts[static_cast<std::size_t>(why)];
}

// Records a clash between the chosen options as a step of its own kind, with the caller's message
// as its text and 0 as the figure.
void CalculationRecorder::writeConflict(std::string_view info)
{
    step("Cena", BoardChain, TraceOp::Conflict, 0, 0).text = info;
}

// Turns the rate per dm2 into a price: 12 Kč/dm2 × 0.5 dm2 = 6 Kč. The link to the area chain
// shows where the multiplier came from.
void CalculationRecorder::writeBoardArea(Extended area, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Multiply, price, area);
    s.source = m_last[AreaChain];
    s.text = "× plocha desky " + czech(area) + " dm2 = " + czech(price) + " Kč";
}

// Adds rate × area to the running board price, so 6 Kč with printing at 4 Kč/dm2 on 0.5 dm2
// becomes 8 Kč.
void CalculationRecorder::writePrint(
    const ReadCell &rateCell, bool bothSides, Extended rate, Extended area, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::AddProduct, price, rate, area);
    if (rateCell.table)
        placeCell(s, rateCell);
    s.text = "+ příplatek za potisk " + std::string(bothSides ? "oboustranný" : "jednostranný")
        + " " + czech(rate) + " Kč/dm2 × " + czech(area) + " dm2 = " + czech(price) + " Kč";
}

// Spreads a fixed order price over the pieces. A negative price keeps its sign here: -250 over 5
// pieces gives -50.
void CalculationRecorder::writeFixedPricePerPiece(
    std::string_view countText, Extended count, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Divide, price, count);
    s.text = "pevná cena zakázky / " + czech(count, 0) + " ks = " + czech(price) + " Kč";
    s.read = countText;
}

// `price` is the figure after the sign is gone, so -50 is recorded as 50.
void CalculationRecorder::writeSignDropped(Extended price)
{
    step("Cena", BoardChain, TraceOp::Abs, price).text = "bez znaménka: " + czech(price) + " Kč";
}

// When the minimum applies the figure is set to it, otherwise the step is a check that leaves the
// figure alone. With a minimum of 300, a price of 250 becomes 300 and one of 400 stays. `price` is
// the figure after the decision.
void CalculationRecorder::writeLacquerMinimum(
    std::string_view setting, Extended minimum, bool raised, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, raised ? TraceOp::Set : TraceOp::Check, price,
        raised ? minimum : Extended(0));
    placeSetting(s, "MinCenaLak", setting);
    s.text = "minimální cena lakované DPS " + czech(minimum) + " Kč" + minimumWords(raised);
}

// Adds holes × price per hole to the board price: 20 holes at 0.50 Kč add 10 Kč.
void CalculationRecorder::writeHandDrilling(
    std::string_view setting, Extended holes, Extended perHole, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::AddProduct, price, holes, perHole);
    placeSetting(s, "CenaRucnihoVrtani", setting);
    s.text = "+ ruční vrtání: počet otvorů " + czech(holes, 0) + " × " + czech(perHole)
        + " Kč = " + czech(price) + " Kč";
}

// The coefficient is written with five decimals, since two would hide a small factor: 1.0025 would
// look like 1.
void CalculationRecorder::writeMaterialCoefficient(
    const ReadCell &cell, Extended coefficient, Extended price)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Multiply, price, coefficient);
    if (cell.table)
        placeCell(s, cell);
    s.text = "× koeficient materiálu " + czech(coefficient, 5) + " = " + czech(price) + " Kč";
}

// Scoring runs in two directions, so the amount counts twice: 150 Kč gives 300 Kč. This product
// starts the preparation figure, so it has to be recorded before `writeMillingPreparation` adds to
// it.
void CalculationRecorder::writeScoringPreparation(
    std::string_view setting, Extended perDirection, Extended preparation)
{
    CalculationStep &s =
        step("CenaPriprava", PreparationChain, TraceOp::Product, preparation, perDirection, 2);
    placeSetting(s, "TechPripDraz", setting);
    s.text = "technologická příprava drážkování " + czech(perDirection)
        + " Kč × 2 směry = " + czech(preparation) + " Kč";
}

void CalculationRecorder::writeScoringLines(long long pieces, long long lines, Extended side,
    Extended line, Extended allLines, bool alongWidth)
{
    const Chain chain = alongWidth ? ScoringWidthChain : ScoringLengthChain;
    const std::string along = alongWidth ? "šířky" : "výšky";
    step("Cena", chain, TraceOp::Product, line, Extended(pieces), side).text = "drážka podél "
        + along + " přes " + czechWhole(pieces) + " ks × " + czech(side) + " cm = " + czech(line)
        + " cm";
    step("Cena", chain, TraceOp::Multiply, allLines, Extended(lines)).text =
        "× počet drážek podél " + along + " " + czechWhole(lines) + " = " + czech(allLines) + " cm";
}

// Joins both directions and adds 2 cm for each line. With 80 cm along the height, 120 cm along the
// width and 8 lines, the panel has 200 + 16 = 216 cm. Both calls of `writeScoringLines` have to
// come first, the sum being built on the height chain and linked to the width chain.
void CalculationRecorder::writeScoringPanelLength(long long nx, long long ny, Extended widthLines,
    Extended lines, long long allowance, Extended panelLength)
{
    CalculationStep &s = step("Cena", ScoringLengthChain, TraceOp::Add, lines, widthLines);
    s.source = m_last[ScoringWidthChain];
    s.text = "+ drážky podél šířky = " + czech(lines) + " cm";
    step("Cena", ScoringLengthChain, TraceOp::Add, panelLength, Extended(allowance)).text =
        "+ přídavek 2 cm na každou drážku (" + czechWhole(allowance) + " cm) = drážky přířezu "
        + czechWhole(nx) + " × " + czechWhole(ny) + " ks " + czech(panelLength) + " cm";
}

// How many panels the order takes: 100 pieces at 20 per panel make 5.
void CalculationRecorder::writeScoringPanels(
    std::string_view countText, Extended count, long long piecesPerPanel, Extended panels)
{
    CalculationStep &s = step(
        "Cena", ScoringPanelsChain, TraceOp::Quotient, panels, count, Extended(piecesPerPanel));
    s.text = czech(count, 0) + " ks / " + czechWhole(piecesPerPanel)
        + " ks na přířez = " + czech(panels, 4) + " přířezů";
    s.read = countText;
}

// Scoring length of the whole order, used to find the price band: 216 cm × 5 panels = 1080 cm =
// 10.8 m. The link goes to the panel length; the panel count enters just as an operand.
void CalculationRecorder::writeScoringOrderLength(
    Extended panelLength, Extended panels, Extended length, Extended metres, const ReadCell &band)
{
    CalculationStep &total =
        step("Cena", ScoringTotalChain, TraceOp::Product, length, panelLength, panels);
    total.source = m_last[ScoringLengthChain];
    total.text = "drážky zakázky: " + czech(panelLength) + " cm × " + czech(panels, 0)
        + " přířezů = " + czech(length) + " cm";
    step("Cena", ScoringTotalChain, TraceOp::Divide, metres, 100).text =
        "/ 100 = " + czech(metres) + " m";
    CalculationStep &s = step("Cena", ScoringTotalChain, TraceOp::Check, metres);
    placeCell(s, band);
    s.text = "pásmo drážkování od " + s.read + " m";
}

// Starts again from the length of one panel, because the order length merely selects the band.
// With 216 cm = 2.16 m at 10 Kč/m a panel costs 21.60 Kč, and over 20 pieces that is 1.08 Kč each.
// Four decimals are shown since rounding comes afterwards.
void CalculationRecorder::writeScoringPanelPrice(Extended panelLength, Extended panelMetres,
    const ReadCell &rateCell, Extended perMetre, Extended panelPrice, long long piecesPerPanel,
    Extended perPiece)
{
    CalculationStep &metres =
        step("Cena", ScoringPriceChain, TraceOp::Quotient, panelMetres, panelLength, 100);
    metres.source = m_last[ScoringLengthChain];
    metres.text = "drážky přířezu " + czech(panelLength) + " cm = " + czech(panelMetres) + " m";
    CalculationStep &rate =
        step("Cena", ScoringPriceChain, TraceOp::Multiply, panelPrice, perMetre);
    placeCell(rate, rateCell);
    rate.text = "× cena drážkování " + czech(perMetre) + " Kč/m = " + czech(panelPrice) + " Kč";
    step("Cena", ScoringPriceChain, TraceOp::Divide, perPiece, Extended(piecesPerPanel)).text =
        "/ " + czechWhole(piecesPerPanel) + " ks přířezu = " + czech(perPiece, 4) + " Kč za kus";
}

// Rounds the scoring price per piece in its own chain and then adds it to the board price. The
// rounding step has to come first, because the addition links to the newest step of that chain.
void CalculationRecorder::writeScoringRounded(
    const RoundingSetting &rounding, Extended price, Extended board)
{
    CalculationStep &round =
        step("Cena", ScoringPriceChain, TraceOp::Round, price, Extended(rounding.index()));
    placeRounding(round, "ZaokrDrazka", rounding);
    round.text = "zaokrouhleno na " + std::string(roundingWords(rounding.index())) + ": "
        + czech(price) + " Kč";
    CalculationStep &add = step("Cena", BoardChain, TraceOp::Add, board, price);
    add.source = m_last[ScoringPriceChain];
    add.text = "+ drážkování " + czech(price) + " Kč = " + czech(board) + " Kč";
}

// Adds to the preparation figure and does not replace it, so scoring preparation recorded earlier
// is kept: 300 + 200 = 500 Kč.
void CalculationRecorder::writeMillingPreparation(
    std::string_view setting, Extended amount, Extended preparation)
{
    CalculationStep &s = step("CenaPriprava", PreparationChain, TraceOp::Add, preparation, amount);
    placeSetting(s, "TechPripFrez", setting);
    s.text = "+ technologická příprava frézování " + czech(amount) + " Kč = " + czech(preparation)
        + " Kč";
}

// Finds the price band of one cutter from its travel over the whole order: 50 pieces × 40 cm =
// 2000 cm = 20 m. The product starts the chain afresh, so lengths of different cutters do not add
// up.
void CalculationRecorder::writeCutterLength(int cutter, std::string_view travelText, Extended count,
    Extended travel, Extended orderTravel, Extended orderMetres, const ReadCell &band)
{
    const std::string name = "fréza " + std::to_string(cutter) + " mm";
    CalculationStep &length =
        step("Cena", MillingLengthChain, TraceOp::Product, orderTravel, count, travel);
    length.read = travelText;
    length.text = name + ": " + czech(count, 0) + " ks × " + czech(travel)
        + " cm = " + czech(orderTravel) + " cm";
    step("Cena", MillingLengthChain, TraceOp::Divide, orderMetres, 100).text =
        "/ 100 = " + czech(orderMetres) + " m";
    CalculationStep &s = step("Cena", MillingLengthChain, TraceOp::Check, orderMetres);
    placeCell(s, band);
    s.text = name + ": pásmo od " + s.read + " m";
}

// Prices one cutter per piece, although its band came from the order length. A travel of 40 cm is
// 0.4 m, and at 30 Kč/m it adds 12 Kč. The milling chain gathers these amounts across cutters,
// while the metres per piece begin anew.
void CalculationRecorder::writeCutterPrice(int cutter, Extended travel, Extended pieceMetres,
    const ReadCell &rateCell, Extended perMetre, Extended price)
{
    const std::string name = "fréza " + std::to_string(cutter) + " mm";
    step("Cena", MillingPieceChain, TraceOp::Quotient, pieceMetres, travel, 100).text =
        name + " na kus: " + czech(travel) + " cm = " + czech(pieceMetres) + " m";
    CalculationStep &add =
        step("Cena", MillingChain, TraceOp::AddProduct, price, pieceMetres, perMetre);
    add.source = m_last[MillingPieceChain];
    placeCell(add, rateCell);
    add.text = "+ " + name + " " + czech(pieceMetres) + " m × " + czech(perMetre)
        + " Kč/m = " + czech(price) + " Kč";
}

// Rounds the sum of the cutters once and then adds it to the board price, so it belongs after the
// last `writeCutterPrice`.
void CalculationRecorder::writeMillingRounded(
    const RoundingSetting &rounding, Extended price, Extended board)
{
    CalculationStep &round =
        step("Cena", MillingChain, TraceOp::Round, price, Extended(rounding.index()));
    placeRounding(round, "ZaokrFreza", rounding);
    round.text = "frézování zaokrouhleno na " + std::string(roundingWords(rounding.index())) + ": "
        + czech(price) + " Kč";
    CalculationStep &add = step("Cena", BoardChain, TraceOp::Add, board, price);
    add.source = m_last[MillingChain];
    add.text = "+ frézování " + czech(price) + " Kč = " + czech(board) + " Kč";
}

// Drilling data starts the digitization figure, and the whole board adds to it. When both apply,
// drilling data has to be recorded first or its product would discard the other amount. With 200
// holes at 1.50 and then 2 Kč the figure goes 300, 700.
void CalculationRecorder::writeDigitization(bool wholeBoard, const ReadCell &band,
    const ReadCell &rateCell, Extended perPin, Extended pins, Extended before, Extended after)
{
    const std::string kind = wholeBoard ? "digitalizace celé desky" : "digitalizace vrtacích dat";
    CalculationStep &s = step("CenaDigit", DigitizationChain, TraceOp::Check, before);
    placeCell(s, band);
    s.text = kind + ": pásmo od " + s.read + " otvorů";
    CalculationStep &rate = step("CenaDigit", DigitizationChain,
        wholeBoard ? TraceOp::AddProduct : TraceOp::Product, after, perPin, pins);
    placeCell(rate, rateCell);
    rate.text = std::string(wholeBoard ? "+ " : "") + kind + " " + czech(perPin)
        + " Kč × počet otvorů " + czech(pins, 0) + " = " + czech(after) + " Kč";
}

// Starts the film area as motifs × board area: 4 motifs of 0.5 dm2 give 2 dm2. The later film
// steps build on this chain.
void CalculationRecorder::writeFilmArea(
    std::string_view motifsText, Extended motifs, Extended area, Extended filmArea)
{
    CalculationStep &s = step("CenaFilm", FilmAreaChain, TraceOp::Product, filmArea, motifs, area);
    s.source = m_last[AreaChain];
    s.read = motifsText;
    s.text = "plocha filmů: počet motivů " + czech(motifs, 0) + " × " + czech(area)
        + " dm2 = " + czech(filmArea) + " dm2";
}

// Doubles whatever the chain holds, so a print film added before this call would be doubled as
// well.
void CalculationRecorder::writeMaskFilm(Extended filmArea)
{
    step("CenaFilm", FilmAreaChain, TraceOp::Multiply, filmArea, 2).text =
        "× 2 za film masky = " + czech(filmArea) + " dm2";
}

// Doubles again on top of the mask: 2 dm2 becomes 4 with a mask and 8 with a second side.
void CalculationRecorder::writeSecondSideFilm(Extended filmArea)
{
    step("CenaFilm", FilmAreaChain, TraceOp::Multiply, filmArea, 2).text =
        "× 2 za druhou stranu = " + czech(filmArea) + " dm2";
}

// The print film is worked out in its own chain from motifs and area, untouched by the doublings,
// and then added: 8 + 2 = 10 dm2.
void CalculationRecorder::writeSinglePrintFilm(
    Extended motifs, Extended area, Extended print, Extended filmArea)
{
    step("CenaFilm", FilmPrintChain, TraceOp::Product, print, motifs, area).text =
        "film potisku: " + czech(print) + " dm2";
    CalculationStep &s = step("CenaFilm", FilmAreaChain, TraceOp::Add, filmArea, print);
    s.source = m_last[FilmPrintChain];
    s.text = "+ film jednostranného potisku = " + czech(filmArea) + " dm2";
}

// Same path as the single print with one doubling for the two sides: 2 dm2 per side make 4, and 8
// + 4 = 12 dm2.
void CalculationRecorder::writeDoublePrintFilm(
    Extended motifs, Extended area, Extended oneSide, Extended print, Extended filmArea)
{
    step("CenaFilm", FilmPrintChain, TraceOp::Product, oneSide, motifs, area).text =
        "film potisku jedné strany: " + czech(oneSide) + " dm2";
    step("CenaFilm", FilmPrintChain, TraceOp::Multiply, print, 2).text =
        "× 2 strany = " + czech(print) + " dm2";
    CalculationStep &s = step("CenaFilm", FilmAreaChain, TraceOp::Add, filmArea, print);
    s.source = m_last[FilmPrintChain];
    s.text = "+ filmy oboustranného potisku = " + czech(filmArea) + " dm2";
}

void CalculationRecorder::writeFilmBand(const ReadCell &band, Extended filmArea)
{
    CalculationStep &s = step("CenaFilm", FilmAreaChain, TraceOp::Check, filmArea);
    placeCell(s, band);
    s.text = "pásmo filmů od " + s.read + " dm2";
}

// Multiplies the rate by the film area and so starts the film price. The link may point at the
// band check, which is harmless because that step carries the same area.
void CalculationRecorder::writeFilmRate(
    int column, const ReadCell &rateCell, Extended perDm2, Extended filmArea, Extended film)
{
    // Indexed by the table column, so `column` must be 1 to 3. Column 0 holds the band limits and
    // has no kind of master.
    static constexpr std::array<std::string_view, 4> kinds = {
        "", "předloha v jiném formátu", "předloha na papíře", "předloha z návrhu"};
    CalculationStep &s = step("CenaFilm", FilmChain, TraceOp::Product, film, perDm2, filmArea);
    s.source = m_last[FilmAreaChain];
    placeCell(s, rateCell);
    s.text = std::string(kinds[static_cast<std::size_t>(column)]) + ": " + czech(perDm2)
        + " Kč/dm2 × " + czech(filmArea) + " dm2 = " + czech(film) + " Kč";
}

void CalculationRecorder::writeOwnMasters(Extended film)
{
    step("CenaFilm", FilmChain, TraceOp::Check, film).text =
        "vlastní předloha: filmy se nepočítají";
}

void CalculationRecorder::writeSmallBoardSurcharge(
    int line, std::string_view amountText, Extended limit, Extended amount, Extended board)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Add, board, amount);
    placeSetting(s, "Plus" + std::to_string(line), amountText);
    s.text = "+ příplatek za malou desku (pod " + czech(limit) + " dm2) " + czech(amount)
        + " Kč = " + czech(board) + " Kč";
}

void CalculationRecorder::writeStandardTerm(std::string_view termText, Extended board)
{
    step("Cena", BoardChain, TraceOp::Check, board).text =
        "standardní termín " + Cp1250ToUtf8(termText) + ": bez příplatku";
}

// `board` is the price after the surcharge: 50 % on 200 Kč gives 300. `rowAbove` tells the reader
// that the percentage was taken from the row above the chosen term because the customer has no
// master of their own.
void CalculationRecorder::writeTermSurcharge(const ReadCell &cell, std::string_view termText,
    Extended percent, bool rowAbove, Extended board)
{
    CalculationStep &s = step("Cena", BoardChain, TraceOp::Percent, board, percent);
    placeCell(s, cell);
    s.text = "příplatek za termín " + Cp1250ToUtf8(termText) + " " + czech(percent)
        + " % = " + czech(board) + " Kč";
    if (rowAbove)
        s.text += " (bez vlastní předlohy z řádku nad zvoleným termínem)";
}

// The percentage comes before the fixed amount, which is therefore not raised by it: 100 Kč with
// 50 % is 150, plus 30 is 180. Digitization takes the same percentage but no fixed amount, so 40
// Kč becomes 60.
void CalculationRecorder::writeFilmTerm(const ReadCell &percentCell, const ReadCell &fixedCell,
    Extended percent, Extended raised, Extended fixed, Extended film, Extended digitization)
{
    CalculationStep &f = step("CenaFilm", FilmChain, TraceOp::Percent, raised, percent);
    placeCell(f, percentCell);
    f.text = "příplatek za termín filmů " + czech(percent) + " % = " + czech(raised) + " Kč";
    CalculationStep &x = step("CenaFilm", FilmChain, TraceOp::Add, film, fixed);
    placeCell(x, fixedCell);
    x.text = "+ pevná částka za termín filmů " + czech(fixed) + " Kč = " + czech(film) + " Kč";
    CalculationStep &d =
        step("CenaDigit", DigitizationChain, TraceOp::Percent, digitization, percent);
    placeCell(d, percentCell);
    d.text = "příplatek za termín " + czech(percent) + " % = " + czech(digitization) + " Kč";
}

void CalculationRecorder::writeNoBoardArea()
{
    step("Cena", BoardChain, TraceOp::Set, 0, 0).text =
        "deska bez plochy nebo bez kusů: cena desky 0";
}

// Works like the lacquer minimum, on the film price: set when raised, a mere check otherwise.
void CalculationRecorder::writeFilmMinimum(
    std::string_view setting, Extended minimum, bool raised, Extended film)
{
    CalculationStep &s = step("CenaFilm", FilmChain, raised ? TraceOp::Set : TraceOp::Check, film,
        raised ? minimum : Extended(0));
    placeSetting(s, "MinCenaFilmu", setting);
    s.text = "minimální cena filmové předlohy " + czech(minimum) + " Kč" + minimumWords(raised);
}

// Sets the film price to 0 whatever stood before, and words the cause by whether the customer
// brought their own master.
void CalculationRecorder::writeFilmNotPaid(bool ownMaster)
{
    step("CenaFilm", FilmChain, TraceOp::Set, 0, 0).text = ownMaster
        ? "vlastní předloha: filmy se neplatí"
        : "deska bez plochy nebo bez motivů: filmy se neplatí";
}

// Raises the figure by VAT in its own chain: 100 Kč at 21 % gives 121. Four decimals are shown
// because this is the amount before rounding.
void CalculationRecorder::writeVat(
    Figure figure, std::string_view rateSetting, std::uint8_t rate, Extended net, Extended withVat)
{
    const FigureNames &n = names(figure);
    CalculationStep &s = step(n.field, n.chain, TraceOp::Gross, withVat, rate);
    placeSetting(s, n.vatSetting, rateSetting);
    s.text = "s DPH " + std::to_string(rate) + " %: " + czech(net, 4) + " Kč → " + czech(withVat, 4)
        + " Kč";
}

// Ends the gross chain of the figure. `writeWithoutVat` and the total steps link to its newest
// step, so this one has to be recorded before them.
void CalculationRecorder::writeRounded(
    Figure figure, const RoundingSetting &rounding, Extended gross)
{
    const FigureNames &n = names(figure);
    CalculationStep &s = step(n.field, n.chain, TraceOp::Round, gross, Extended(rounding.index()));
    placeRounding(s, n.roundingSetting, rounding);
    s.text = "zaokrouhleno na " + std::string(roundingWords(rounding.index())) + ": " + czech(gross)
        + " Kč";
}

// The net figure is derived backwards from the rounded gross price, not taken from the amount
// before VAT: 121 Kč at 21 % gives 100. It goes to the net chain and leaves the gross chain's last
// step in place.
void CalculationRecorder::writeWithoutVat(
    Figure figure, std::uint8_t rate, Extended gross, Extended net)
{
    const FigureNames &n = names(figure);
    const int grossStep = m_last[static_cast<std::size_t>(n.chain)];
    CalculationStep &s = step(n.netField, n.netChain, TraceOp::Net, net, rate, gross);
    s.source = grossStep;
    s.text =
        "bez DPH " + std::to_string(rate) + " % z " + czech(gross) + " Kč = " + czech(net) + " Kč";
}

// Starts the order total with pieces × gross board price, 10 × 121 = 1210 Kč, so it has to precede
// every `writeTotalPlus`.
void CalculationRecorder::writeBoardsTotal(
    std::string_view countText, Extended count, Extended boardGross, Extended total)
{
    CalculationStep &s = step("CenaCelkem", TotalChain, TraceOp::Product, total, count, boardGross);
    // The gross figure is the rounding step, the one before the figure without VAT.
    s.source = m_last[BoardChain];
    s.read = countText;
    s.text = czech(count, 0) + " ks × " + czech(boardGross) + " Kč = " + czech(total) + " Kč";
}

// Adds the gross amount of one further figure to the total: 1210 + 300 = 1510 Kč. The amount
// counts once per order and is not multiplied by the pieces.
void CalculationRecorder::writeTotalPlus(Figure figure, Extended gross, Extended total)
{
    const FigureNames &n = names(figure);
    CalculationStep &s = step("CenaCelkem", TotalChain, TraceOp::Add, total, gross);
    s.source = m_last[static_cast<std::size_t>(n.chain)];
    s.text = std::string(n.inTotal) + czech(gross)
        + (figure == Figure::Digitization ? " Kč = celkem " : " Kč = ") + czech(total) + " Kč";
}

// The recommendation is a text read from a table, so the step's value is 0 and the text passed in
// `shown` replaces the number `step` would display.
void CalculationRecorder::writeMasters(
    const ReadCell &cell, Extended area, Extended count, std::string_view shown)
{
    CalculationStep &s = step("PocetPredloh", MastersChain, TraceOp::Check, 0);
    placeCell(s, cell);
    s.text = "doporučený počet předloh pro plochu motivu " + czech(area) + " dm2 a "
        + czech(count, 0) + " ks";
    s.after = shown;
}

// Records why the order has no price. It has its own chain, so the newest step of the board chain
// is not replaced.
void CalculationRecorder::writeFail(
    std::string_view info, OrderResult::NoPriceReason reason, std::string_view mark)
{
    CalculationStep &s = step("Cena", FailChain, TraceOp::Fail, 0);
    // The caller's message wins over the general text for the reason. If neither exists, the step
    // is still added, with an empty text.
    if (!info.empty()) {
        s.text = info;
    } else if (const NoPriceReasonText *text = FindNoPriceReasonText(reason)) {
        s.text = text->czech;
    }
    s.after = mark;
}
