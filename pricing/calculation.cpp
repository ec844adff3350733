#include "pricing/calculation.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "data/price_list_names.h"
#include "pricing/calculation_trace.h"
#include "pricing/no_price_reason.h"
#include "pricing/wording.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace {

using Editace::Extended;
using Editace::Int128;
using Editace::TextToNumber;
using Editace::UInt128;

constexpr std::string_view ErrorMark = "Chyba! ";
constexpr Extended TwoTo64 = Editace::FromBits(0x403F, 0x8000000000000000);
constexpr std::string_view AreaUnit = " dm2";

// Matrix rows are numbered like the table rows; the row past the last lies outside every table and
// stays 0, which ends the price row scan. The columns are the board columns.
constexpr int MatrixRows = PriceTable::PastLastRow + 1;
using BoardRates = std::array<Extended, BoardColumn::Count>;
using BoardMatrix = std::array<BoardRates, MatrixRows>;

// Cell read with a row computed from a list position, which may lie anywhere.
const std::string &cellAt(const PriceTable &table, int column, long long row)
{
    static const std::string empty;
    if (row < 0 || row >= PriceTable::RowCount)
        return empty;
    return table.cell(column, static_cast<int>(row));
}

Extended numberAt(const PriceTable &table, int column, long long row)
{
    return TextToNumber(cellAt(table, column, row));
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

std::string wholeNumberText(Int128 value)
{
    const bool negative = value < 0;
    UInt128 magnitude =
        negative ? static_cast<UInt128>(-(value + 1)) + 1 : static_cast<UInt128>(value);
    char digits[48];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (negative)
        text.push_back('-');
    while (length > 0)
        text.push_back(digits[--length]);
    return text;
}

// The VAT rates are whole percents of 0 to 255; a setting beyond that range is brought to the
// nearer end rather than wrapped round.
std::uint8_t vatRate(const std::string &setting)
{
    const Extended rate = Editace::Round(TextToNumber(setting));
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

// ---- The steps, written only when a trace is asked for ----

// The running figures a trace replays one by one.
enum Chain {
    AreaChain,
    TotalAreaChain,
    BoardChain,
    PreparationChain,
    DigitizationChain,
    FilmChain,
    FilmAreaChain,
    FilmPrintChain,
    ScoringWidthChain,
    ScoringLengthChain,
    ScoringPanelsChain,
    ScoringTotalChain,
    ScoringPriceChain,
    MillingLengthChain,
    MillingPieceChain,
    MillingChain,
    BoardNetChain,
    PreparationNetChain,
    DigitizationNetChain,
    FilmNetChain,
    TotalChain,
    MastersChain,
    FailChain,
};

// Numbers in the step texts, in the Czech form every face writes.
std::string czech(Extended x, std::uint8_t decimals = 2)
{
    return CzechNumber(x, decimals);
}

std::string czechWhole(long long x)
{
    return CzechNumber(wholeNumberText(x));
}

// Where the editor shows a table, as it names it for a screen reader.
std::string editorPlace(const PriceTable &table)
{
    return TablePlaceText(table.name(), ", ");
}

std::string roundingText(const RoundingSetting &rounding)
{
    const int index = rounding.index();
    return index >= 0 ? std::string(RoundingLabels[static_cast<std::size_t>(index)])
                      : std::string("nic nevybráno");
}

std::string_view roundingWords(int index)
{
    static constexpr std::array<std::string_view, RoundingSetting::ModeCount> words = {
        "haléře", "desetníky", "padesátníky", "koruny", "desetikoruny"};
    return index >= 0 && index < RoundingSetting::ModeCount ? words[static_cast<std::size_t>(index)]
                                                            : std::string_view("haléře");
}

class Tracer
{
public:
    explicit Tracer(CalculationTrace &steps) : m_steps(steps) { }

    CalculationStep &step(std::string_view field, Chain chain, TraceOp op, Extended value,
        Extended a = 0, Extended b = 0)
    {
        CalculationStep &s = m_steps.emplace_back();
        s.field = field;
        s.op = op;
        s.chain = chain;
        s.a = a;
        s.b = b;
        s.value = value;
        s.after = afterText(field, value);
        m_last[chain] = static_cast<int>(m_steps.size()) - 1;
        return s;
    }

    // The index of the last step of `chain`, for a later step that takes its value.
    int last(Chain chain) const { return m_last[chain]; }

    static void cell(CalculationStep &s, const PriceTable &table, int column, long long row)
    {
        s.table = editorPlace(table);
        s.column = ColumnWords(table, column);
        if (row >= 0 && row < PriceTable::RowCount) {
            s.row = RowWords(table, static_cast<int>(row));
            s.read = Cp1250ToUtf8(table.cell(column, static_cast<int>(row)));
        } else {
            s.row = "řádek " + std::to_string(row) + " (mimo tabulku)";
        }
    }

    static void setting(CalculationStep &s, std::string_view name, const std::string &text)
    {
        s.table = SettingsTab;
        s.row = SettingCaption(name);
        s.read = Cp1250ToUtf8(text);
    }

    static void rounding(CalculationStep &s, std::string_view name, const RoundingSetting &r)
    {
        s.table = SettingsTab;
        s.row = SettingCaption(name);
        s.read = roundingText(r);
    }

private:
    static std::string afterText(std::string_view field, Extended value)
    {
        if (field == "Plocha" || field == "PlochaCelkem")
            return areaText(value);
        return Editace::NumberToText(2, value);
    }

    CalculationTrace &m_steps;
    std::array<int, FailChain + 1> m_last{};
};

// The figure with VAT, rounded, and the figure without VAT derived back from the rounded one.
struct Shown
{
    Extended gross;
    std::string grossText;
    std::string netText;
};

class CalculationRun
{
public:
    CalculationRun(
        const OrderInputs &inputs, const PriceDataSet &prices, CalculationTrace *trace = nullptr)
        : m_in(inputs), m_prices(prices)
    {
        if (trace) {
            trace->clear();
            // Room for the longest run (every option, 75 steps), so no step is moved.
            trace->reserve(96);
            m_tracer.emplace(*trace);
        }
    }

    OrderResult run();

private:
    void areasAndMatrix();
    bool boardUnitPrice();
    bool scoring();
    void milling();
    void digitization();
    void filmPrice();
    void smallAreaSurcharges();
    bool productionTerm();
    void result();
    void checkOrderOptions(OrderResult::NoPriceReason reason);

    // How one figure and its twin without VAT are named, in the answer and in the settings.
    struct FigureNames
    {
        std::string_view field;
        Chain chain;
        std::string_view netField;
        Chain netChain;
        std::string_view vatSetting; // the settings' names in the data set
        std::string_view roundingSetting;
    };
    Shown show(Extended net, const std::string &rateSetting, const RoundingSetting &rounding,
        const FigureNames &names);

    void traceBoardCell(CalculationStep &s, int boardColumn, int row) const;
    void tracePrint(int boardColumn, int row, std::string_view sides, Extended price);

    bool expressTerm() const { return m_in.Termin.index != m_in.Termin.count - 1; }
    bool digitizationOrdered() const { return m_in.DigitalizaceVrtacky || m_in.DigitalizaceVse; }
    bool ownMaster() const { return (m_in.NaFilmu || m_in.NaPauzaku) && !digitizationOrdered(); }
    const PriceTable *materialTable() const;
    const PriceTable &termTable() const;
    Extended pocet() const { return TextToNumber(m_in.Pocet); }

    const OrderInputs &m_in;
    const PriceDataSet &m_prices;
    OrderResult m_result;
    std::optional<Tracer> m_tracer;

    BoardMatrix m_matrix{};
    const PriceTable *m_boardTable = nullptr;
    Extended m_areaPerPiece = 0;
    Extended m_totalArea = 0;
    Extended m_board = 0;
    Extended m_preparation = 0;
    Extended m_digitization = 0;
    Extended m_film = 0;
};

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

const PriceTable &CalculationRun::termTable() const
{
    if (m_in.Jednostranna)
        return m_prices.ExJ;
    if (m_in.Oboustranna)
        return m_prices.ExO;
    return m_prices.ExP;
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
    if (!boardUnitPrice())
        return m_result;
    if (!scoring())
        return m_result;
    milling();
    digitization();
    filmPrice();
    smallAreaSurcharges();
    if (!productionTerm())
        return m_result;
    result();
    return m_result;
}

void CalculationRun::areasAndMatrix()
{
    const Extended width = Editace::RoundToPadesatniky(TextToNumber(m_in.X));
    const Extended height = Editace::RoundToPadesatniky(TextToNumber(m_in.Y));
    const Extended square = width * height;
    m_areaPerPiece = square / 100;
    m_totalArea = pocet() * m_areaPerPiece;

    m_result.Plocha = areaText(m_areaPerPiece);
    m_result.PlochaCelkem = areaText(m_totalArea);

    if (m_tracer) {
        Tracer &t = *m_tracer;
        CalculationStep &w = t.step("Plocha", AreaChain, TraceOp::Set, width, width);
        w.text = "šířka zaokrouhlená na půl centimetru: " + czech(width) + " cm";
        w.read = m_in.X;
        w.after = Editace::NumberToText(2, width);
        CalculationStep &h = t.step("Plocha", AreaChain, TraceOp::Multiply, square, height);
        h.text = "× výška zaokrouhlená na půl centimetru " + czech(height)
            + " cm = " + czech(square) + " cm2";
        h.read = m_in.Y;
        h.after = Editace::NumberToText(2, square);
        t.step("Plocha", AreaChain, TraceOp::Divide, m_areaPerPiece, 100).text =
            "plocha desky " + czech(square) + " cm2 / 100 = " + czech(m_areaPerPiece) + " dm2";
        CalculationStep &total = t.step(
            "PlochaCelkem", TotalAreaChain, TraceOp::Product, m_totalArea, pocet(), m_areaPerPiece);
        total.source = t.last(AreaChain);
        total.text = "plocha " + czech(m_areaPerPiece) + " dm2 × " + czech(pocet(), 0)
            + " ks = " + czech(m_totalArea) + " dm2";
        total.read = m_in.Pocet;
    }

    const long long materialRow = static_cast<long long>(m_in.Material.index) + 1;
    const PriceTable *source = nullptr;
    if (m_in.Jednostranna) {
        const bool foil = numberAt(m_prices.MaterialyJ, MaterialColumn::PriceListIndex, materialRow)
            == PriceListIndex::FolioveJednostranne;
        source = foil ? &m_prices.CenikFolioveJednostranne : &m_prices.CenikJednostranne;
    } else if (m_in.Oboustranna) {
        const bool foil = numberAt(m_prices.MaterialyO, MaterialColumn::PriceListIndex, materialRow)
            == PriceListIndex::FolioveOboustranne;
        source = foil ? &m_prices.CenikFolioveOboustranne : &m_prices.CenikOboustranne;
    }
    m_boardTable = source ? source : (m_in.Prokovena ? &m_prices.CenikProkovene : nullptr);
    if (m_tracer) {
        const PriceTable *materials = materialTable();
        CalculationStep &s = m_tracer->step("Cena", BoardChain, TraceOp::Check, 0);
        if (!m_boardTable) {
            s.text = "není zvolen typ desky: žádný ceník desek";
        } else {
            s.text = "ceník desek: " + editorPlace(*m_boardTable);
            if (materials && !m_in.Prokovena) {
                Tracer::cell(s, *materials, MaterialColumn::PriceListIndex, materialRow);
                s.text += " (index ceníku materiálu "
                    + (s.read.empty() ? std::string("prázdný") : s.read) + ")";
            }
        }
    }
    if (source) {
        for (int row = 1; row < MatrixRows; ++row) {
            for (int column = 0; column < BoardColumn::Count; ++column)
                m_matrix[row][column] = TextToNumber(source->cell(column, row));
        }
    } else if (m_in.Prokovena) {
        for (int row = 1; row < MatrixRows; ++row) {
            for (int column = 0; column < PlatedThroughColumnCount; ++column)
                m_matrix[row][PlatedThroughBoardColumns[column]] =
                    TextToNumber(m_prices.CenikProkovene.cell(column, row));
        }
    }
}

bool CalculationRun::boardUnitPrice()
{
    // Unlike FindBandRow this scan stops at the first row that does not qualify.
    int priceRow = 1;
    for (int row = 2; row < MatrixRows; ++row) {
        const Extended limit = m_matrix[row][BoardColumn::AreaLimit];
        if (m_totalArea < limit || limit == 0)
            break;
        priceRow = row;
    }
    // The rates of the area band the whole order falls in.
    const BoardRates &bandRates = m_matrix[priceRow];
    if (m_tracer && m_boardTable) {
        CalculationStep &s = m_tracer->step("Cena", BoardChain, TraceOp::Check, 0);
        Tracer::cell(s, *m_boardTable, LimitColumn, priceRow);
        s.text = "pásmo od " + (s.read.empty() ? std::string("0") : s.read)
            + " dm2 podle celkové plochy " + czech(m_totalArea) + " dm2";
    }

    const bool machineDrilled = m_in.StrojneVrtana;
    Extended rate = 0;
    int rateColumn = -1;
    bool fixedForSmallExpress = false;
    if (m_in.Lakovani && m_in.BezMasky && m_in.BezPotisku && !machineDrilled) {
        const Extended cell = bandRates[BoardColumn::Lacquered];
        rateColumn = BoardColumn::Lacquered;
        // An express order of 1 dm2 or less pays for a whole dm2: the cell becomes a fixed price.
        if (expressTerm() && cell > 0 && m_totalArea <= 1) {
            rate = -cell;
            fixedForSmallExpress = true;
        } else {
            rate = cell;
        }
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
    if (rateColumn > BoardColumn::Lacquered)
        rate = bandRates[rateColumn];
    if (m_tracer) {
        CalculationStep &s = m_tracer->step("Cena", BoardChain, TraceOp::Set, rate, rate);
        if (rateColumn < 0) {
            s.text = "žádná sazba pro tuto povrchovou úpravu, masku a vrtání";
        } else {
            traceBoardCell(s, rateColumn, priceRow);
            s.text = "sazba za dm2 (" + std::string(BoardColumnWords(rateColumn))
                + "): " + czech(rate) + " Kč";
            if (fixedForSmallExpress)
                s.text = "expresní zakázka do 1 dm2 platí celý dm2: sazba " + czech(-rate)
                    + " Kč je pevná cena celé zakázky";
            else if (rate < 0)
                s.text += ", záporná sazba je pevná cena celé zakázky";
        }
    }

    const auto traceNoRate = [&](std::string_view why) {
        if (m_tracer)
            m_tracer->step("Cena", BoardChain, TraceOp::Set, 0, 0).text = why;
    };
    if (m_in.Drazkovani && !machineDrilled) {
        rate = 0;
        traceNoRate("drážkování bez strojního vrtání: sazba 0");
    }
    if (m_in.Frezovani && !machineDrilled) {
        rate = 0;
        traceNoRate("frézování bez strojního vrtání: sazba 0");
    }
    if (machineDrilled && (m_in.NaPapire || m_in.NaPauzaku) && !digitizationOrdered()) {
        rate = 0;
        traceNoRate("strojní vrtání z papírové nebo pauzovací předlohy bez digitalizace: sazba 0");
    }

    if (rate == 0) {
        checkOrderOptions(OrderResult::NoPriceReason::NoBoardRate);
        return false;
    }

    // These conflicts do not end the run: the board then costs nothing per dm2, and what the run
    // gives is no price of the order.
    const auto expressConflict = [&](OrderResult::NoPriceReason reason) {
        m_result.noPriceReason = reason;
        m_result.Info = FindNoPriceReasonText(reason)->czech;
        rate = 0;
        if (m_tracer)
            m_tracer->step("Cena", BoardChain, TraceOp::Conflict, 0, 0).text = m_result.Info;
    };
    if (m_in.Drazkovani && expressTerm())
        expressConflict(OrderResult::NoPriceReason::ScoringAtExpressTerm);
    if (m_in.Frezovani && expressTerm())
        expressConflict(OrderResult::NoPriceReason::MillingAtExpressTerm);

    Extended price;
    if (rate >= 0)
        price = rate * m_areaPerPiece;
    else
        price = rate;
    if (m_tracer && rate >= 0) {
        CalculationStep &s =
            m_tracer->step("Cena", BoardChain, TraceOp::Multiply, price, m_areaPerPiece);
        s.source = m_tracer->last(AreaChain);
        s.text = "× plocha desky " + czech(m_areaPerPiece) + " dm2 = " + czech(price) + " Kč";
    }
    // Print surcharges join before the sign test, so they shift a fixed price of the whole order.
    if (m_in.JednostranyPotisk) {
        const Extended surcharge = bandRates[BoardColumn::SingleSidedPrint] * m_areaPerPiece;
        price = price + surcharge;
        tracePrint(BoardColumn::SingleSidedPrint, priceRow, "jednostranný", price);
    }
    if (m_in.OboustrannyPotisk) {
        const Extended surcharge = bandRates[BoardColumn::DoubleSidedPrint] * m_areaPerPiece;
        price = price + surcharge;
        tracePrint(BoardColumn::DoubleSidedPrint, priceRow, "oboustranný", price);
    }
    const Extended count = pocet();
    if (price < 0 && count != 0) {
        price = price / count;
        if (m_tracer) {
            CalculationStep &s = m_tracer->step("Cena", BoardChain, TraceOp::Divide, price, count);
            s.text = "pevná cena zakázky / " + czech(count, 0) + " ks = " + czech(price) + " Kč";
            s.read = m_in.Pocet;
        }
    }
    const bool negative = price < 0 || Editace::SignBit(price);
    price = Editace::Abs(price);
    if (m_tracer && negative)
        m_tracer->step("Cena", BoardChain, TraceOp::Abs, price).text =
            "bez znaménka: " + czech(price) + " Kč";
    if (m_in.Lakovani) {
        const Extended minimum = TextToNumber(m_prices.MinCenaLak);
        const bool raised = price < minimum && price != 0;
        if (raised)
            price = minimum;
        if (m_tracer) {
            CalculationStep &s = m_tracer->step("Cena", BoardChain,
                raised ? TraceOp::Set : TraceOp::Check, price, raised ? minimum : Extended(0));
            Tracer::setting(s, "MinCenaLak", m_prices.MinCenaLak);
            s.text = "minimální cena lakované DPS " + czech(minimum) + " Kč"
                + (raised ? std::string(": cena zvýšena na minimum")
                          : std::string(": neuplatní se"));
        }
    }
    if (m_in.RucneVrtana) {
        const Extended holes = TextToNumber(m_in.RucneVrtanaOtvoru);
        const Extended perHole = TextToNumber(m_prices.CenaRucnihoVrtani);
        const Extended drilling = holes * perHole;
        price = price + drilling;
        if (m_tracer) {
            CalculationStep &s =
                m_tracer->step("Cena", BoardChain, TraceOp::AddProduct, price, holes, perHole);
            Tracer::setting(s, "CenaRucnihoVrtani", m_prices.CenaRucnihoVrtani);
            s.text = "+ ruční vrtání: počet otvorů " + czech(holes, 0) + " × " + czech(perHole)
                + " Kč = " + czech(price) + " Kč";
        }
    }
    const PriceTable *materials = materialTable();
    const long long materialRow = static_cast<long long>(m_in.Material.index) + 1;
    const Extended coefficient =
        materials ? numberAt(*materials, MaterialColumn::Coefficient, materialRow) : 0;
    price = price * coefficient;
    if (m_tracer) {
        CalculationStep &s =
            m_tracer->step("Cena", BoardChain, TraceOp::Multiply, price, coefficient);
        if (materials)
            Tracer::cell(s, *materials, MaterialColumn::Coefficient, materialRow);
        s.text = "× koeficient materiálu " + czech(coefficient, 5) + " = " + czech(price) + " Kč";
    }

    m_board = price;
    return true;
}

void CalculationRun::traceBoardCell(CalculationStep &s, int boardColumn, int row) const
{
    if (!m_boardTable)
        return;
    int column = boardColumn;
    if (m_boardTable->columnCount() == PlatedThroughColumnCount) {
        for (int c = 0; c < PlatedThroughColumnCount; ++c) {
            if (PlatedThroughBoardColumns[static_cast<std::size_t>(c)] == boardColumn)
                column = c;
        }
    }
    Tracer::cell(s, *m_boardTable, column, row);
}

void CalculationRun::tracePrint(int boardColumn, int row, std::string_view sides, Extended price)
{
    if (!m_tracer)
        return;
    const Extended rate = m_matrix[row][boardColumn];
    CalculationStep &s =
        m_tracer->step("Cena", BoardChain, TraceOp::AddProduct, price, rate, m_areaPerPiece);
    traceBoardCell(s, boardColumn, row);
    s.text = "+ příplatek za potisk " + std::string(sides) + " " + czech(rate) + " Kč/dm2 × "
        + czech(m_areaPerPiece) + " dm2 = " + czech(price) + " Kč";
}

bool CalculationRun::scoring()
{
    if (!m_in.Drazkovani)
        return true;

    m_preparation = TextToNumber(m_prices.TechPripDraz) * 2;
    if (m_tracer) {
        const Extended perDirection = TextToNumber(m_prices.TechPripDraz);
        CalculationStep &s = m_tracer->step(
            "CenaPriprava", PreparationChain, TraceOp::Product, m_preparation, perDirection, 2);
        Tracer::setting(s, "TechPripDraz", m_prices.TechPripDraz);
        s.text = "technologická příprava drážkování " + czech(perDirection)
            + " Kč × 2 směry = " + czech(m_preparation) + " Kč";
    }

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
    const Extended heightLineLength = Extended(ny) * height;
    const Extended linesLength = Extended(nx + 1) * heightLineLength + widthLinesLength;
    const Extended panelLength = Extended(lineAllowance) + linesLength; // cm

    const Extended panels = pocet() / Extended(piecesPerPanel);
    if (m_tracer) {
        Tracer &t = *m_tracer;
        const std::string layout = czechWhole(nx) + " × " + czechWhole(ny);
        t.step("Cena", ScoringWidthChain, TraceOp::Product, widthLineLength, Extended(nx), width)
            .text = "drážka podél šířky přes " + czechWhole(nx) + " ks × " + czech(width)
            + " cm = " + czech(widthLineLength) + " cm";
        t.step("Cena", ScoringWidthChain, TraceOp::Multiply, widthLinesLength, Extended(ny + 1))
            .text = "× počet drážek podél šířky " + czechWhole(ny + 1) + " = "
            + czech(widthLinesLength) + " cm";
        t.step("Cena", ScoringLengthChain, TraceOp::Product, heightLineLength, Extended(ny), height)
            .text = "drážka podél výšky přes " + czechWhole(ny) + " ks × " + czech(height)
            + " cm = " + czech(heightLineLength) + " cm";
        const Extended heightLines = Extended(nx + 1) * heightLineLength;
        t.step("Cena", ScoringLengthChain, TraceOp::Multiply, heightLines, Extended(nx + 1)).text =
            "× počet drážek podél výšky " + czechWhole(nx + 1) + " = " + czech(heightLines) + " cm";
        CalculationStep &lines =
            t.step("Cena", ScoringLengthChain, TraceOp::Add, linesLength, widthLinesLength);
        lines.source = t.last(ScoringWidthChain);
        lines.text = "+ drážky podél šířky = " + czech(linesLength) + " cm";
        t.step("Cena", ScoringLengthChain, TraceOp::Add, panelLength, Extended(lineAllowance))
            .text = "+ přídavek 2 cm na každou drážku (" + czechWhole(lineAllowance)
            + " cm) = drážky přířezu " + layout + " ks " + czech(panelLength) + " cm";
        CalculationStep &p = t.step("Cena", ScoringPanelsChain, TraceOp::Quotient, panels, pocet(),
            Extended(piecesPerPanel));
        p.text = czech(pocet(), 0) + " ks / " + czechWhole(piecesPerPanel)
            + " ks na přířez = " + czech(panels, 4) + " přířezů";
        p.read = m_in.Pocet;
    }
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
        m_result.Info = std::move(message);
        checkOrderOptions(OrderResult::NoPriceReason::ScoringLayout);
        return false;
    }

    const Extended lengthTimesPanels = panelLength * panels;
    const Extended totalLength = lengthTimesPanels / 100; // m
    const int row = FindBandRow(m_prices.CenikDrazkovani, totalLength);
    // The band follows the whole order, but each piece carries the scoring of its own panel only.
    const Extended panelMetres = panelLength / 100;
    const Extended perMetre = TextToNumber(m_prices.CenikDrazkovani.cell(1, row));
    const Extended panelPrice = perMetre * panelMetres;
    Extended price = panelPrice / Extended(piecesPerPanel);
    const Extended unrounded = price;
    price = Editace::RoundBy(m_prices.ZaokrDrazka.index(), price);
    m_board = m_board + price;
    if (m_tracer) {
        Tracer &t = *m_tracer;
        const int lengthStep = t.last(ScoringLengthChain);
        CalculationStep &total = t.step(
            "Cena", ScoringTotalChain, TraceOp::Product, lengthTimesPanels, panelLength, panels);
        total.source = lengthStep;
        total.text = "drážky zakázky: " + czech(panelLength) + " cm × " + czech(panels, 0)
            + " přířezů = " + czech(lengthTimesPanels) + " cm";
        t.step("Cena", ScoringTotalChain, TraceOp::Divide, totalLength, 100).text =
            "/ 100 = " + czech(totalLength) + " m";
        CalculationStep &band = t.step("Cena", ScoringTotalChain, TraceOp::Check, totalLength);
        Tracer::cell(band, m_prices.CenikDrazkovani, LimitColumn, row);
        band.text = "pásmo drážkování od " + band.read + " m";
        CalculationStep &metres =
            t.step("Cena", ScoringPriceChain, TraceOp::Quotient, panelMetres, panelLength, 100);
        metres.source = lengthStep;
        metres.text = "drážky přířezu " + czech(panelLength) + " cm = " + czech(panelMetres) + " m";
        CalculationStep &rate =
            t.step("Cena", ScoringPriceChain, TraceOp::Multiply, panelPrice, perMetre);
        Tracer::cell(rate, m_prices.CenikDrazkovani, 1, row);
        rate.text = "× cena drážkování " + czech(perMetre) + " Kč/m = " + czech(panelPrice) + " Kč";
        t.step("Cena", ScoringPriceChain, TraceOp::Divide, unrounded, Extended(piecesPerPanel))
            .text = "/ " + czechWhole(piecesPerPanel) + " ks přířezu = " + czech(unrounded, 4)
            + " Kč za kus";
        CalculationStep &round = t.step("Cena", ScoringPriceChain, TraceOp::Round, price,
            Extended(m_prices.ZaokrDrazka.index()));
        Tracer::rounding(round, "ZaokrDrazka", m_prices.ZaokrDrazka);
        round.text = "zaokrouhleno na " + std::string(roundingWords(m_prices.ZaokrDrazka.index()))
            + ": " + czech(price) + " Kč";
        CalculationStep &add = t.step("Cena", BoardChain, TraceOp::Add, m_board, price);
        add.source = t.last(ScoringPriceChain);
        add.text = "+ drážkování " + czech(price) + " Kč = " + czech(m_board) + " Kč";
    }
    return true;
}

void CalculationRun::milling()
{
    if (!m_in.Frezovani)
        return;

    m_preparation = m_preparation + TextToNumber(m_prices.TechPripFrez);
    if (m_tracer) {
        const Extended amount = TextToNumber(m_prices.TechPripFrez);
        CalculationStep &s =
            m_tracer->step("CenaPriprava", PreparationChain, TraceOp::Add, m_preparation, amount);
        Tracer::setting(s, "TechPripFrez", m_prices.TechPripFrez);
        s.text = "+ technologická příprava frézování " + czech(amount)
            + " Kč = " + czech(m_preparation) + " Kč";
    }

    const std::array<const std::string *, 3> travels = {&m_in.FR1, &m_in.FR2, &m_in.FR3};
    const Extended count = pocet();
    Extended price = 0;
    for (int cutter = 1; cutter <= 3; ++cutter) {
        const Extended travel = TextToNumber(*travels[cutter - 1]); // cm per piece
        const Extended orderTravel = count * travel;
        const Extended orderMetres = orderTravel / 100;
        const int row = FindBandRow(m_prices.CenikFrezovani, orderMetres);
        const Extended pieceMetres = travel / 100;
        const Extended perMetre = TextToNumber(m_prices.CenikFrezovani.cell(cutter, row));
        const Extended cutterPrice = pieceMetres * perMetre;
        price = price + cutterPrice;
        if (m_tracer) {
            Tracer &t = *m_tracer;
            const std::string name = "fréza " + std::to_string(cutter) + " mm";
            CalculationStep &length =
                t.step("Cena", MillingLengthChain, TraceOp::Product, orderTravel, count, travel);
            length.read = *travels[cutter - 1];
            length.text = name + ": " + czech(count, 0) + " ks × " + czech(travel)
                + " cm = " + czech(orderTravel) + " cm";
            t.step("Cena", MillingLengthChain, TraceOp::Divide, orderMetres, 100).text =
                "/ 100 = " + czech(orderMetres) + " m";
            CalculationStep &band = t.step("Cena", MillingLengthChain, TraceOp::Check, orderMetres);
            Tracer::cell(band, m_prices.CenikFrezovani, LimitColumn, row);
            band.text = name + ": pásmo od " + band.read + " m";
            t.step("Cena", MillingPieceChain, TraceOp::Quotient, pieceMetres, travel, 100).text =
                name + " na kus: " + czech(travel) + " cm = " + czech(pieceMetres) + " m";
            CalculationStep &add =
                t.step("Cena", MillingChain, TraceOp::AddProduct, price, pieceMetres, perMetre);
            add.source = t.last(MillingPieceChain);
            Tracer::cell(add, m_prices.CenikFrezovani, cutter, row);
            add.text = "+ " + name + " " + czech(pieceMetres) + " m × " + czech(perMetre)
                + " Kč/m = " + czech(price) + " Kč";
        }
    }
    price = Editace::RoundBy(m_prices.ZaokrFreza.index(), price);
    m_board = m_board + price;
    if (m_tracer) {
        Tracer &t = *m_tracer;
        CalculationStep &round = t.step(
            "Cena", MillingChain, TraceOp::Round, price, Extended(m_prices.ZaokrFreza.index()));
        Tracer::rounding(round, "ZaokrFreza", m_prices.ZaokrFreza);
        round.text = "frézování zaokrouhleno na "
            + std::string(roundingWords(m_prices.ZaokrFreza.index())) + ": " + czech(price) + " Kč";
        CalculationStep &add = t.step("Cena", BoardChain, TraceOp::Add, m_board, price);
        add.source = t.last(MillingChain);
        add.text = "+ frézování " + czech(price) + " Kč = " + czech(m_board) + " Kč";
    }
}

void CalculationRun::digitization()
{
    const Extended pins = TextToNumber(m_in.DigitalizacePocet);
    const auto trace = [&](const PriceTable &table, int row, std::string_view kind, TraceOp op,
                           Extended perPin, Extended before) {
        if (!m_tracer)
            return;
        CalculationStep &band =
            m_tracer->step("CenaDigit", DigitizationChain, TraceOp::Check, before);
        Tracer::cell(band, table, LimitColumn, row);
        band.text = std::string(kind) + ": pásmo od " + band.read + " otvorů";
        CalculationStep &s =
            m_tracer->step("CenaDigit", DigitizationChain, op, m_digitization, perPin, pins);
        Tracer::cell(s, table, 1, row);
        s.text = std::string(op == TraceOp::AddProduct ? "+ " : "") + std::string(kind) + " "
            + czech(perPin) + " Kč × počet otvorů " + czech(pins, 0) + " = " + czech(m_digitization)
            + " Kč";
    };
    if (m_in.DigitalizaceVrtacky) {
        const PriceTable &table = m_prices.CenikDigitalizaceVrtacky;
        const int row = FindBandRow(table, pins);
        const Extended perPin = TextToNumber(table.cell(1, row));
        const Extended before = m_digitization;
        m_digitization = perPin * pins;
        trace(table, row, "digitalizace vrtacích dat", TraceOp::Product, perPin, before);
    }
    if (m_in.DigitalizaceVse) {
        const PriceTable &table = m_prices.CenikDigitalizace;
        const int row = FindBandRow(table, pins);
        const Extended perPin = TextToNumber(table.cell(1, row));
        const Extended amount = perPin * pins;
        const Extended before = m_digitization;
        m_digitization = m_digitization + amount;
        trace(table, row, "digitalizace celé desky", TraceOp::AddProduct, perPin, before);
    }
}

void CalculationRun::filmPrice()
{
    const Extended motifs = TextToNumber(m_in.PocetMotivu);
    Extended filmArea = motifs * m_areaPerPiece;
    if (m_tracer) {
        CalculationStep &s = m_tracer->step(
            "CenaFilm", FilmAreaChain, TraceOp::Product, filmArea, motifs, m_areaPerPiece);
        s.source = m_tracer->last(AreaChain);
        s.read = m_in.PocetMotivu;
        s.text = "plocha filmů: počet motivů " + czech(motifs, 0) + " × " + czech(m_areaPerPiece)
            + " dm2 = " + czech(filmArea) + " dm2";
    }
    if (m_in.Smaskou) {
        filmArea = filmArea * 2;
        if (m_tracer)
            m_tracer->step("CenaFilm", FilmAreaChain, TraceOp::Multiply, filmArea, 2).text =
                "× 2 za film masky = " + czech(filmArea) + " dm2";
    }
    if (!m_in.Jednostranna) {
        filmArea = filmArea * 2;
        if (m_tracer)
            m_tracer->step("CenaFilm", FilmAreaChain, TraceOp::Multiply, filmArea, 2).text =
                "× 2 za druhou stranu = " + czech(filmArea) + " dm2";
    }
    if (m_in.JednostranyPotisk) {
        const Extended print = motifs * m_areaPerPiece;
        filmArea = filmArea + print;
        if (m_tracer) {
            m_tracer
                ->step("CenaFilm", FilmPrintChain, TraceOp::Product, print, motifs, m_areaPerPiece)
                .text = "film potisku: " + czech(print) + " dm2";
            CalculationStep &s =
                m_tracer->step("CenaFilm", FilmAreaChain, TraceOp::Add, filmArea, print);
            s.source = m_tracer->last(FilmPrintChain);
            s.text = "+ film jednostranného potisku = " + czech(filmArea) + " dm2";
        }
    }
    if (m_in.OboustrannyPotisk) {
        const Extended oneSide = motifs * m_areaPerPiece;
        const Extended print = oneSide * 2;
        filmArea = filmArea + print;
        if (m_tracer) {
            m_tracer
                ->step(
                    "CenaFilm", FilmPrintChain, TraceOp::Product, oneSide, motifs, m_areaPerPiece)
                .text = "film potisku jedné strany: " + czech(oneSide) + " dm2";
            m_tracer->step("CenaFilm", FilmPrintChain, TraceOp::Multiply, print, 2).text =
                "× 2 strany = " + czech(print) + " dm2";
            CalculationStep &s =
                m_tracer->step("CenaFilm", FilmAreaChain, TraceOp::Add, filmArea, print);
            s.source = m_tracer->last(FilmPrintChain);
            s.text = "+ filmy oboustranného potisku = " + czech(filmArea) + " dm2";
        }
    }

    const int row = FindBandRow(m_prices.CenikFilmy, filmArea);
    int column = 0;
    if (m_in.NaPapire)
        column = 2;
    else if (m_in.NaPauzaku && digitizationOrdered())
        column = 2;
    else if (m_in.Eagle)
        column = 3;
    else if (m_in.Jiny)
        column = 1;
    if (column != 0)
        m_film = TextToNumber(m_prices.CenikFilmy.cell(column, row)) * filmArea;
    if (m_tracer) {
        Tracer &t = *m_tracer;
        CalculationStep &band = t.step("CenaFilm", FilmAreaChain, TraceOp::Check, filmArea);
        Tracer::cell(band, m_prices.CenikFilmy, LimitColumn, row);
        band.text = "pásmo filmů od " + band.read + " dm2";
        if (column != 0) {
            const Extended perDm2 = TextToNumber(m_prices.CenikFilmy.cell(column, row));
            CalculationStep &s =
                t.step("CenaFilm", FilmChain, TraceOp::Product, m_film, perDm2, filmArea);
            s.source = t.last(FilmAreaChain);
            Tracer::cell(s, m_prices.CenikFilmy, column, row);
            static constexpr std::array<std::string_view, 4> kinds = {
                "", "předloha v jiném formátu", "předloha na papíře", "předloha z návrhu"};
            s.text = std::string(kinds[static_cast<std::size_t>(column)]) + ": " + czech(perDm2)
                + " Kč/dm2 × " + czech(filmArea) + " dm2 = " + czech(m_film) + " Kč";
        } else {
            t.step("CenaFilm", FilmChain, TraceOp::Check, m_film).text =
                "vlastní předloha: filmy se nepočítají";
        }
    }
}

void CalculationRun::smallAreaSurcharges()
{
    if (m_board == 0 || m_in.Frezovani || m_in.Drazkovani)
        return;
    // The surcharges add up: each limit is compared on its own.
    const std::array<std::pair<const std::string *, const std::string *>, 3> surcharges = {{
        {&m_prices.Pri1, &m_prices.Plus1},
        {&m_prices.Pri2, &m_prices.Plus2},
        {&m_prices.Pri3, &m_prices.Plus3},
    }};
    int line = 0;
    for (const auto &[limit, amount] : surcharges) {
        ++line;
        if (m_areaPerPiece < TextToNumber(*limit)) {
            m_board = m_board + TextToNumber(*amount);
            if (m_tracer) {
                CalculationStep &s = m_tracer->step(
                    "Cena", BoardChain, TraceOp::Add, m_board, TextToNumber(*amount));
                Tracer::setting(s, "Plus" + std::to_string(line), *amount);
                s.text = "+ příplatek za malou desku (pod " + czech(TextToNumber(*limit)) + " dm2) "
                    + czech(TextToNumber(*amount)) + " Kč = " + czech(m_board) + " Kč";
            }
        }
    }
}

bool CalculationRun::productionTerm()
{
    const long long selected = m_in.Termin.index;
    if (!expressTerm()) {
        if (m_tracer)
            m_tracer->step("Cena", BoardChain, TraceOp::Check, m_board).text =
                "standardní termín " + Cp1250ToUtf8(m_in.Termin.text) + ": bez příplatku";
        return true;
    }

    // Without own masters the board surcharge is read one row above the selected term, and the
    // first term cannot be made at all.
    long long surchargeRow;
    if (ownMaster()) {
        surchargeRow = selected + 1;
    } else {
        if (selected <= 0) {
            checkOrderOptions(selected < 0 ? OrderResult::NoPriceReason::NoTerm
                                           : OrderResult::NoPriceReason::FirstTermNeedsOwnMasters);
            return false;
        }
        surchargeRow = selected;
    }
    const Extended percent = numberAt(termTable(), TermColumn::Surcharge, surchargeRow);
    const Extended share = percent / 100 * m_board;
    m_board = share + m_board;
    if (m_tracer) {
        CalculationStep &s = m_tracer->step("Cena", BoardChain, TraceOp::Percent, m_board, percent);
        Tracer::cell(s, termTable(), TermColumn::Surcharge, surchargeRow);
        s.text = "příplatek za termín " + Cp1250ToUtf8(m_in.Termin.text) + " " + czech(percent)
            + " % = " + czech(m_board) + " Kč";
        if (!ownMaster())
            s.text += " (bez vlastní předlohy z řádku nad zvoleným termínem)";
    }

    const PriceTable &filmTerms = m_prices.ExF;
    for (int row = 1; row <= PriceTable::LastRow; ++row) {
        if (!equalIgnoringBlanks(filmTerms.cell(TermColumn::Name, row), m_in.Termin.text))
            continue;
        const Extended filmPercent = TextToNumber(filmTerms.cell(TermColumn::Surcharge, row));
        const Extended filmShare = filmPercent / 100 * m_film;
        const Extended raised = filmShare + m_film;
        const Extended fixed = TextToNumber(filmTerms.cell(TermColumn::FixedAmount, row));
        m_film = raised + fixed;
        const Extended digitShare = filmPercent / 100 * m_digitization;
        m_digitization = digitShare + m_digitization;
        if (m_tracer) {
            Tracer &t = *m_tracer;
            CalculationStep &f =
                t.step("CenaFilm", FilmChain, TraceOp::Percent, raised, filmPercent);
            Tracer::cell(f, filmTerms, TermColumn::Surcharge, row);
            f.text =
                "příplatek za termín filmů " + czech(filmPercent) + " % = " + czech(raised) + " Kč";
            CalculationStep &x = t.step("CenaFilm", FilmChain, TraceOp::Add, m_film, fixed);
            Tracer::cell(x, filmTerms, TermColumn::FixedAmount, row);
            x.text =
                "+ pevná částka za termín filmů " + czech(fixed) + " Kč = " + czech(m_film) + " Kč";
            CalculationStep &d = t.step(
                "CenaDigit", DigitizationChain, TraceOp::Percent, m_digitization, filmPercent);
            Tracer::cell(d, filmTerms, TermColumn::Surcharge, row);
            d.text = "příplatek za termín " + czech(filmPercent) + " % = " + czech(m_digitization)
                + " Kč";
        }
    }
    return true;
}

Shown CalculationRun::show(Extended net, const std::string &rateSetting,
    const RoundingSetting &rounding, const FigureNames &names)
{
    const std::uint8_t rate = vatRate(rateSetting);
    const Extended withVat = Editace::GrossFromNet(rate, net);
    const Extended gross = Editace::RoundBy(rounding.index(), withVat);
    const Extended back = Editace::NetFromGross(rate, gross);
    if (m_tracer) {
        Tracer &t = *m_tracer;
        CalculationStep &v = t.step(names.field, names.chain, TraceOp::Gross, withVat, rate);
        Tracer::setting(v, names.vatSetting, rateSetting);
        v.text = "s DPH " + std::to_string(rate) + " %: " + czech(net, 4) + " Kč → "
            + czech(withVat, 4) + " Kč";
        CalculationStep &r =
            t.step(names.field, names.chain, TraceOp::Round, gross, Extended(rounding.index()));
        Tracer::rounding(r, names.roundingSetting, rounding);
        r.text = "zaokrouhleno na " + std::string(roundingWords(rounding.index())) + ": "
            + czech(gross) + " Kč";
        const int grossStep = t.last(names.chain);
        CalculationStep &n =
            t.step(names.netField, names.netChain, TraceOp::Net, back, rate, gross);
        n.source = grossStep;
        n.text = "bez DPH " + std::to_string(rate) + " % z " + czech(gross) + " Kč = " + czech(back)
            + " Kč";
    }
    return Shown{gross, Editace::NumberToText(2, gross), Editace::NumberToText(2, back)};
}

void CalculationRun::result()
{
    const Extended count = pocet();
    if (m_areaPerPiece <= 0 || count == 0) {
        m_board = 0;
        if (m_tracer)
            m_tracer->step("Cena", BoardChain, TraceOp::Set, 0, 0).text =
                "deska bez plochy nebo bez kusů: cena desky 0";
    }

    Shown board = show(m_board, m_prices.SazbaDPS, m_prices.ZaokrDesky,
        {"Cena", BoardChain, "CenaBD", BoardNetChain, "SazbaDPS", "ZaokrDesky"});
    Shown preparation = show(m_preparation, m_prices.SazbaTech, m_prices.ZaokrTech,
        {"CenaPriprava", PreparationChain, "CenaPripravaBD", PreparationNetChain, "SazbaTech",
            "ZaokrTech"});
    Shown digitization = show(m_digitization, m_prices.SazbaDigit, m_prices.ZaokrDig,
        {"CenaDigit", DigitizationChain, "CenaDigitBD", DigitizationNetChain, "SazbaDigit",
            "ZaokrDig"});

    const Extended motifs = TextToNumber(m_in.PocetMotivu);
    const Extended minimum = TextToNumber(m_prices.MinCenaFilmu);
    const bool raised = m_film < minimum;
    if (raised)
        m_film = minimum;
    if (m_tracer) {
        CalculationStep &s = m_tracer->step("CenaFilm", FilmChain,
            raised ? TraceOp::Set : TraceOp::Check, m_film, raised ? minimum : Extended(0));
        Tracer::setting(s, "MinCenaFilmu", m_prices.MinCenaFilmu);
        s.text = "minimální cena filmové předlohy " + czech(minimum) + " Kč"
            + (raised ? std::string(": cena zvýšena na minimum") : std::string(": neuplatní se"));
    }
    if (m_areaPerPiece <= 0 || motifs == 0 || ownMaster()) {
        m_film = 0;
        if (m_tracer)
            m_tracer->step("CenaFilm", FilmChain, TraceOp::Set, 0, 0).text = ownMaster()
                ? "vlastní předloha: filmy se neplatí"
                : "deska bez plochy nebo bez motivů: filmy se neplatí";
    }
    Shown film = show(m_film, m_prices.SazbaFilm, m_prices.ZaokrFilmu,
        {"CenaFilm", FilmChain, "CenaFilmBD", FilmNetChain, "SazbaFilm", "ZaokrFilmu"});

    const Extended boards = count * board.gross;
    const Extended withPreparation = boards + preparation.gross;
    const Extended withFilm = withPreparation + film.gross;
    const Extended total = withFilm + digitization.gross;
    if (m_tracer) {
        Tracer &t = *m_tracer;
        const auto grossStep = [&](Chain chain) {
            // The gross figure is the rounding step, the one before the figure without VAT.
            return t.last(chain);
        };
        CalculationStep &b =
            t.step("CenaCelkem", TotalChain, TraceOp::Product, boards, count, board.gross);
        b.source = grossStep(BoardChain);
        b.read = m_in.Pocet;
        b.text = czech(count, 0) + " ks × " + czech(board.gross) + " Kč = " + czech(boards) + " Kč";
        CalculationStep &p =
            t.step("CenaCelkem", TotalChain, TraceOp::Add, withPreparation, preparation.gross);
        p.source = grossStep(PreparationChain);
        p.text = "+ technologická příprava " + czech(preparation.gross)
            + " Kč = " + czech(withPreparation) + " Kč";
        CalculationStep &f = t.step("CenaCelkem", TotalChain, TraceOp::Add, withFilm, film.gross);
        f.source = grossStep(FilmChain);
        f.text = "+ filmové předlohy " + czech(film.gross) + " Kč = " + czech(withFilm) + " Kč";
        CalculationStep &d =
            t.step("CenaCelkem", TotalChain, TraceOp::Add, total, digitization.gross);
        d.source = grossStep(DigitizationChain);
        d.text =
            "+ digitalizace " + czech(digitization.gross) + " Kč = celkem " + czech(total) + " Kč";
    }
    if (!Editace::IsFinite(total) || !Editace::IsFinite(board.gross)
        || !Editace::IsFinite(preparation.gross) || !Editace::IsFinite(film.gross)
        || !Editace::IsFinite(digitization.gross)) {
        checkOrderOptions(OrderResult::NoPriceReason::OutOfRange);
        return;
    }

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
    m_result.PocetPredloh = Cp1250ToUtf8(masters.cell(column, row));
    if (m_tracer) {
        CalculationStep &s = m_tracer->step("PocetPredloh", MastersChain, TraceOp::Check, 0);
        Tracer::cell(s, masters, column, row);
        s.text = "doporučený počet předloh pro plochu motivu " + czech(m_areaPerPiece) + " dm2 a "
            + czech(count, 0) + " ks";
        s.after = *m_result.PocetPredloh;
    }
}

// Explains why the order has no price; the run ends right after it. Each check that holds
// replaces the message before it, so the last one stays.
void CalculationRun::checkOrderOptions(OrderResult::NoPriceReason reason)
{
    m_result.noPriceReason = reason;
    std::string &info = m_result.Info;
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

    m_result.Cena = ErrorMark;
    if (m_tracer) {
        CalculationStep &s = m_tracer->step("Cena", FailChain, TraceOp::Fail, 0);
        if (!info.empty()) {
            s.text = info;
        } else if (const NoPriceReasonText *text = FindNoPriceReasonText(reason)) {
            s.text = text->czech;
        }
        s.after = m_result.Cena;
    }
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
    const Editace::ExtendedPrecision precision;
    return CalculationRun(inputs, prices).run();
}

OrderResult Calculate(
    const OrderInputs &inputs, const PriceDataSet &prices, CalculationTrace *trace)
{
    const Editace::ExtendedPrecision precision;
    return CalculationRun(inputs, prices, trace).run();
}

CalculationTrace TraceCalculation(
    const OrderInputs &inputs, const PriceDataSet &prices, OrderResult *result)
{
    CalculationTrace trace;
    OrderResult shown = Calculate(inputs, prices, &trace);
    if (result)
        *result = std::move(shown);
    return trace;
}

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
    return Editace::ParseWholeNumber(text).value_or(1);
}

std::uint8_t VatRate(const std::string &setting)
{
    return vatRate(setting);
}
