#pragma once

// The words of "Proč tato cena?": the calculation run calls one function here at each step it
// takes, passing the cells it read and the figures it computed; each call appends the step in
// Czech, with the place of the cell in the editor's words. Without a trace every call does
// nothing. The recorder never reads the price list and never computes a figure: the rules are the
// run's, the words are the recorder's.

#include "Editace/extended.h"
#include "data/price_data_set.h"
#include "pricing/calculation_trace.h"
#include "pricing/order.h"

#include <array>
#include <cstdint>
#include <string_view>

// A cell the run read: its table, its place and the text found there (empty outside the table).
// Without a table the step names no cell.
struct ReadCell
{
    const PriceTable *table = nullptr;
    int column = 0;
    long long row = 0;
    std::string_view text;
};

class CalculationRecorder
{
public:
    using Extended = Editace::Extended;

    // The figures shown with and without VAT.
    enum class Figure { Board, Preparation, Digitization, Film };
    // Why the board has no rate per dm2 after all.
    enum class NoRate { ScoringUndrilled, MillingUndrilled, DrilledWithoutDigitization };

    // Records into `steps`, replacing what it held; records nothing when `steps` is null.
    explicit CalculationRecorder(CalculationTrace *steps);

    // Each step is a test here and a writer in the .cpp: an untraced run pays one branch per step
    // and makes no call, so its figures stay where the arithmetic keeps them.

    // The board's area from the typed size, and of the whole order.
    void area(std::string_view widthText, Extended width, std::string_view heightText,
        Extended height, Extended square, Extended area)
    {
        if (m_steps)
            writeArea(widthText, width, heightText, height, square, area);
    }
    void totalArea(std::string_view countText, Extended count, Extended area, Extended total)
    {
        if (m_steps)
            writeTotalArea(countText, count, area, total);
    }

    // The board price per piece. `index` is the material's price list index where it chose.
    void boardTable(const PriceTable *board, const ReadCell &index)
    {
        if (m_steps)
            writeBoardTable(board, index);
    }
    void boardBand(const ReadCell &limit, Extended totalArea)
    {
        if (m_steps && limit.table)
            writeBoardBand(limit, totalArea);
    }
    // `boardColumn` is -1 where no column applies.
    void boardRate(const ReadCell &rateCell, int boardColumn, Extended rate, bool smallExpress)
    {
        if (m_steps)
            writeBoardRate(rateCell, boardColumn, rate, smallExpress);
    }
    void noRate(NoRate why)
    {
        if (m_steps)
            writeNoRate(why);
    }
    // The run goes on, but the order has no price from here; `info` says why.
    void conflict(std::string_view info)
    {
        if (m_steps)
            writeConflict(info);
    }
    void boardArea(Extended area, Extended price)
    {
        if (m_steps)
            writeBoardArea(area, price);
    }
    void print(
        const ReadCell &rateCell, bool bothSides, Extended rate, Extended area, Extended price)
    {
        if (m_steps)
            writePrint(rateCell, bothSides, rate, area, price);
    }
    void fixedPricePerPiece(std::string_view countText, Extended count, Extended price)
    {
        if (m_steps)
            writeFixedPricePerPiece(countText, count, price);
    }
    void signDropped(Extended price)
    {
        if (m_steps)
            writeSignDropped(price);
    }
    void lacquerMinimum(std::string_view setting, Extended minimum, bool raised, Extended price)
    {
        if (m_steps)
            writeLacquerMinimum(setting, minimum, raised, price);
    }
    void handDrilling(std::string_view setting, Extended holes, Extended perHole, Extended price)
    {
        if (m_steps)
            writeHandDrilling(setting, holes, perHole, price);
    }
    void materialCoefficient(const ReadCell &cell, Extended coefficient, Extended price)
    {
        if (m_steps)
            writeMaterialCoefficient(cell, coefficient, price);
    }

