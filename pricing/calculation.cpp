/*
 * Prices one order from the price tables in a fixed chain of stages: areas, board price of one
 * piece, scoring, milling, digitization, films, small-area surcharges, production term, and at the
 * end VAT, rounding and the total. The stages share running sums without VAT, which later stages
 * add to or raise by a percentage, so their order is part of the price. A stage that returns false
 * has already filled in the explanation and the error mark, and the run stops there. Along the way
 * the recorder is told of the steps, with the cells and the intermediate values they used.
 */
#include "pricing/calculation.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/calculation_recorder.h"
#include "pricing/no_price_reason.h"

#include <array>
#include <string>
#include <utility>

namespace {

using Editace::Extended;
using Editace::Int128;
using Editace::TextToNumber;
using Editace::UInt128;

constexpr std::string_view ErrorMark = "Chyba! ";
// Given as bits: the exponent field 0x403F less the bias 16383 is 64, and the mantissa is exactly
// 1.
constexpr Extended TwoTo64 = Editace::FromBits(0x403F, 0x8000000000000000);
constexpr std::string_view AreaUnit = " dm2";

// Matrix rows are numbered like the table rows; the row past the last lies outside every table and
// stays 0, which ends the price row scan. The columns are the board columns.
constexpr int MatrixRows = PriceTable::PastLastRow + 1;
using BoardRates = std::array<Extended, BoardColumn::Count>;
using BoardMatrix = std::array<BoardRates, MatrixRows>;

// Cell read with a row computed from a list position, which may lie anywhere.
ReadCell cellAt(const PriceTable &table, int column, long long row)
{
    // A row outside the table gives an empty text but keeps its position, so the record can still
    // name the cell that was asked for.
    if (row < 0 || row >= PriceTable::RowCount)
        return {&table, column, row, {}};
    return {&table, column, row, table.cell(column, static_cast<int>(row))};
}

// Both texts compared with every blank removed, without building the reduced copies.
bool equalIgnoringBlanks(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ')
            ++i;
        while (j < b.size() && b[j] == ' ')
            ++j;
        // Trailing blanks are already skipped here, so "A B " and "AB" reach their ends together
        // and are equal, while "AB" and "ABC" are not.
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
}

// A layout count below 1 can only be a transient text while the field has the focus; it counts as
// 1 so that the panel never has zero pieces.
long long layoutCount(const std::string &text)
{
    const std::int32_t value = SpinFieldValue(text);
    return value < 1 ? 1 : value;
}

// Writes the digits by hand, since std::to_string has no 128-bit overload.
std::string wholeNumberText(Int128 value)
{
    const bool negative = value < 0;
    // Negating the lowest 128-bit value would overflow, so 1 is added before the negation and
    // again after it: -5 becomes 4, then 5.
    UInt128 magnitude =
        negative ? static_cast<UInt128>(-(value + 1)) + 1 : static_cast<UInt128>(value);
    // A 128-bit magnitude has at most 39 digits, so the buffer has room to spare.
    char digits[48];
    int length = 0;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        digits[length++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (negative)
        text.push_back('-');
    // The digits were stored lowest first (120 as 0, 2, 1), so they are taken from the end.
    while (length > 0)
        text.push_back(digits[--length]);
    return text;
}

// The VAT rates are whole percents of 0 to 255; a setting beyond that range is brought to the
// nearer end rather than wrapped round.
std::uint8_t vatRate(const std::string &setting)
{
    const Extended rate = Editace::Round(TextToNumber(setting));
    // Written as a negated test so that a value that is not a number ends here too. Past both
    // tests the rate lies between 1 and 255 and the narrowing below loses nothing.
    if (!(rate > 0))
        return 0;
    if (rate > 255)
        return 255;
    return static_cast<std::uint8_t>(Editace::ToInt64(rate));
}

// An area beyond the extended range has no text; its label is left empty.
std::string areaText(Extended area)
{
    if (!Editace::IsFinite(area))
        return {};
    std::string text = Editace::NumberToText(2, area);
    text += AreaUnit;
    return text;
}

// The figure with VAT, rounded, and the figure without VAT derived back from the rounded one.
struct Shown
{
    // Kept as a number because result() adds it into the order total; the two texts are only for
    // display.
    Extended gross;
    std::string grossText;
    std::string netText;
};

// Holds references to the inputs and prices, so both must outlive it. The sums start at zero only
// on construction, so each calculation needs a new object.
class CalculationRun
{
public:
    using Figure = CalculationRecorder::Figure;

    CalculationRun(
        const OrderInputs &inputs, const PriceDataSet &prices, CalculationTrace *trace = nullptr)
        : m_in(inputs), m_prices(prices), m_record(trace)
    {
    }

    OrderResult run();

private:
    // The stages stay functions of their own in the optimised code: GCC inlining them all into
    // run() made the untraced run some 10 % slower on the x87 unit, in fewer instructions.
    [[gnu::noinline]] void areasAndMatrix();
    [[gnu::noinline]] bool boardUnitPrice();
    [[gnu::noinline]] bool scoring();
    [[gnu::noinline]] void milling();
    [[gnu::noinline]] void digitization();
    [[gnu::noinline]] void filmPrice();
    [[gnu::noinline]] void smallAreaSurcharges();
    [[gnu::noinline]] bool productionTerm();
    [[gnu::noinline]] void result();
    void checkOrderOptions(OrderResult::NoPriceReason reason);
    Shown show(Figure figure, Extended net, const std::string &rateSetting,
        const RoundingSetting &rounding);

    // The last item of the term list is the standard term and any other selection is express: of
    // five terms, index 4 is standard and 0 to 3 are express.
    bool expressTerm() const { return m_in.Termin.index != m_in.Termin.count - 1; }
    bool digitizationOrdered() const { return m_in.DigitalizaceVrtacky || m_in.DigitalizaceVse; }
    // Matters in two places: productionTerm() picks the surcharge row by it, and result() charges
    // no film when it holds.
    bool ownMaster() const { return (m_in.NaFilmu || m_in.NaPauzaku) && !digitizationOrdered(); }
    const PriceTable *materialTable() const;
    const PriceTable &termTable() const;
    ReadCell boardCell(int boardColumn, int row) const;
    // Converted from the typed text at each call. Nothing here keeps it whole or above zero, so
    // the stages that depend on that test it themselves.
    Extended pocet() const { return TextToNumber(m_in.Pocet); }

    const OrderInputs &m_in;
    const PriceDataSet &m_prices;
    OrderResult m_result;
    CalculationRecorder m_record;

    // Starts at zero, and a cell that no table fills stays zero, which boardUnitPrice() takes as
    // no rate.
    BoardMatrix m_matrix{};
    // Used only to tell the recorder where a rate came from; the prices themselves are taken from
    // m_matrix.
    const PriceTable *m_boardTable = nullptr;
    Extended m_areaPerPiece = 0;
    Extended m_totalArea = 0;
    // The board sum is for one piece, while preparation, digitization and film are for the whole
    // order. Only the board is multiplied by the count in result().
    Extended m_board = 0;
    Extended m_preparation = 0;
    Extended m_digitization = 0;
    Extended m_film = 0;
};

// Tests the board types in the same order as areasAndMatrix(), so that the material and the price
// list belong to the same type. Null when no type is selected.
const PriceTable *CalculationRun::materialTable() const
{
    if (m_in.Jednostranna)
        return &m_prices.MaterialyJ;
    if (m_in.Oboustranna)
        return &m_prices.MaterialyO;
    if (m_in.Prokovena)
        return &m_prices.MaterialyP;
    return nullptr;
}

// Plated-through is the fallback, so there is a table to refer to whatever is selected.
const PriceTable &CalculationRun::termTable() const
{
    if (m_in.Jednostranna)
        return m_prices.ExJ;
    if (m_in.Oboustranna)
        return m_prices.ExO;
    return m_prices.ExP;
}

// The cell of the board table behind a column of the price matrix; none without a board table.
ReadCell CalculationRun::boardCell(int boardColumn, int row) const
{
    if (!m_boardTable || boardColumn < 0)
        return {};
    int column = boardColumn;
    // The plated-through list is told apart by its number of columns. Its columns are laid out
    // differently, so the matrix column is mapped back, the reverse of what areasAndMatrix() does
    // when filling the matrix.
    if (m_boardTable->columnCount() == PlatedThroughColumnCount) {
        for (int c = 0; c < PlatedThroughColumnCount; ++c) {
            if (PlatedThroughBoardColumns[static_cast<std::size_t>(c)] == boardColumn)
                column = c;
        }
    }
    return cellAt(*m_boardTable, column, row);
}

OrderResult CalculationRun::run()
{
    m_result.Info.clear();
    areasAndMatrix();
    // Figures beyond the extended range cannot be priced; such an order ends like any other
    // that has no price.
    if (!Editace::IsFinite(m_areaPerPiece) || !Editace::IsFinite(m_totalArea)) {
        checkOrderOptions(OrderResult::NoPriceReason::OutOfRange);
        return m_result;
    }
    // On false, checkOrderOptions() has already completed m_result, so it is returned as it
    // stands.
    if (!boardUnitPrice())
        return m_result;
    if (!scoring())
        return m_result;
    // Must follow scoring(), which sets the preparation sum that milling adds to.
    milling();
    digitization();
    filmPrice();
    // Comes before the term, so that the express percentage is taken from these surcharges as
    // well. Films and digitization are worked out earlier for the same reason.
    smallAreaSurcharges();
    if (!productionTerm())
        return m_result;
    result();
    return m_result;
}

void CalculationRun::areasAndMatrix()
{
    // The area is made from rounded sides, while scoring() measures its lines by the sides as
    // typed.
    const Extended width = Editace::RoundToPadesatniky(TextToNumber(m_in.X));
    const Extended height = Editace::RoundToPadesatniky(TextToNumber(m_in.Y));
    const Extended square = width * height;
    // The sides are in cm and the area in dm2: 10 by 16 cm is 160 cm2, or 1.6 dm2.
    m_areaPerPiece = square / 100;
    m_record.area(m_in.X, width, m_in.Y, height, square, m_areaPerPiece);
    const Extended count = pocet();
    m_totalArea = count * m_areaPerPiece;
    m_record.totalArea(m_in.Pocet, count, m_areaPerPiece, m_totalArea);

    // Filled in before any check can end the run, and not cleared by checkOrderOptions(), so an
    // order without a price still shows its areas.
    m_result.Plocha = areaText(m_areaPerPiece);
    m_result.PlochaCelkem = areaText(m_totalArea);

    // Row 0 of the table is the heading, so list position 0 is row 1. The index is widened before
    // the addition, and cellAt() checks the row.
    const long long materialRow = static_cast<long long>(m_in.Material.index) + 1;
    const PriceTable *source = nullptr;
    ReadCell index;
    if (m_in.Jednostranna) {
        index = cellAt(m_prices.MaterialyJ, MaterialColumn::PriceListIndex, materialRow);
        // The price list index in the material's own row decides between the foil list and the
        // ordinary one.
        const bool foil = TextToNumber(index.text) == PriceListIndex::FolioveJednostranne;
        source = foil ? &m_prices.CenikFolioveJednostranne : &m_prices.CenikJednostranne;
    } else if (m_in.Oboustranna) {
        index = cellAt(m_prices.MaterialyO, MaterialColumn::PriceListIndex, materialRow);
        const bool foil = TextToNumber(index.text) == PriceListIndex::FolioveOboustranne;
        source = foil ? &m_prices.CenikFolioveOboustranne : &m_prices.CenikOboustranne;
    }
    // `source` stays null for a plated-through board, because its columns cannot be copied one to
    // one and take the mapped branch below.
    m_boardTable = source ? source : (m_in.Prokovena ? &m_prices.CenikProkovene : nullptr);
    // A plated-through board has one table whatever the index says.
    m_record.boardTable(m_boardTable, m_in.Prokovena ? ReadCell() : index);
    if (source) {
        // Starts below the heading row; row 0 of the matrix stays zero.
        for (int row = 1; row < MatrixRows; ++row) {
            for (int column = 0; column < BoardColumn::Count; ++column)
                m_matrix[row][column] = TextToNumber(source->cell(column, row));
        }
    } else if (m_in.Prokovena) {
        // Board columns with no counterpart in this list keep zero, so a surface finish that it
        // does not offer ends as an order without a rate.
        for (int row = 1; row < MatrixRows; ++row) {
            for (int column = 0; column < PlatedThroughColumnCount; ++column)
                m_matrix[row][PlatedThroughBoardColumns[column]] =
                    TextToNumber(m_prices.CenikProkovene.cell(column, row));
        }
    }
}

// Works out the price of one piece. A positive rate is a price per dm2, a negative one a fixed
// price of the whole order, and zero means no price. The sign is therefore kept until the fixed
// price has been divided by the count.
bool CalculationRun::boardUnitPrice()
{
    // Unlike FindBandRow this scan stops at the first row that does not qualify.
    int priceRow = 1;
    // With limits 5, 10 and 20 in rows 2 to 4, a total of 12 dm2 gives row 3. An area equal to a
    // limit already belongs to that row. Row 1 is the starting band and its own limit is not
    // tested.
    for (int row = 2; row < MatrixRows; ++row) {
        const Extended limit = m_matrix[row][BoardColumn::AreaLimit];
        if (m_totalArea < limit || limit == 0)
            break;
        priceRow = row;
    }
    // The rates of the area band the whole order falls in.
    const BoardRates &bandRates = m_matrix[priceRow];
    m_record.boardBand(boardCell(BoardColumn::AreaLimit, priceRow), m_totalArea);

    const bool machineDrilled = m_in.StrojneVrtana;
    Extended rate = 0;
    // Stays -1 when no branch below matches the finish, mask and drilling; the rate then stays 0
    // and the order has no price.
    int rateColumn = -1;
    bool fixedForSmallExpress = false;
    if (m_in.Lakovani && m_in.BezMasky && m_in.BezPotisku && !machineDrilled) {
        const Extended cell = bandRates[BoardColumn::Lacquered];
        rateColumn = BoardColumn::Lacquered;
        // An express order of 1 dm2 or less pays for a whole dm2: the cell becomes a fixed price.
        fixedForSmallExpress = expressTerm() && cell > 0 && m_totalArea <= 1;
        // With a cell of 50 and two pieces of 0.4 dm2 the rate becomes -50, which the division
        // further down turns into 25 a piece. A cell that is already negative is a fixed price and
        // is left alone.
        rate = fixedForSmallExpress ? -cell : cell;
    } else if (m_in.Pasivace && m_in.BezMasky && !machineDrilled) {
        rateColumn = BoardColumn::Passivated;
    } else if (m_in.Cinovani && m_in.BezMasky && !machineDrilled) {
        rateColumn = BoardColumn::Tinned;
    } else if (m_in.Pasivace && m_in.Smaskou && !machineDrilled) {
        rateColumn = BoardColumn::PassivatedMasked;
    } else if (m_in.Cinovani && m_in.Smaskou && !machineDrilled) {
        rateColumn = BoardColumn::TinnedMasked;
    } else if (m_in.Pasivace && m_in.BezMasky && machineDrilled) {
        rateColumn = BoardColumn::DrilledPassivated;
    } else if (m_in.Cinovani && m_in.BezMasky && machineDrilled) {
        rateColumn = BoardColumn::DrilledTinned;
    } else if (m_in.Pasivace && m_in.Smaskou && machineDrilled) {
        rateColumn = BoardColumn::DrilledPassivatedMasked;
    } else if (m_in.Cinovani && m_in.Smaskou && machineDrilled) {
        rateColumn = BoardColumn::DrilledTinnedMasked;
    }
    // The lacquer rate is set above, perhaps with its sign turned, and must not be read again. The
    // test relies on the other finishes having column numbers above Lacquered.
    if (rateColumn > BoardColumn::Lacquered)
        rate = bandRates[rateColumn];
    m_record.boardRate(boardCell(rateColumn, priceRow), rateColumn, rate, fixedForSmallExpress);

    using NoRate = CalculationRecorder::NoRate;
    // These three combinations have no price whatever the table says. A zero rate sends them
    // through the same exit as an empty cell, where checkOrderOptions() finds the wording.
    if (m_in.Drazkovani && !machineDrilled) {
        rate = 0;
        m_record.noRate(NoRate::ScoringUndrilled);
    }
    if (m_in.Frezovani && !machineDrilled) {
        rate = 0;
        m_record.noRate(NoRate::MillingUndrilled);
    }
    if (machineDrilled && (m_in.NaPapire || m_in.NaPauzaku) && !digitizationOrdered()) {
        rate = 0;
        m_record.noRate(NoRate::DrilledWithoutDigitization);
    }

    if (rate == 0) {
        checkOrderOptions(OrderResult::NoPriceReason::NoBoardRate);
        return false;
    }

    // These conflicts do not end the run: the board then costs nothing per dm2, and what the run
    // gives is no price of the order.
    const auto expressConflict = [&](OrderResult::NoPriceReason reason) {
        // The lookup result is used directly, so both reasons passed in here need an entry in the
        // list of texts.
        m_result.noPriceReason = reason;
        m_result.Info = FindNoPriceReasonText(reason)->czech;
        rate = 0;
        m_record.conflict(m_result.Info);
    };
    // With scoring and milling both ordered, the milling conflict is noted second and its reason
    // and text are the ones that stay.
    if (m_in.Drazkovani && expressTerm())
        expressConflict(OrderResult::NoPriceReason::ScoringAtExpressTerm);
    if (m_in.Frezovani && expressTerm())
        expressConflict(OrderResult::NoPriceReason::MillingAtExpressTerm);

    Extended price;
    // A rate of 40 on 1.6 dm2 gives 64 for the piece. A rate of -300 is taken over as it is and
    // shared out among the pieces below.
    if (rate >= 0) {
        price = rate * m_areaPerPiece;
        m_record.boardArea(m_areaPerPiece, price);
    } else {
        price = rate;
    }
    // Print surcharges join before the sign test, so they shift a fixed price of the whole order.
    if (m_in.JednostranyPotisk) {
        const Extended perDm2 = bandRates[BoardColumn::SingleSidedPrint];
        const Extended surcharge = perDm2 * m_areaPerPiece;
        price = price + surcharge;
        m_record.print(boardCell(BoardColumn::SingleSidedPrint, priceRow), false, perDm2,
            m_areaPerPiece, price);
    }
    if (m_in.OboustrannyPotisk) {
        const Extended perDm2 = bandRates[BoardColumn::DoubleSidedPrint];
        const Extended surcharge = perDm2 * m_areaPerPiece;
        price = price + surcharge;
        m_record.print(boardCell(BoardColumn::DoubleSidedPrint, priceRow), true, perDm2,
            m_areaPerPiece, price);
    }
    const Extended count = pocet();
    // A fixed price of -300 for 10 pieces becomes -30 each. A zero count is skipped to avoid the
    // division; result() then sets the board price to zero anyway.
    if (price < 0 && count != 0) {
        price = price / count;
        m_record.fixedPricePerPiece(m_in.Pocet, count, price);
    }
    // The sign bit is tested instead of "below zero" so that a negative zero loses its sign too.
    if (Editace::SignBit(price)) {
        price = Editace::Abs(price);
        m_record.signDropped(price);
    }
    if (m_in.Lakovani) {
        const Extended minimum = TextToNumber(m_prices.MinCenaLak);
        // A price of zero is not raised, so an order stopped by an express conflict does not gain
        // a board price from the lacquer minimum.
        const bool raised = price < minimum && price != 0;
        if (raised)
            price = minimum;
        m_record.lacquerMinimum(m_prices.MinCenaLak, minimum, raised, price);
    }
    if (m_in.RucneVrtana) {
        const Extended holes = TextToNumber(m_in.RucneVrtanaOtvoru);
        const Extended perHole = TextToNumber(m_prices.CenaRucnihoVrtani);
        // Added after the lacquer minimum, so the drilling is paid on top of it: 12 holes at 3 add
        // 36 to each piece.
        const Extended drilling = holes * perHole;
        price = price + drilling;
        m_record.handDrilling(m_prices.CenaRucnihoVrtani, holes, perHole, price);
    }
    const PriceTable *materials = materialTable();
    const long long materialRow = static_cast<long long>(m_in.Material.index) + 1;
    const ReadCell coefficientCell =
        materials ? cellAt(*materials, MaterialColumn::Coefficient, materialRow) : ReadCell();
    const Extended coefficient = materials ? TextToNumber(coefficientCell.text) : 0;
    // Scales everything gathered so far, hand drilling included. Scoring, milling and the
    // small-area surcharges are added later and are not scaled by the material.
    price = price * coefficient;
    m_record.materialCoefficient(coefficientCell, coefficient, price);

    m_board = price;
    return true;
}

// Treats the order as panels of nx by ny pieces, measures the score lines of one panel and charges
// each piece its share. Fails when the count does not fill whole panels.
bool CalculationRun::scoring()
{
    if (!m_in.Drazkovani)
        return true;

    const Extended perDirection = TextToNumber(m_prices.TechPripDraz);
    // Set, not added, since scoring is the first stage to touch this sum; the factor covers the
    // two directions of the lines.
    m_preparation = perDirection * 2;
    m_record.scoringPreparation(m_prices.TechPripDraz, perDirection, m_preparation);

    const Extended width = TextToNumber(m_in.X);
    const Extended height = TextToNumber(m_in.Y);
    const long long nx = layoutCount(m_in.DrazkaX);
    const long long ny = layoutCount(m_in.DrazkaY);
    // Integer parts, as the layout counts are whole: 2 cm per line and the pieces of one panel.
    const long long lineAllowance = 2 * (nx + ny + 2);
    const long long piecesPerPanel = nx * ny;

    // nx + 1 lines along the height, each across ny pieces, and ny + 1 lines along the width, each
    // across nx pieces.
    const Extended widthLineLength = Extended(nx) * width;
    const Extended widthLinesLength = Extended(ny + 1) * widthLineLength;
    m_record.scoringLines(nx, ny + 1, width, widthLineLength, widthLinesLength, true);
    const Extended heightLineLength = Extended(ny) * height;
    const Extended heightLinesLength = Extended(nx + 1) * heightLineLength;
    m_record.scoringLines(ny, nx + 1, height, heightLineLength, heightLinesLength, false);
    const Extended linesLength = heightLinesLength + widthLinesLength;
    // Pieces of 10 by 5 cm laid out 2 by 3 have 4 lines of 20 cm and 3 lines of 15 cm, together
    // 125 cm; with the 14 cm allowance the panel comes to 139 cm.
    const Extended panelLength = Extended(lineAllowance) + linesLength; // cm
    m_record.scoringPanelLength(nx, ny, widthLinesLength, linesLength, lineAllowance, panelLength);

    const Extended count = pocet();
    const Extended panels = count / Extended(piecesPerPanel);
    m_record.scoringPanels(m_in.Pocet, count, piecesPerPanel, panels);
    // With 6 pieces on a panel, 12 pieces make 2 panels and pass. 13 pieces make about 2.17, which
    // rounds to 2, so the message offers 12.
    if (Editace::Int(panels) != panels) {
        std::string message = "Počet kusů neodpovídá rozložení pro drážkování. Nejblíže : ";
        // A fractional panel count is below 2^63, so the nearest count fits 128 bits exactly.
        const Extended nearest = Editace::Round(panels);
        if (Editace::Abs(nearest) <= TwoTo64) {
            const Int128 whole = Editace::ToInt128(nearest);
            message += wholeNumberText(static_cast<Int128>(nx) * whole * ny);
        } else {
            message += Editace::NumberToText(0, Extended(nx) * nearest * Extended(ny));
        }
        // Stored before checkOrderOptions() runs, because that replaces the text only when one of
        // its own checks holds.
        m_result.Info = std::move(message);
        checkOrderOptions(OrderResult::NoPriceReason::ScoringLayout);
        return false;
    }

    const Extended lengthTimesPanels = panelLength * panels;
    const Extended totalLength = lengthTimesPanels / 100; // m
    // Two panels of 139 cm are 2.78 m, and that length picks the band.
    const int row = FindBandRow(m_prices.CenikDrazkovani, totalLength);
    m_record.scoringOrderLength(panelLength, panels, lengthTimesPanels, totalLength,
        cellAt(m_prices.CenikDrazkovani, LimitColumn, row));
    // The band follows the whole order, but each piece carries the scoring of its own panel only.
    const Extended panelMetres = panelLength / 100;
    const ReadCell rateCell = cellAt(m_prices.CenikDrazkovani, 1, row);
    const Extended perMetre = TextToNumber(rateCell.text);
    const Extended panelPrice = perMetre * panelMetres;
    // At a rate of 30 per metre the 1.39 m panel costs 41.70, which is 6.95 for each of its 6
    // pieces before rounding.
    const Extended perPiece = panelPrice / Extended(piecesPerPanel);
    m_record.scoringPanelPrice(
        panelLength, panelMetres, rateCell, perMetre, panelPrice, piecesPerPanel, perPiece);
    const Extended price = Editace::RoundBy(m_prices.ZaokrDrazka.index(), perPiece);
    m_board = m_board + price;
    m_record.scoringRounded(m_prices.ZaokrDrazka, price, m_board);
    return true;
}

void CalculationRun::milling()
{
    if (!m_in.Frezovani)
        return;

    const Extended setup = TextToNumber(m_prices.TechPripFrez);
    // Joins the scoring preparation when both are ordered, so the two are rounded and taxed as one
    // figure.
    m_preparation = m_preparation + setup;
    m_record.millingPreparation(m_prices.TechPripFrez, setup, m_preparation);

    const std::array<const std::string *, 3> travels = {&m_in.FR1, &m_in.FR2, &m_in.FR3};
    const Extended count = pocet();
    Extended price = 0;
    // The cutter number is also the rate column in the milling list, while the array of typed
    // travels counts from 0.
    for (int cutter = 1; cutter <= 3; ++cutter) {
        const std::string &typed = *travels[cutter - 1];
        const Extended travel = TextToNumber(typed); // cm per piece
        const Extended orderTravel = count * travel;
        const Extended orderMetres = orderTravel / 100;
        // Each cutter finds its own band from its travel over the whole order, but a piece pays
        // only for its own: 50 cm on 20 pieces is 10 m for the band and 0.5 m for the price.
        const int row = FindBandRow(m_prices.CenikFrezovani, orderMetres);
        m_record.cutterLength(cutter, typed, count, travel, orderTravel, orderMetres,
            cellAt(m_prices.CenikFrezovani, LimitColumn, row));
        const Extended pieceMetres = travel / 100;
        const ReadCell rateCell = cellAt(m_prices.CenikFrezovani, cutter, row);
        const Extended perMetre = TextToNumber(rateCell.text);
        const Extended cutterPrice = pieceMetres * perMetre;
        price = price + cutterPrice;
        m_record.cutterPrice(cutter, travel, pieceMetres, rateCell, perMetre, price);
    }
    // The three cutters are rounded once as a sum, not one by one.
    price = Editace::RoundBy(m_prices.ZaokrFreza.index(), price);
    m_board = m_board + price;
    m_record.millingRounded(m_prices.ZaokrFreza, price, m_board);
}

void CalculationRun::digitization()
{
    const Extended pins = TextToNumber(m_in.DigitalizacePocet);
    if (m_in.DigitalizaceVrtacky) {
        const PriceTable &table = m_prices.CenikDigitalizaceVrtacky;
        // The number of pins serves twice, first to choose the band and then as the quantity
        // charged.
        const int row = FindBandRow(table, pins);
        const ReadCell rateCell = cellAt(table, 1, row);
        const Extended perPin = TextToNumber(rateCell.text);
        const Extended before = m_digitization;
        m_digitization = perPin * pins;
        m_record.digitization(
            false, cellAt(table, LimitColumn, row), rateCell, perPin, pins, before, m_digitization);
    }
    if (m_in.DigitalizaceVse) {
        const PriceTable &table = m_prices.CenikDigitalizace;
        const int row = FindBandRow(table, pins);
        const ReadCell rateCell = cellAt(table, 1, row);
        const Extended perPin = TextToNumber(rateCell.text);
        const Extended amount = perPin * pins;
        const Extended before = m_digitization;
        // Added to the amount above, so an order with both kinds of digitization pays for both.
        // The sum is for the whole order and is not multiplied by the count.
        m_digitization = m_digitization + amount;
        m_record.digitization(
            true, cellAt(table, LimitColumn, row), rateCell, perPin, pins, before, m_digitization);
    }
}

// Sums the film area of all motifs and layers, then charges it at one rate. Two motifs of 1.5 dm2
// make 3; a mask doubles that to 6, a second copper side to 12, and a print on both sides adds 6,
// so 18 dm2 are priced.
void CalculationRun::filmPrice()
{
    const Extended motifs = TextToNumber(m_in.PocetMotivu);
    Extended filmArea = motifs * m_areaPerPiece;
    m_record.filmArea(m_in.PocetMotivu, motifs, m_areaPerPiece, filmArea);
    if (m_in.Smaskou) {
        filmArea = filmArea * 2;
        m_record.maskFilm(filmArea);
    }
    // Holds for double-sided and plated-through boards alike. It also doubles the mask films, so
    // it has to come after the mask step.
    if (!m_in.Jednostranna) {
        filmArea = filmArea * 2;
        m_record.secondSideFilm(filmArea);
    }
    // Print films are added after the doublings, so that neither the mask nor the second side
    // multiplies them.
    if (m_in.JednostranyPotisk) {
        const Extended print = motifs * m_areaPerPiece;
        filmArea = filmArea + print;
        m_record.singlePrintFilm(motifs, m_areaPerPiece, print, filmArea);
    }
    if (m_in.OboustrannyPotisk) {
        const Extended oneSide = motifs * m_areaPerPiece;
        const Extended print = oneSide * 2;
        filmArea = filmArea + print;
        m_record.doublePrintFilm(motifs, m_areaPerPiece, oneSide, print, filmArea);
    }

    const int row = FindBandRow(m_prices.CenikFilmy, filmArea);
    m_record.filmBand(cellAt(m_prices.CenikFilmy, LimitColumn, row), filmArea);
    // Zero stands for no film rate. In that case m_film stays 0 here, and result() decides whether
    // the minimum film price applies.
    int column = 0;
    if (m_in.NaPapire)
        column = 2;
    else if (m_in.NaPauzaku && digitizationOrdered())
        column = 2;
    else if (m_in.Eagle)
        column = 3;
    else if (m_in.Jiny)
        column = 1;
    if (column == 0) {
        m_record.ownMasters(m_film);
        return;
    }
    const ReadCell rateCell = cellAt(m_prices.CenikFilmy, column, row);
    const Extended perDm2 = TextToNumber(rateCell.text);
    m_film = perDm2 * filmArea;
    m_record.filmRate(column, rateCell, perDm2, filmArea, m_film);
}

void CalculationRun::smallAreaSurcharges()
{
    // A board price of zero, as after an express conflict, must not turn into a price made of
    // surcharges alone. Milled and scored boards do not pay these surcharges.
    if (m_board == 0 || m_in.Frezovani || m_in.Drazkovani)
        return;
    // The surcharges add up: each limit is compared on its own.
    const std::array<std::pair<const std::string *, const std::string *>, 3> surcharges = {{
        {&m_prices.Pri1, &m_prices.Plus1},
        {&m_prices.Pri2, &m_prices.Plus2},
        {&m_prices.Pri3, &m_prices.Plus3},
    }};
    // With limits of 1, 0.5 and 0.25 dm2, a piece of 0.3 pays the first two. An area equal to a
    // limit does not pay that one. The line number serves only the record.
    for (int line = 1; const auto &[limitText, amountText] : surcharges) {
        const Extended limit = TextToNumber(*limitText);
        if (m_areaPerPiece < limit) {
            const Extended amount = TextToNumber(*amountText);
            m_board = m_board + amount;
            m_record.smallBoardSurcharge(line, *amountText, limit, amount, m_board);
        }
        ++line;
    }
}

bool CalculationRun::productionTerm()
{
    const long long selected = m_in.Termin.index;
    // The standard term adds nothing to the board, films or digitization, so the stage is done.
    if (!expressTerm()) {
        m_record.standardTerm(m_in.Termin.text, m_board);
        return true;
    }

    // Without own masters the board surcharge is read one row above the selected term, and the
    // first term cannot be made at all.
    long long surchargeRow;
    // Row 0 is the heading, so the third term (index 2) is in row 3. With own masters that row is
    // read, otherwise row 2, the surcharge of the next faster term.
    if (ownMaster()) {
        surchargeRow = selected + 1;
    } else {
        if (selected <= 0) {
            // A negative position means that no term is selected, 0 that the first one is; each
            // gets a reason of its own.
            checkOrderOptions(selected < 0 ? OrderResult::NoPriceReason::NoTerm
                                           : OrderResult::NoPriceReason::FirstTermNeedsOwnMasters);
            return false;
        }
        surchargeRow = selected;
    }
    const ReadCell surcharge = cellAt(termTable(), TermColumn::Surcharge, surchargeRow);
    const Extended percent = TextToNumber(surcharge.text);
    // A surcharge of 50 percent on a board price of 200 adds 100.
    const Extended share = percent / 100 * m_board;
    m_board = share + m_board;
    m_record.termSurcharge(surcharge, m_in.Termin.text, percent, !ownMaster(), m_board);

    const PriceTable &filmTerms = m_prices.ExF;
    // The film terms are a separate table, so the row is found by name and not by list position.
    // The scan goes on after a match, and each matching row is applied.
    for (int row = 1; row <= PriceTable::LastRow; ++row) {
        if (!equalIgnoringBlanks(filmTerms.cell(TermColumn::Name, row), m_in.Termin.text))
            continue;
        const ReadCell percentCell = cellAt(filmTerms, TermColumn::Surcharge, row);
        const ReadCell fixedCell = cellAt(filmTerms, TermColumn::FixedAmount, row);
        const Extended filmPercent = TextToNumber(percentCell.text);
        const Extended filmShare = filmPercent / 100 * m_film;
        const Extended raised = filmShare + m_film;
        const Extended fixed = TextToNumber(fixedCell.text);
        // The fixed amount is added after the percentage and is not raised by it: a film price of
        // 200 with 50 percent and 30 fixed becomes 330. Digitization takes the percentage only.
        m_film = raised + fixed;
        const Extended digitShare = filmPercent / 100 * m_digitization;
        m_digitization = digitShare + m_digitization;
        m_record.filmTerm(
            percentCell, fixedCell, filmPercent, raised, fixed, m_film, m_digitization);
    }
    return true;
}

// Adds VAT, rounds, and then works back to the net figure. At 21 percent a net 100.30 is 121.363;
// rounded to 121 it shows as 100 without VAT, so the two shown figures agree.
Shown CalculationRun::show(
    Figure figure, Extended net, const std::string &rateSetting, const RoundingSetting &rounding)
{
    const std::uint8_t rate = vatRate(rateSetting);
    const Extended withVat = Editace::GrossFromNet(rate, net);
    m_record.vat(figure, rateSetting, rate, net, withVat);
    const Extended gross = Editace::RoundBy(rounding.index(), withVat);
    m_record.rounded(figure, rounding, gross);
    const Extended back = Editace::NetFromGross(rate, gross);
    m_record.withoutVat(figure, rate, gross, back);
    return Shown{gross, Editace::NumberToText(2, gross), Editace::NumberToText(2, back)};
}

void CalculationRun::result()
{
    const Extended count = pocet();
    // Done before show(), so that the texts of the board price are made from the zero as well.
    if (m_areaPerPiece <= 0 || count == 0) {
        m_board = 0;
        m_record.noBoardArea();
    }

    Shown board = show(Figure::Board, m_board, m_prices.SazbaDPS, m_prices.ZaokrDesky);
    Shown preparation =
        show(Figure::Preparation, m_preparation, m_prices.SazbaTech, m_prices.ZaokrTech);
    Shown digitization =
        show(Figure::Digitization, m_digitization, m_prices.SazbaDigit, m_prices.ZaokrDig);

    const Extended motifs = TextToNumber(m_in.PocetMotivu);
    const Extended minimum = TextToNumber(m_prices.MinCenaFilmu);
    // The minimum is compared after the term surcharge and before VAT, so it is an amount without
    // VAT.
    const bool raised = m_film < minimum;
    if (raised)
        m_film = minimum;
    m_record.filmMinimum(m_prices.MinCenaFilmu, minimum, raised, m_film);
    // Has to follow the minimum; the other way round, the minimum would put a price back on films
    // that are not charged.
    if (m_areaPerPiece <= 0 || motifs == 0 || ownMaster()) {
        m_film = 0;
        m_record.filmNotPaid(ownMaster());
    }
    Shown film = show(Figure::Film, m_film, m_prices.SazbaFilm, m_prices.ZaokrFilmu);

    // The total is built from the rounded figures with VAT, so it matches what is shown: 10 pieces
    // at 121 with preparation at 605 and films at 300 give 2115.
    const Extended boards = count * board.gross;
    m_record.boardsTotal(m_in.Pocet, count, board.gross, boards);
    const Extended withPreparation = boards + preparation.gross;
    m_record.totalPlus(Figure::Preparation, preparation.gross, withPreparation);
    const Extended withFilm = withPreparation + film.gross;
    m_record.totalPlus(Figure::Film, film.gross, withFilm);
    const Extended total = withFilm + digitization.gross;
    m_record.totalPlus(Figure::Digitization, digitization.gross, total);
    // Tested before any price text is stored, so an order out of range gets the error mark and no
    // partial prices.
    if (!Editace::IsFinite(total) || !Editace::IsFinite(board.gross)
        || !Editace::IsFinite(preparation.gross) || !Editace::IsFinite(film.gross)
        || !Editace::IsFinite(digitization.gross)) {
        checkOrderOptions(OrderResult::NoPriceReason::OutOfRange);
        return;
    }

    // A reason and text left by an express conflict are not cleared here, so such an order ends
    // with both figures and a noPriceReason.
    m_result.Cena = std::move(board.grossText);
    m_result.CenaBD = std::move(board.netText);
    m_result.CenaPriprava = std::move(preparation.grossText);
    m_result.CenaPripravaBD = std::move(preparation.netText);
    m_result.CenaDigit = std::move(digitization.grossText);
    m_result.CenaDigitBD = std::move(digitization.netText);
    m_result.CenaFilm = std::move(film.grossText);
    m_result.CenaFilmBD = std::move(film.netText);
    m_result.CenaCelkem = Editace::NumberToText(2, total);

    // Motif area limits in row 0, piece count limits in column 0. A count below every limit
    // uses row 1, so the heading row's area limit never shows as a number of masters.
    const PriceTable &masters = m_prices.DoporucenePocty;
    // Limits are read from the heading row and the last one that fits wins: with 0.5, 1 and 4 in
    // columns 1 to 3, a piece of 1.6 dm2 uses column 2. Zero limits are passed over, and an area
    // below all of them uses column 1.
    int column = 1;
    for (int c = 1; c < masters.columnCount(); ++c) {
        const Extended limit = TextToNumber(masters.cell(c, 0));
        if (limit <= m_areaPerPiece && limit != 0)
            column = c;
    }
    int row = 1;
    for (int r = 1; r <= PriceTable::LastRow; ++r) {
        const Extended limit = TextToNumber(masters.cell(LimitColumn, r));
        if (limit <= count && limit != 0)
            row = r;
    }
    const ReadCell recommended = cellAt(masters, column, row);
    // The table texts are in code page 1250, while the result holds UTF-8.
    m_result.PocetPredloh = Cp1250ToUtf8(recommended.text);
    m_record.masters(recommended, m_areaPerPiece, count, *m_result.PocetPredloh);
}

// Explains why the order has no price; the run ends right after it. Each check that holds
// replaces the message before it, so the last one stays.
void CalculationRun::checkOrderOptions(OrderResult::NoPriceReason reason)
{
    // The reason is the one given by the stage that stopped, whichever text wins below. If no
    // check holds, the text already in Info stays.
    m_result.noPriceReason = reason;
    std::string &info = m_result.Info;
    // Position 0 is the first term of the list, the one that productionTerm() refuses without own
    // masters.
    if (!m_in.NaFilmu && !m_in.NaPauzaku && m_in.Termin.index == 0)
        info = "Ze zvolené předlohy nelze v tomto terminu desku vyrobit bez předchozí domluvy !";
    if (digitizationOrdered() && !(TextToNumber(m_in.DigitalizacePocet) > 0))
        info = "Není zadán počet otvorů k digitalizaci!";
    if (m_in.RucneVrtana && !(TextToNumber(m_in.RucneVrtanaOtvoru) > 0))
        info = "Není zadán počet otvorů !";
    if (m_in.StrojneVrtana && m_in.Lakovani)
        info =
            "Strojně vrtanou desku nelze lakovat! Došlo by k zalepení otvorů lakem! Zvolte jinou "
            "povrchovou úpravu.";
    if (m_in.Smaskou && m_in.Lakovani)
        info = "Desku s nepájivou maskou nelze lakovat! Zvolte jiný druh povrchové úpravy.";
    if ((m_in.NaPapire || m_in.NaPauzaku) && m_in.StrojneVrtana && !digitizationOrdered())
        info = "Ze zvolené předlohy bez digitalizace nelze desku strojně vrtat!";
    if (m_in.Prokovena && !m_in.StrojneVrtana)
        info = "Prokovená deska se musí strojně vrtat !!";
    if (m_in.Frezovani && !m_in.StrojneVrtana)
        info = "Frézování nelze dělat bez strojního vrtání !!";
    if (m_in.Drazkovani && !m_in.StrojneVrtana)
        info = "Drážkování nelze dělat bez strojního vrtání !!";

    // The error mark takes the place of the board price and the other price fields are emptied, so
    // no figure of a half-finished run is shown. The two area texts remain.
    m_result.Cena = ErrorMark;
    m_record.fail(info, reason, m_result.Cena);
    m_result.CenaBD.clear();
    m_result.CenaFilm.clear();
    m_result.CenaFilmBD.clear();
    m_result.CenaDigit.clear();
    m_result.CenaDigitBD.clear();
    m_result.CenaCelkem.clear();
    m_result.CenaPriprava.clear();
    m_result.CenaPripravaBD.clear();
    m_result.PocetPredloh.reset();
}

} // namespace

OrderResult Calculate(const OrderInputs &inputs, const PriceDataSet &prices)
{
    // Declared ahead of the run so that it is in place for the whole calculation and goes away
    // only after the result is made.
    const Editace::ExtendedPrecision precision;
    return CalculationRun(inputs, prices).run();
}

OrderResult Calculate(
    const OrderInputs &inputs, const PriceDataSet &prices, CalculationTrace *trace)
{
    const Editace::ExtendedPrecision precision;
    return CalculationRun(inputs, prices, trace).run();
}

// Runs the ordinary calculation with a trace attached. `result` may be null when only the trace is
// wanted.
CalculationTrace TraceCalculation(
    const OrderInputs &inputs, const PriceDataSet &prices, OrderResult *result)
{
    CalculationTrace trace;
    OrderResult shown = Calculate(inputs, prices, &trace);
    if (result)
        *result = std::move(shown);
    return trace;
}

// Gives the last row whose limit the quantity reaches, or row 1 when it reaches none. Zero limits
// are skipped and do not end the scan: with 5, 0 and 20 in rows 2 to 4, a quantity of 25 gives row
// 4, where the board scan would stop at row 2.
int FindBandRow(const PriceTable &table, Extended quantity)
{
    int result = 1;
    for (int row = 2; row <= PriceTable::PastLastRow; ++row) {
        const Extended limit = TextToNumber(table.cell(LimitColumn, row));
        if (limit <= quantity && limit != 0)
            result = row;
    }
    return result;
}

std::int32_t SpinFieldValue(std::string_view text)
{
    // A text that is not a whole number counts as 1. Zero and negative numbers pass through, and
    // layoutCount() raises them for the layout.
    return Editace::ParseWholeNumber(text).value_or(1);
}

std::uint8_t VatRate(const std::string &setting)
{
    // Gives callers outside the same limits and rounding of the rate that the calculation uses.
    return vatRate(setting);
}