    // Scoring: the lines of one panel, the panels, the order's length and the price per piece.
    void scoringPreparation(std::string_view setting, Extended perDirection, Extended preparation)
    {
        if (m_steps)
            writeScoringPreparation(setting, perDirection, preparation);
    }
    void scoringLines(long long pieces, long long lines, Extended side, Extended line,
        Extended allLines, bool alongWidth)
    {
        if (m_steps)
            writeScoringLines(pieces, lines, side, line, allLines, alongWidth);
    }
    void scoringPanelLength(long long nx, long long ny, Extended widthLines, Extended lines,
        long long allowance, Extended panelLength)
    {
        if (m_steps)
            writeScoringPanelLength(nx, ny, widthLines, lines, allowance, panelLength);
    }
    void scoringPanels(
        std::string_view countText, Extended count, long long piecesPerPanel, Extended panels)
    {
        if (m_steps)
            writeScoringPanels(countText, count, piecesPerPanel, panels);
    }
    void scoringOrderLength(Extended panelLength, Extended panels, Extended length, Extended metres,
        const ReadCell &band)
    {
        if (m_steps)
            writeScoringOrderLength(panelLength, panels, length, metres, band);
    }
    void scoringPanelPrice(Extended panelLength, Extended panelMetres, const ReadCell &rateCell,
        Extended perMetre, Extended panelPrice, long long piecesPerPanel, Extended perPiece)
    {
        if (m_steps)
            writeScoringPanelPrice(
                panelLength, panelMetres, rateCell, perMetre, panelPrice, piecesPerPanel, perPiece);
    }
    void scoringRounded(const RoundingSetting &rounding, Extended price, Extended board)
    {
        if (m_steps)
            writeScoringRounded(rounding, price, board);
    }

    // Milling: each cutter's travel over the order and per piece.
    void millingPreparation(std::string_view setting, Extended amount, Extended preparation)
    {
        if (m_steps)
            writeMillingPreparation(setting, amount, preparation);
    }
    void cutterLength(int cutter, std::string_view travelText, Extended count, Extended travel,
        Extended orderTravel, Extended orderMetres, const ReadCell &band)
    {
        if (m_steps)
            writeCutterLength(cutter, travelText, count, travel, orderTravel, orderMetres, band);
    }
    void cutterPrice(int cutter, Extended travel, Extended pieceMetres, const ReadCell &rateCell,
        Extended perMetre, Extended price)
    {
        if (m_steps)
            writeCutterPrice(cutter, travel, pieceMetres, rateCell, perMetre, price);
    }
    void millingRounded(const RoundingSetting &rounding, Extended price, Extended board)
    {
        if (m_steps)
            writeMillingRounded(rounding, price, board);
    }

    // Digitization of the drilling data alone or of the whole board.
    void digitization(bool wholeBoard, const ReadCell &band, const ReadCell &rateCell,
        Extended perPin, Extended pins, Extended before, Extended after)
    {
        if (m_steps)
            writeDigitization(wholeBoard, band, rateCell, perPin, pins, before, after);
    }

    // Films: the area of the masters and their price.
    void filmArea(std::string_view motifsText, Extended motifs, Extended area, Extended filmArea)
    {
        if (m_steps)
            writeFilmArea(motifsText, motifs, area, filmArea);
    }
    void maskFilm(Extended filmArea)
    {
        if (m_steps)
            writeMaskFilm(filmArea);
    }
    void secondSideFilm(Extended filmArea)
    {
        if (m_steps)
            writeSecondSideFilm(filmArea);
    }
    void singlePrintFilm(Extended motifs, Extended area, Extended print, Extended filmArea)
    {
        if (m_steps)
            writeSinglePrintFilm(motifs, area, print, filmArea);
    }
    void doublePrintFilm(
        Extended motifs, Extended area, Extended oneSide, Extended print, Extended filmArea)
    {
        if (m_steps)
            writeDoublePrintFilm(motifs, area, oneSide, print, filmArea);
    }
    void filmBand(const ReadCell &band, Extended filmArea)
    {
        if (m_steps)
            writeFilmBand(band, filmArea);
    }
    // `column` is the films' price column (1 to 3).
    void filmRate(
        int column, const ReadCell &rateCell, Extended perDm2, Extended filmArea, Extended film)
    {
        if (m_steps)
            writeFilmRate(column, rateCell, perDm2, filmArea, film);
    }
    void ownMasters(Extended film)
    {
        if (m_steps)
            writeOwnMasters(film);
    }

    // `line` is the surcharge's number, 1 to 3.
    void smallBoardSurcharge(
        int line, std::string_view amountText, Extended limit, Extended amount, Extended board)
    {
        if (m_steps)
            writeSmallBoardSurcharge(line, amountText, limit, amount, board);
    }

    // The production term; `termText` as the data set holds it.
    void standardTerm(std::string_view termText, Extended board)
    {
        if (m_steps)
            writeStandardTerm(termText, board);
    }
    void termSurcharge(const ReadCell &cell, std::string_view termText, Extended percent,
        bool rowAbove, Extended board)
    {
        if (m_steps)
            writeTermSurcharge(cell, termText, percent, rowAbove, board);
    }
    void filmTerm(const ReadCell &percentCell, const ReadCell &fixedCell, Extended percent,
        Extended raised, Extended fixed, Extended film, Extended digitization)
    {
        if (m_steps)
            writeFilmTerm(percentCell, fixedCell, percent, raised, fixed, film, digitization);
    }

    // The figures shown: VAT, rounding, the figure without VAT, the total, the masters.
    void noBoardArea()
    {
        if (m_steps)
            writeNoBoardArea();
    }
    void filmMinimum(std::string_view setting, Extended minimum, bool raised, Extended film)
    {
        if (m_steps)
            writeFilmMinimum(setting, minimum, raised, film);
    }
    void filmNotPaid(bool ownMaster)
    {
        if (m_steps)
            writeFilmNotPaid(ownMaster);
    }
    void vat(Figure figure, std::string_view rateSetting, std::uint8_t rate, Extended net,
        Extended withVat)
    {
        if (m_steps)
            writeVat(figure, rateSetting, rate, net, withVat);
    }
    void rounded(Figure figure, const RoundingSetting &rounding, Extended gross)
    {
        if (m_steps)
            writeRounded(figure, rounding, gross);
    }
    void withoutVat(Figure figure, std::uint8_t rate, Extended gross, Extended net)
    {
        if (m_steps)
            writeWithoutVat(figure, rate, gross, net);
    }
    void boardsTotal(
        std::string_view countText, Extended count, Extended boardGross, Extended total)
    {
        if (m_steps)
            writeBoardsTotal(countText, count, boardGross, total);
    }
    void totalPlus(Figure figure, Extended gross, Extended total)
    {
        if (m_steps)
            writeTotalPlus(figure, gross, total);
    }
    void masters(const ReadCell &cell, Extended area, Extended count, std::string_view shown)
    {
        if (m_steps)
            writeMasters(cell, area, count, shown);
    }

    // The run ends without a price: `info` is the status text, `mark` what the price label shows.
    void fail(std::string_view info, OrderResult::NoPriceReason reason, std::string_view mark)
    {
        if (m_steps)
            writeFail(info, reason, mark);
    }

private:
    static constexpr int ChainCount = 23;

    CalculationStep &step(std::string_view field, int chain, TraceOp op, Extended value,
        Extended a = 0, Extended b = 0);

    void writeArea(std::string_view widthText, Extended width, std::string_view heightText,
        Extended height, Extended square, Extended area);
    void writeTotalArea(std::string_view countText, Extended count, Extended area, Extended total);
    void writeBoardTable(const PriceTable *board, const ReadCell &index);
    void writeBoardBand(const ReadCell &limit, Extended totalArea);
    void writeBoardRate(
        const ReadCell &rateCell, int boardColumn, Extended rate, bool smallExpress);
    void writeNoRate(NoRate why);
    void writeConflict(std::string_view info);
    void writeBoardArea(Extended area, Extended price);
    void writePrint(
        const ReadCell &rateCell, bool bothSides, Extended rate, Extended area, Extended price);
    void writeFixedPricePerPiece(std::string_view countText, Extended count, Extended price);
    void writeSignDropped(Extended price);
    void writeLacquerMinimum(
        std::string_view setting, Extended minimum, bool raised, Extended price);
    void writeHandDrilling(
        std::string_view setting, Extended holes, Extended perHole, Extended price);
    void writeMaterialCoefficient(const ReadCell &cell, Extended coefficient, Extended price);
    void writeScoringPreparation(
        std::string_view setting, Extended perDirection, Extended preparation);
    void writeScoringLines(long long pieces, long long lines, Extended side, Extended line,
        Extended allLines, bool alongWidth);
    void writeScoringPanelLength(long long nx, long long ny, Extended widthLines, Extended lines,
        long long allowance, Extended panelLength);
    void writeScoringPanels(
        std::string_view countText, Extended count, long long piecesPerPanel, Extended panels);
    void writeScoringOrderLength(Extended panelLength, Extended panels, Extended length,
        Extended metres, const ReadCell &band);
    void writeScoringPanelPrice(Extended panelLength, Extended panelMetres,
        const ReadCell &rateCell, Extended perMetre, Extended panelPrice, long long piecesPerPanel,
        Extended perPiece);
    void writeScoringRounded(const RoundingSetting &rounding, Extended price, Extended board);
    void writeMillingPreparation(std::string_view setting, Extended amount, Extended preparation);
    void writeCutterLength(int cutter, std::string_view travelText, Extended count, Extended travel,
        Extended orderTravel, Extended orderMetres, const ReadCell &band);
    void writeCutterPrice(int cutter, Extended travel, Extended pieceMetres,
        const ReadCell &rateCell, Extended perMetre, Extended price);
    void writeMillingRounded(const RoundingSetting &rounding, Extended price, Extended board);
    void writeDigitization(bool wholeBoard, const ReadCell &band, const ReadCell &rateCell,
        Extended perPin, Extended pins, Extended before, Extended after);
    void writeFilmArea(
        std::string_view motifsText, Extended motifs, Extended area, Extended filmArea);
    void writeMaskFilm(Extended filmArea);
    void writeSecondSideFilm(Extended filmArea);
    void writeSinglePrintFilm(Extended motifs, Extended area, Extended print, Extended filmArea);
    void writeDoublePrintFilm(
        Extended motifs, Extended area, Extended oneSide, Extended print, Extended filmArea);
    void writeFilmBand(const ReadCell &band, Extended filmArea);
    void writeFilmRate(
        int column, const ReadCell &rateCell, Extended perDm2, Extended filmArea, Extended film);
    void writeOwnMasters(Extended film);
    void writeSmallBoardSurcharge(
        int line, std::string_view amountText, Extended limit, Extended amount, Extended board);
    void writeStandardTerm(std::string_view termText, Extended board);
    void writeTermSurcharge(const ReadCell &cell, std::string_view termText, Extended percent,
        bool rowAbove, Extended board);
    void writeFilmTerm(const ReadCell &percentCell, const ReadCell &fixedCell, Extended percent,
        Extended raised, Extended fixed, Extended film, Extended digitization);
    void writeNoBoardArea();
    void writeFilmMinimum(std::string_view setting, Extended minimum, bool raised, Extended film);
    void writeFilmNotPaid(bool ownMaster);
    void writeVat(Figure figure, std::string_view rateSetting, std::uint8_t rate, Extended net,
        Extended withVat);
    void writeRounded(Figure figure, const RoundingSetting &rounding, Extended gross);
    void writeWithoutVat(Figure figure, std::uint8_t rate, Extended gross, Extended net);
    void writeBoardsTotal(
        std::string_view countText, Extended count, Extended boardGross, Extended total);
    void writeTotalPlus(Figure figure, Extended gross, Extended total);
    void writeMasters(const ReadCell &cell, Extended area, Extended count, std::string_view shown);
    void writeFail(std::string_view info, OrderResult::NoPriceReason reason, std::string_view mark);

    CalculationTrace *m_steps;
    // The last step of each chain, for a later step that takes its value.
    std::array<int, ChainCount> m_last{};
};
