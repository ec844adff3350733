/*
 * Builds and runs the fixed-size dialog that edits the price data set: tables in grids, single
 * settings in text fields and rounding lists. The build methods register every grid and field in
 * lists, which connectHandlers and refreshFromData then walk, so building comes first. Edits go
 * into m_prices at once; LoadPriceData and saveAs record what the file held, and the questions
 * before overwriting or closing rest on that record. With m_ownProgram set, the dialog is the
 * whole editor and guards unsaved edits; otherwise cancelling reloads the file and the close box
 * leaves the edits in memory.
 */
#include "config/Tessaroquint_Konfigurace.h"

#include "data/price_list_names.h"

#include "Editace/Editace.h"
#include "config/price_grid.h"
#include "data/cp1250.h"
#include "data/error_text.h"
#include "data/price_data_file.h"
#include "data/price_list_names.h"
#include "ui/window_setup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {

// What Enter does in a grid; each rule is one of the dialog's key handlers.
enum class EnterRule {
    Prices, // CenikDigitalizaceKeyPress
    Materials, // MaterialyJKeyPress
    MoveOnly, // ExJKeyPress
};

// The order matters: buildControls reaches the four inner pages of a board price tab by adding 0
// to 3 to ProdejJ or NakupJ, so each group must stay together and in this sequence. PageCount must
// stay last, as it sizes the array of pages.
enum Page {
    ProdejJ,
    ProdejO,
    ProdejP,
    ProdejF,
    NakupJ,
    NakupO,
    NakupP,
    NakupF,
    Filmy,
    Digitalizace,
    Terminy,
    Materialy,
    DrazkovaniFrezovani,
    Ostatni,
    PageCount
};

// Ties one price table to its page, position and behaviour. The table is a pointer to member, so
// the constant list below needs no data set and is applied to the dialog's m_prices when the grids
// are built.
struct GridEntry
{
    PriceTable PriceDataSet::*table;
    Page page;
    bool framed; // in a frame captioned with the last part of its place; else it fills its page
    QRect place; // of the frame, or of the grid itself
    int columnWidth;
    bool fixedFirstColumn; // band limits: shown, but they change only through the file
    EnterRule enter;
};

// Inner board price pages are smaller than the outer pages by the inner tab bar.
constexpr QRect WholeInnerPage{2, 2, 583, 289};
// The two halves end where a whole inner page does, 295 + 290 = 2 + 583 = 585, with a narrow gap
// between them.
constexpr QRect LeftHalf{2, 0, 290, 293};
constexpr QRect RightHalf{295, 0, 290, 293};
constexpr int FrameTop = 4;
constexpr int FrameHeight = 322;
// Shorter than the other frames to leave room for a note underneath: the frame ends at 4 + 286 =
// 290 and the notes of buildNotes start at 294 and 298.
constexpr int TermFrameHeight = 286;

// Grids are created in this order. Every page from ProdejJ to ProdejF and NakupJ to NakupF needs
// at least one entry, because buildControls takes the inner tab's caption from the first entry
// found for the page and dereferences the result without an end test.
constexpr GridEntry Grids[] = {
    {&PriceDataSet::CenikJednostranne, ProdejJ, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::CenikOboustranne, ProdejO, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::CenikProkovene, ProdejP, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::CenikFolioveJednostranne, ProdejF, true, LeftHalf, 64, true, EnterRule::Prices},
    {&PriceDataSet::CenikFolioveOboustranne, ProdejF, true, RightHalf, 64, true, EnterRule::Prices},
    {&PriceDataSet::NcenikJednostranne, NakupJ, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::NcenikOboustranne, NakupO, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::NcenikProkovene, NakupP, false, WholeInnerPage, 64, true, EnterRule::Prices},
    {&PriceDataSet::NcenikFolioveJednostranne, NakupF, true, LeftHalf, 64, true, EnterRule::Prices},
    {&PriceDataSet::NCenikFolioveOboustranne, NakupF, true, RightHalf, 64, true, EnterRule::Prices},
    {&PriceDataSet::CenikFilmy, Filmy, true, {4, FrameTop, 252, FrameHeight}, 55, true,
        EnterRule::Prices},
    {&PriceDataSet::DoporucenePocty, Filmy, true, {262, FrameTop, 343, FrameHeight}, 55, true,
        EnterRule::MoveOnly},
    {&PriceDataSet::CenikDigitalizaceVrtacky, Digitalizace, true, {4, FrameTop, 190, FrameHeight},
        77, true, EnterRule::Prices},
    {&PriceDataSet::CenikDigitalizace, Digitalizace, true, {200, FrameTop, 404, FrameHeight}, 94,
        true, EnterRule::Prices},
    {&PriceDataSet::ExJ, Terminy, true, {4, FrameTop, 132, TermFrameHeight}, 50, false,
        EnterRule::MoveOnly},
    {&PriceDataSet::ExO, Terminy, true, {142, FrameTop, 132, TermFrameHeight}, 50, false,
        EnterRule::MoveOnly},
    {&PriceDataSet::ExP, Terminy, true, {280, FrameTop, 132, TermFrameHeight}, 50, false,
        EnterRule::MoveOnly},
    {&PriceDataSet::ExF, Terminy, true, {418, FrameTop, 182, TermFrameHeight}, 50, false,
        EnterRule::MoveOnly},
    {&PriceDataSet::MaterialyJ, Materialy, true, {4, FrameTop, 182, TermFrameHeight}, 50, false,
        EnterRule::Materials},
    {&PriceDataSet::MaterialyO, Materialy, true, {192, FrameTop, 182, TermFrameHeight}, 50, false,
        EnterRule::Materials},
    {&PriceDataSet::MaterialyP, Materialy, true, {380, FrameTop, 182, TermFrameHeight}, 50, false,
        EnterRule::Materials},
    {&PriceDataSet::CenikDrazkovani, DrazkovaniFrezovani, true, {4, FrameTop, 190, FrameHeight}, 77,
        true, EnterRule::Prices},
    {&PriceDataSet::CenikFrezovani, DrazkovaniFrezovani, true, {200, FrameTop, 404, FrameHeight},
        94, true, EnterRule::Prices},
};

constexpr int SettingHeight = 20;

// Decimals to which Enter rewrites a cell: a typed 1.5 becomes 1.50 as a price and 1.50000 as a
// material coefficient.
constexpr int PriceDecimals = 2;
constexpr int CoefficientDecimals = 5;

const QColor NoteRed(0xFF, 0x00, 0x00);
const QColor NoteBlue(0x00, 0x00, 0xFF);

// Narrower tab padding than the platform's, so that the eight outer tabs fit one row at the
// dialog's font.
class CompactTabStyle : public QProxyStyle
{
public:
    // Replaces this one metric and passes every other to the base style. It is set on the outer
    // tab bar only, so the inner tab bars keep the platform's padding.
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The length is passed along because a string view need not end with a NUL.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One part of where a table stands: its tab, inner tab or frame.
QString placePart(std::string_view table, std::size_t part)
{
    // The table must be one that has a place, since the lookup's result is dereferenced directly;
    // the same holds for frameCaption.
    return fromUtf8(FindTablePlace(table)->parts[part]);
}

// The last part of a table's place: the frame around its grid.
QString frameCaption(std::string_view table)
{
    // Places differ in depth and unused parts are empty, so the loop keeps the last part that has
    // text: "a", "b" and an empty third part give "b".
    const TablePlace &place = *FindTablePlace(table);
    std::string_view frame;
    for (const std::string_view part : place.parts)
        frame = part.empty() ? frame : part;
    return fromUtf8(frame);
}

// A setting's caption before its field; a unit after the field (" / směr") is not part of it.
template <typename Member> QString settingCaption(Member member)
{
    // A caption without " / " is kept whole, because find then returns npos and substr takes
    // everything. "Cena / směr" would give "Cena :".
    std::string_view caption = SettingCaption(PriceDataSet::nameOf(member));
    caption = caption.substr(0, caption.find(" / "));
    return fromUtf8(caption) + QStringLiteral(" :");
}

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

// The captions of the tabs and the frame a grid sits in, outermost first: what tells the grids
// apart for a screen reader, as the page and the frame do for the eye.
QString captionPath(QWidget *grid)
{
    // Climbs from the grid through its parents and puts each caption found in front, so the
    // outermost ends up first. The pages must already sit in their tab widgets and the grid in its
    // frame, otherwise their captions are missing from the path.
    QStringList captions;
    for (QWidget *w = grid; w->parentWidget(); w = w->parentWidget()) {
        if (const auto *frame = qobject_cast<const QGroupBox *>(w))
            captions.prepend(frame->title());
        // A tab page sits in the tab widget's stack.
        if (const auto *tabs = qobject_cast<const QTabWidget *>(w->parentWidget()->parentWidget());
            tabs && tabs->indexOf(w) >= 0)
            captions.prepend(tabs->tabText(tabs->indexOf(w)));
    }
    return captions.join(QStringLiteral(", "));
}

// The setting's name in the data set, which is also its field's object name.
template <typename Member> QString settingName(Member member)
{
    const std::string_view name = PriceDataSet::nameOf(member);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Turns the cell's text into a number and writes it back with the given decimals. The table is
// changed directly, past the grid, so the grid has to be told which cell is new.
void normaliseCell(PriceGrid &grid, int column, int row, int decimals)
{
    PriceTable &table = grid.table();
    const Editace::Extended value = Editace::TextToNumber(table.cell(column, row));
    table.setCell(column, row, Editace::NumberToText(std::uint8_t(decimals), value));
    grid.cellChanged(column, row);
}

// On the last row the current cell stays where it is; Enter neither wraps to the top nor moves to
// the next column.
void moveDown(PriceGrid &grid, int column, int row)
{
    if (row < PriceTable::RowCount - 1)
        grid.setCurrentCell(column, row + 1);
}

} // namespace

void ShowDataFileError(QWidget *parent, const std::exception &error)
{
    // The description is the system's text, in the encoding of its locale.
    ShowMessage(parent, QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
        QString::fromLocal8Bit(error.what()) + QLatin1Char('.'));
}

void ShowIncompleteDataFile(
    QWidget *parent, const std::filesystem::path &path, const DataFileLoadReport &report)
{
    ShowMessage(parent, QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
        QString::fromStdString(IncompleteDataFileText(path, report)));
}

// Reads no price file. Only the default path is noted here, and the controls stay unfilled until
// LoadPriceData or showEvent calls refreshFromData. The handlers are connected after the controls
// are built because connecting walks the lists that building fills.
TKonfiguraceForm::TKonfiguraceForm(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint),
      m_dataFilePath(DefaultDataFilePath())
{
    setWindowTitle(QStringLiteral("Konfigurace"));
    setFont(DialogFont());
    buildControls();
    connectHandlers();
    setFixedSize(618, 400);
}

TKonfiguraceForm::~TKonfiguraceForm()
{
    // The grids read the data set even while they are being hidden; they must go before it does.
    delete m_pages;
    m_grids.clear();
}

void TKonfiguraceForm::buildControls()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setGeometry(0, 0, 617, 361);
    // The eight outer tabs share one row across the dialog.
    auto *compactTabs = new CompactTabStyle;
    // A widget does not take ownership of a style set on it, so the dialog is made the owner that
    // deletes it.
    compactTabs->setParent(this);
    m_pages->tabBar()->setStyle(compactTabs);

    // Indexed by Page. Each slot must be filled below before buildGrids, buildNotes and
    // buildSettings use it as a parent; a slot left null would give its controls no page to sit
    // on.
    std::array<QWidget *, PageCount> pages{};
    // The captions are the price list's places, so that every message names them as shown here.
    auto boardPrices = [&](std::string_view firstTable, Page first) {
        auto *page = new QWidget;
        m_pages->addTab(page, placePart(firstTable, 0));
        auto *inner = new QTabWidget(page);
        inner->setGeometry(4, 4, 597, 323);
        // With first at NakupJ, i = 3 reaches NakupF. The inner tab takes the second part of the
        // place of the page's first table, the outer tab above takes the first part.
        for (int i = 0; i < 4; ++i) {
            const auto onPage = [&](const GridEntry &entry) { return entry.page == first + i; };
            const GridEntry &entry = *std::find_if(std::begin(Grids), std::end(Grids), onPage);
            pages[std::size_t(first + i)] = new QWidget;
            inner->addTab(
                pages[std::size_t(first + i)], placePart((m_prices.*entry.table).name(), 1));
        }
    };
    // The slot is filled before the tab is added, and the order of the calls below is the order of
    // the tabs.
    auto plainPage = [&](QString caption, Page slot) {
        pages[slot] = new QWidget;
        m_pages->addTab(pages[slot], caption);
    };

    boardPrices("CenikJednostranne", ProdejJ);
    boardPrices("NcenikJednostranne", NakupJ);
    plainPage(placePart("CenikFilmy", 0), Filmy);
    plainPage(placePart("CenikDigitalizace", 0), Digitalizace);
    plainPage(placePart("ExJ", 0), Terminy);
    plainPage(placePart("MaterialyJ", 0), Materialy);
    plainPage(placePart("CenikDrazkovani", 0), DrazkovaniFrezovani);
    // This page holds settings and no table, so its caption cannot come from a table's place.
    plainPage(fromUtf8(SettingsTab), Ostatni);

    buildGrids(pages);
    buildNotes(pages);
    buildSettings(pages[Ostatni]);
    buildButtons();

    // A Page value is not a tab index, since eight of the pages are nested in two tabs:
    // DrazkovaniFrezovani is 12 among the pages but 6 among the outer tabs. Hence the lookup by
    // widget.
    m_pages->setCurrentIndex(m_pages->indexOf(pages[DrazkovaniFrezovani]));
}

// Creates one grid per entry of Grids over the table in m_prices itself, not over a copy. The
// pages must already be in their tabs, as the accessible name is read from the captions above the
// grid.
void TKonfiguraceForm::buildGrids(std::span<QWidget *const> pages)
{
    // Resolves a rule to the member function that Enter will call. MoveOnly leaves the switch and
    // takes the final return, which also gives the lambda a result on every path.
    const auto keyPressFor = [](EnterRule rule) {
        switch (rule) {
        case EnterRule::Prices:
            return &TKonfiguraceForm::CenikDigitalizaceKeyPress;
        case EnterRule::Materials:
            return &TKonfiguraceForm::MaterialyJKeyPress;
        case EnterRule::MoveOnly:
            break;
        }
        return &TKonfiguraceForm::ExJKeyPress;
    };

    for (const GridEntry &entry : Grids) {
        QWidget *parent = pages[entry.page];
        QRect place = entry.place;
        if (entry.framed) {
            auto *frame = new QGroupBox(frameCaption((m_prices.*entry.table).name()), parent);
            frame->setGeometry(entry.place);
            parent = frame;
            // Inside a frame the position is relative to the frame: 6 pixels on the left, right
            // and bottom and 18 on top for the title. A frame of 252 × 322 thus holds a grid of
            // 240 × 298.
            place = QRect(6, 18, entry.place.width() - 12, entry.place.height() - 24);
        }
        if (entry.table == &PriceDataSet::DoporucenePocty) {
            // The recommended counts are looked up by the area of one motif along the heading row.
            QLabel *arrow = addLabel(parent, QStringLiteral("Plocha jednoho motivu =====>"),
                QRect(place.left() + 58, place.top() - 2, 200, 14));
            SetTextColour(arrow, NoteBlue);
            // Only the top edge moves down by 14 to clear the hint, so the grid gets shorter and
            // still ends inside its frame.
            place.adjust(0, 14, 0, 0);
        }
        auto *grid =
            new PriceGrid(m_prices.*entry.table, entry.fixedFirstColumn, entry.columnWidth, parent);
        grid->setGeometry(place);
        grid->setAccessibleName(captionPath(grid));
        m_grids.push_back({grid, keyPressFor(entry.enter)});
    }
}

// The first two notes belong to their pages. The last is a child of the dialog and lies below the
// tab widget, so it stays visible whichever tab is open.
void TKonfiguraceForm::buildNotes(std::span<QWidget *const> pages)
{
    QLabel *termNote = addLabel(pages[Terminy],
        QStringLiteral("Všechy termíny uvedené u plošných spojů musí být "
                       "uvedeny u filmových předloh !! Poslední položku "
                       "musí být standartní termín !!"),
        QRect(8, 294, 590, 30));
    termNote->setWordWrap(true);
    SetTextColour(termNote, NoteRed);
    addLabel(pages[Materialy],
        QStringLiteral("Index ceníku : 1...Jednostrané DPS  2..Oboustranné DPS   "
                       "3...JednostranéFólie   4...Oboustranné fólie   5...Prokovené DPS"),
        QRect(8, 298, 596, 16));
    addLabel(this, QStringLiteral("Všechny uvedené ceny bez DPH"), QRect(8, 372, 200, 20));
}

// Places a caption and its field and registers the field with the setting it edits. The pointer to
// member lets one handler in connectHandlers and one loop in refreshFromData serve all the text
// settings. The field starts empty.
void TKonfiguraceForm::addTextSetting(QWidget *page, std::string PriceDataSet::*setting,
    const QString &caption, int x, int y, int captionWidth, int fieldWidth)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(settingName(setting));
    edit->setGeometry(x + captionWidth, y, fieldWidth, SettingHeight);
    // The field is the caption's buddy, which so names it for a screen reader.
    addLabel(page, caption, QRect(x, y, captionWidth, SettingHeight))->setBuddy(edit);
    edit->setValidator(new Cp1250Validator(edit));
    m_textFields.push_back({edit, setting});
}

// Counterpart of addTextSetting for rounding. The position in the list is what is stored through
// setIndex and read through index, so the order of RoundingLabels must match the meaning of those
// indexes.
void TKonfiguraceForm::addRoundingSetting(QWidget *page, RoundingSetting PriceDataSet::*setting,
    const QString &caption, int x, int y, int captionWidth)
{
    auto *list = new QComboBox(page);
    list->setObjectName(settingName(setting));
    list->setGeometry(x + captionWidth, y, 94, SettingHeight);
    addLabel(page, caption, QRect(x, y, captionWidth, SettingHeight))->setBuddy(list);
    list->setEditable(false);
    for (std::string_view label : RoundingLabels)
        list->addItem(QString::fromUtf8(label.data(), qsizetype(label.size())));
    // Adding items selects the first one, which would pass for a value from the data; nothing is
    // selected until refreshFromData sets the real index.
    list->setCurrentIndex(-1);
    m_roundingFields.push_back({list, setting});
}

void TKonfiguraceForm::buildSettings(QWidget *page)
{
    // Each setting right of its caption, the two halves side by side.
    constexpr int LineHeight = 22;
    constexpr int RightHalfX = 312;
    auto lineY = [](int line, int gap) { return 6 + line * LineHeight + gap; };

    constexpr int LeftCaption = 214;
    constexpr int RightCaption = 216;
    constexpr int RightRoundingCaption = 200;
    constexpr int Field = 50;
    addTextSetting(page, &PriceDataSet::MinCenaLak, settingCaption(&PriceDataSet::MinCenaLak), 4,
        lineY(0, 0), LeftCaption, Field);
    addTextSetting(page, &PriceDataSet::CenaRucnihoVrtani,
        settingCaption(&PriceDataSet::CenaRucnihoVrtani), RightHalfX, lineY(0, 0), RightCaption,
        Field);
    addTextSetting(page, &PriceDataSet::MinCenaFilmu, settingCaption(&PriceDataSet::MinCenaFilmu),
        4, lineY(1, 0), LeftCaption, Field);
    addTextSetting(page, &PriceDataSet::TechPripDraz, settingCaption(&PriceDataSet::TechPripDraz),
        4, lineY(2, 0), LeftCaption, Field);
    // The unit that settingCaption cuts off is shown behind the field instead. It spans 272 to 308
    // and so ends before the right half at 312.
    addLabel(page, QStringLiteral("/ směr"),
        QRect(4 + LeftCaption + Field + 4, lineY(2, 0), 36, SettingHeight));
    addTextSetting(page, &PriceDataSet::TechPripFrez, settingCaption(&PriceDataSet::TechPripFrez),
        RightHalfX, lineY(2, 0), RightCaption, Field);
    // A rounding list is 94 wide against 50 for a text field, so its caption is narrower to keep
    // the list within its half: 4 + 182 + 94 = 280.
    addRoundingSetting(page, &PriceDataSet::ZaokrDrazka, settingCaption(&PriceDataSet::ZaokrDrazka),
        4, lineY(3, 0), LeftCaption - 32);
    addRoundingSetting(page, &PriceDataSet::ZaokrFreza, settingCaption(&PriceDataSet::ZaokrFreza),
        RightHalfX, lineY(3, 0), RightRoundingCaption);

    constexpr int SurchargeGap = 6;
    // Members of one row: the area limit and the amount form a sentence on the left, the index
    // stands in the right half.
    struct Surcharge
    {
        std::string PriceDataSet::*limit;
        std::string PriceDataSet::*amount;
        std::string PriceDataSet::*index;
    };
    const Surcharge surcharges[] = {
        {&PriceDataSet::Pri1, &PriceDataSet::Plus1, &PriceDataSet::IndexJ},
        {&PriceDataSet::Pri2, &PriceDataSet::Plus2, &PriceDataSet::IndexO},
        {&PriceDataSet::Pri3, &PriceDataSet::Plus3, &PriceDataSet::IndexP},
    };
    for (int i = 0; i < 3; ++i) {
        const int y = lineY(4 + i, SurchargeGap);
        addTextSetting(
            page, surcharges[i].limit, QStringLiteral("Při ploše DPS menší než "), 4, y, 124, 44);
        // The x positions add up what stands before: this caption starts at 4 + 124 + 44 + 4 =
        // 176, its field at 238, and the currency label at 286 ends at 306, just short of the
        // right half.
        addTextSetting(page, surcharges[i].amount, QStringLiteral("dm2  přičíst"), 4 + 124 + 44 + 4,
            y, 62, 44);
        addLabel(page, QStringLiteral("kč"),
            QRect(4 + 124 + 44 + 4 + 62 + 44 + 4, y, 20, SettingHeight));
        addTextSetting(page, surcharges[i].index, settingCaption(surcharges[i].index), RightHalfX,
            y, RightCaption, 36);
    }
    QLabel *sumNote = addLabel(page, QStringLiteral("Přirážky se sčítají !!!"),
        QRect(4, lineY(7, SurchargeGap), 200, SettingHeight));
    SetTextColour(sumNote, NoteRed);

    constexpr int VatGap = SurchargeGap + 4;
    // One row of the group: the rate on the left and the rounding that goes beside it on the
    // right.
    struct Vat
    {
        std::string PriceDataSet::*rate;
        RoundingSetting PriceDataSet::*rounding;
    };
    const Vat vats[] = {
        {&PriceDataSet::SazbaDigit, &PriceDataSet::ZaokrDig},
        {&PriceDataSet::SazbaFilm, &PriceDataSet::ZaokrFilmu},
        {&PriceDataSet::SazbaTech, &PriceDataSet::ZaokrTech},
        {&PriceDataSet::SazbaDPS, &PriceDataSet::ZaokrDesky},
    };
    for (int i = 0; i < 4; ++i) {
        const int y = lineY(8 + i, VatGap);
        addTextSetting(page, vats[i].rate, settingCaption(vats[i].rate), 4, y, LeftCaption, Field);
        addRoundingSetting(page, vats[i].rounding, settingCaption(vats[i].rounding), RightHalfX, y,
            RightRoundingCaption);
    }

    constexpr int PurchaseGap = VatGap + 4;
    addTextSetting(page, &PriceDataSet::NMinCenaLak, settingCaption(&PriceDataSet::NMinCenaLak), 4,
        lineY(12, PurchaseGap), LeftCaption, Field);
    addRoundingSetting(page, &PriceDataSet::NZaokrDesky, settingCaption(&PriceDataSet::NZaokrDesky),
        RightHalfX, lineY(12, PurchaseGap), RightRoundingCaption);
    addTextSetting(page, &PriceDataSet::NCenaRucnihoVrtani,
        settingCaption(&PriceDataSet::NCenaRucnihoVrtani), 4, lineY(13, PurchaseGap), LeftCaption,
        Field);
}

void TKonfiguraceForm::buildButtons()
{
    UvolniBtn = new QPushButton(QStringLiteral("Uvolni levé sloupce"), this);
    UvolniBtn->setObjectName(QStringLiteral("UvolniBtn"));
    UvolniBtn->setGeometry(318, 368, 120, 25);
    BitBtn2 = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Ulož"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(444, 368, 80, 25);
    BitBtn3 = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Zruš"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(530, 368, 80, 25);
    // Enter belongs to the grids and fields; it must never save or cancel by accident.
    for (QPushButton *button : {UvolniBtn, BitBtn2, BitBtn3})
        button->setAutoDefault(false);
}

// Must run once, after the controls are built: a second run would connect each control twice, and
// a field added later would never write to the data.
void TKonfiguraceForm::connectHandlers()
{
    for (const GridField &field : m_grids) {
        // The entry is captured by value, so the handler does not depend on the list's storage.
        connect(field.grid, &PriceGrid::enterPressed, this,
            [this, field] { (this->*field.enterKeyPress)(*field.grid); });
    }
    for (const TextField &field : m_textFields) {
        // textEdited reports only what the user types, not setText, so refreshing from the data
        // does not write the values back.
        connect(field.edit, &QLineEdit::textEdited, this,
            [this, setting = field.setting](const QString &text) {
                // The validator lets through only what the data file can store.
                if (std::optional<std::string> bytes = ToCellBytes(text))
                    m_prices.*setting = std::move(*bytes);
            });
    }
    for (const RoundingField &field : m_roundingFields) {
        connect(field.list, &QComboBox::activated, this,
            [this, setting = field.setting](int index) { (m_prices.*setting).setIndex(index); });
    }
    // The mode is looked up at the click, so setOwnProgram may be called after construction.
    // Either method returns true when the dialog may close; false keeps it open with the edits in
    // place.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (m_ownProgram ? saveKeepingEdits() : BitBtn2Click())
            accept();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TKonfiguraceForm::reject);
    connect(UvolniBtn, &QPushButton::clicked, this, &TKonfiguraceForm::UvolniBtnClick);
}

// Copies the data set into the controls, the opposite direction to connectHandlers. The settings
// are kept in the data file's encoding, CP1250, and converted for display. Whatever replaces
// m_prices must call this, or the controls go on showing the old values.
void TKonfiguraceForm::refreshFromData()
{
    for (const GridField &field : m_grids)
        field.grid->priceModel().reload();
    for (const TextField &field : m_textFields)
        field.edit->setText(QString::fromStdString(Cp1250ToUtf8(m_prices.*field.setting)));
    for (const RoundingField &field : m_roundingFields) {
        QSignalBlocker blocker(field.list);
        field.list->setCurrentIndex((m_prices.*field.setting).index());
    }
}

// Loads the file and renews the record that later questions use. On failure the exception is
// passed on to the caller, but only after the record says that nothing was read whole. A file that
// merely ends early is no failure: its count of complete lines is kept and overwriteOfUnreadText
// asks because of it.
DataFileLoadReport TKonfiguraceForm::LoadPriceData()
{
    DataFileLoadReport report;
    const auto failed = [this](std::string reason) {
        // A load that fails part-way has still changed the data set, and a file that was never
        // read leaves nothing whole either.
        m_loadFailure = std::move(reason);
        m_loadedLines = 0;
        m_priceListIdentity.reset();
        m_fileStamp.reset();
        // What a failed load left behind becomes the baseline, so it is not mistaken for the
        // user's edits when closing.
        m_unedited = m_prices;
        refreshFromData();
    };
    try {
        // The global function does the reading; without the colons the name would mean this
        // method.
        report = ::LoadPriceData(m_prices, m_dataFilePath);
    } catch (const DataFileError &error) {
        // DataFileError carries a Czech reason and must be caught ahead of the general exception,
        // whose handler would otherwise take it with its plain text.
        failed(error.czech());
        throw;
    } catch (const std::exception &error) {
        failed(error.what());
        throw;
    }
    m_loadFailure.clear();
    m_unedited = m_prices;
    m_loadedLines = report.completeLines;
    m_priceListIdentity = IdentifyPriceList(m_prices, m_dataFilePath, report.stamp.modified);
    m_fileStamp = report.stamp;
    refreshFromData();
    return report;
}

DataFileSaveReport TKonfiguraceForm::SavePriceData()
{
    return saveAs(m_dataFilePath);
}

// Writes the prices and makes the path the dialog's current file. If ::SavePriceData throws, none
// of the lines after it run, so the old path, the title and the record of unsaved edits stay as
// they were and the save can be tried elsewhere.
DataFileSaveReport TKonfiguraceForm::saveAs(const std::filesystem::path &path)
{
    // No package makes the firm's folder; the first save of the firm's own list does.
    if (!path.empty() && path == FirmDataFilePath()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            const std::string folder = PathText(path.parent_path());
            throw DataFileError(error.message() + ": the folder " + folder + " cannot be created",
                "složku " + folder + " nelze vytvořit: " + CzechErrorText(error));
        }
    }
    const DataFileSaveReport report = ::SavePriceData(m_prices, path);
    m_dataFilePath = path;
    showTitle();
    // The file now holds every line of the prices in memory; a later save compares against it.
    m_loadedLines = DataFileLineCount;
    m_loadFailure.clear();
    m_unedited = m_prices;
    m_fileStamp = StampDataFile(m_dataFilePath);
    // When the file just written cannot be stamped, the current time stands in for its time of
    // change.
    m_priceListIdentity = IdentifyPriceList(m_prices, m_dataFilePath,
        m_fileStamp ? m_fileStamp->modified : std::chrono::system_clock::now());
    return report;
}

// QDialog's accept and reject both end here, as does closeEvent, so the closed signal is sent
// however the dialog ends, and after it has been hidden.
void TKonfiguraceForm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TKonfiguraceForm::reject()
{
    // The editor ends with its dialog: there is nothing to reload, only edits to keep or drop.
    if (m_ownProgram) {
        if (mayCloseEditor())
            QDialog::reject();
        return;
    }
    // Reloading drops the edits. If it fails, the error is shown and the dialog closes all the
    // same.
    BitBtn3Click();
    QDialog::reject();
}

// Fills the controls anew at each showing, since m_prices may have changed while the dialog was
// hidden.
void TKonfiguraceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshFromData();
}

void TKonfiguraceForm::closeEvent(QCloseEvent *event)
{
    // The close box keeps the edits in memory unsaved: neither save nor reload. The editor, which
    // ends with it, asks first what to do with them.
    if (isVisible()) {
        if (m_ownProgram && !mayCloseEditor()) {
            event->ignore();
            return;
        }
        // Calls done directly because reject would reload the file, or in the editor ask a second
        // time. A dialog already hidden skips this block and sends no further closed signal.
        done(QDialog::Rejected);
    }
    event->accept();
}

void TKonfiguraceForm::keyPressEvent(QKeyEvent *event)
{
    // The buttons are not auto-default, so that Enter in a field presses none of them; Enter on a
    // focused one still presses it, as Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad arrives with the keypad modifier, which is masked out so that it
    // counts as plain Enter. With Ctrl, Alt or Shift the key goes on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        for (QPushButton *button : {UvolniBtn, BitBtn2, BitBtn3}) {
            if (button->hasFocus()) {
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void TKonfiguraceForm::FormClose()
{
    emit closed();
}

// Saves for the dialog opened from another program and returns whether it may close. Only a
// declined overwrite returns false; after a failed save the error is shown and the result is still
// true, with the edits left in m_prices. The editor uses saveKeepingEdits instead, which stays
// open.
bool TKonfiguraceForm::BitBtn2Click()
{
    // A mnemonic presses the button without taking the focus from a cell being edited.
    for (const GridField &field : m_grids)
        field.grid->commitOpenEditor();
    // Noted before saveAs, which changes m_dataFilePath to the target; tellWhereSaved needs the
    // old path.
    const std::filesystem::path loadedFrom = m_dataFilePath;
    const std::filesystem::path target = saveTarget();
    if (const QString question = overwriteOfUnreadText(target);
        !question.isEmpty() && askOverwrite(question, false) != OverwriteAnswer::Overwrite)
        return false;
    try {
        const DataFileSaveReport saved = saveAs(target);
        if (!saved.ownerKept())
            ShowMessage(this, QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
                QString::fromStdString(OwnerNotKeptText(m_dataFilePath, saved)));
        if (target != loadedFrom)
            tellWhereSaved(loadedFrom);
    } catch (const std::exception &error) {
        ShowDataFileError(this, error);
    }
    return true;
}

// Decides how saving, cancelling and the close box behave and whether the title names the file.
void TKonfiguraceForm::setOwnProgram(bool own)
{
    m_ownProgram = own;
    showTitle();
}

void TKonfiguraceForm::showTitle()
{
    if (!m_ownProgram || m_dataFilePath.empty()) {
        setWindowTitle(QStringLiteral("Konfigurace"));
        return;
    }
    setWindowTitle(
        QStringLiteral("Konfigurace – %1").arg(QString::fromStdString(PathText(m_dataFilePath))));
}

namespace {

QString pathText(const std::filesystem::path &path)
{
    return QString::fromStdString(PathText(path));
}

QString title()
{
    return QString::fromLatin1(ApplicationTitle);
}

// A file, a link even to nowhere, or anything in the way of looking: whatever a save would replace.
bool isThere(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error))
        || error != std::errc::no_such_file_or_directory;
}

} // namespace

// A list installed with the package is saved to the firm's own file when there is a path for one;
// any other list goes back to where it was loaded from.
std::filesystem::path TKonfiguraceForm::saveTarget() const
{
    if (IsInstalledDataFile(m_dataFilePath) && !FirmDataFilePath().empty())
        return FirmDataFilePath();
    return m_dataFilePath;
}

// Returns the question to ask before the target is replaced, or an empty text when nothing unread
// can be lost. The order of the tests matters: a missing target loses nothing, and a target other
// than the loaded file is settled before the line count is consulted, as that count describes only
// the loaded file.
QString TKonfiguraceForm::overwriteOfUnreadText(const std::filesystem::path &target) const
{
    if (!isThere(target))
        return {};
    const QString lost = QStringLiteral(" Přepsáním souboru se ztratí všechny jeho ceny, termíny, "
                                        "materiály a nastavení, které editor nenačetl.");
    const QString file = pathText(target);
    if (target != m_dataFilePath)
        return QStringLiteral(
                   "Editor je otevřený nad ceníkem balíčku %1, který aktualizace "
                   "přepíše, a „Ulož“ proto ukládá do vlastního ceníku firmy %2. Ten ale "
                   "už existuje a editor ho nenačetl.")
                   .arg(pathText(m_dataFilePath), file)
            + lost;
    if (m_loadedLines >= DataFileLineCount)
        return {};
    // A failed load also sets the count to 0, so the failure is tested first to give its reason.
    // What remains is a file read in part, and last a file that was there but not loaded.
    if (!m_loadFailure.empty())
        return QStringLiteral("Ceník ze souboru %1 se nenačetl celý (%2), editor proto neukazuje "
                              "vše, co soubor obsahuje.")
                   .arg(file, QString::fromStdString(m_loadFailure))
            + lost;
    if (m_loadedLines > 0)
        return QStringLiteral("Soubor %1 má jen %2 úplných řádků z %3, ceník se tedy nenačetl "
                              "celý: co v souboru chybí, je v editoru prázdné. Přepsáním souboru "
                              "se ztratí, co případně obsahuje za posledním načteným řádkem.")
            .arg(file)
            .arg(m_loadedLines)
            .arg(DataFileLineCount);
    return QStringLiteral("Editor soubor %1 nenačetl.").arg(file) + lost;
}

// Enter and Escape both lead back to the edits, so overwriting takes a deliberate choice. The
// caller decides whether saving to another file is offered as well.
TKonfiguraceForm::OverwriteAnswer TKonfiguraceForm::askOverwrite(
    const QString &text, bool offerElsewhere)
{
    QMessageBox box(QMessageBox::Question, title(),
        text + QStringLiteral("\n\nPřepsat soubor tím, co je v editoru?"), QMessageBox::NoButton,
        this);
    // The text contains paths and error reasons, which must not be interpreted as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton *overwrite = box.addButton(QStringLiteral("Přepsat"), QMessageBox::AcceptRole);
    QPushButton *elsewhere = offerElsewhere
        ? box.addButton(QStringLiteral("Uložit jinam…"), QMessageBox::ActionRole)
        : nullptr;
    QPushButton *back = box.addButton(QStringLiteral("Zpět k úpravám"), QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    // The button is null when it was not offered, hence the test before the comparison.
    if (elsewhere && box.clickedButton() == elsewhere)
        return OverwriteAnswer::Elsewhere;
    return OverwriteAnswer::Back;
}

// To be called after a successful save, when m_dataFilePath already names the firm's file; the
// argument is the package's list that was loaded.
void TKonfiguraceForm::tellWhereSaved(const std::filesystem::path &package)
{
    ShowMessage(this, QMessageBox::Information, title(),
        QStringLiteral("Ceník je uložen do %1 jako vlastní ceník firmy. Programy ho najdou dřív "
                       "než ceník balíčku %2, který aktualizace přepíše; aktualizace ani "
                       "odinstalace na vlastní ceník firmy nesáhnou.")
            .arg(pathText(m_dataFilePath), pathText(package)));
}

// Turns the exceptions of saveAs into a result. The problem text is written only on failure; a
// file saved under a different owner still counts as saved and the user is merely told.
bool TKonfiguraceForm::saveTo(const std::filesystem::path &path, QString &problem)
{
    try {
        const DataFileSaveReport saved = saveAs(path);
        if (!saved.ownerKept())
            ShowMessage(this, QMessageBox::Information, title(),
                QString::fromStdString(OwnerNotKeptText(m_dataFilePath, saved)));
        return true;
    } catch (const std::exception &error) {
        // The data layer's own errors come with a Czech text; anything else is the system's.
        const auto *dataError = dynamic_cast<const DataFileError *>(&error);
        const QString reason = dataError ? QString::fromStdString(dataError->czech())
                                         : QString::fromLocal8Bit(error.what());
        problem = QStringLiteral("Ceník se nepodařilo uložit do souboru %1 (%2).")
                      .arg(pathText(path), reason);
        return false;
    }
}

// Repeats until a save succeeds or the user gives up, and returns true only for a save. The text
// is taken by value because saveTo replaces it after a failure, so the next round explains the
// latest one.
bool TKonfiguraceForm::offerAnotherFile(QString problem)
{
    for (;;) {
        QMessageBox box(QMessageBox::Warning, title(),
            problem
                + QStringLiteral("\n\nVšechny úpravy zůstávají v editoru. Uložit je do jiného "
                                 "souboru?"),
            QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        QPushButton *elsewhere =
            box.addButton(QStringLiteral("Uložit jinam…"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Zpět k úpravám"), QMessageBox::RejectRole);
        box.setDefaultButton(elsewhere);
        box.exec();
        if (box.clickedButton() != elsewhere)
            return false;
        // The file dialog itself asks before an existing file is chosen, so overwriteOfUnreadText
        // is not consulted for this path.
        const QString chosen =
            QFileDialog::getSaveFileName(this, QStringLiteral("Uložit ceník do souboru"),
                QDir::home().filePath(QString::fromLatin1(DataFileName)),
                QStringLiteral("Ceník (*.DAT);;Všechny soubory (*)"));
        if (chosen.isEmpty())
            return false;
        // The name is passed as UTF-16, which keeps characters that the locale's encoding might
        // lack.
        if (saveTo(std::filesystem::path(chosen.toStdU16String()), problem))
            return true;
    }
}

// The editor's save: true means the prices are in some file, false that the dialog must stay open
// with its edits. A target that fails or should be left alone leads to offerAnotherFile, whose
// answer becomes the result.
bool TKonfiguraceForm::saveKeepingEdits()
{
    for (const GridField &field : m_grids)
        field.grid->commitOpenEditor();
    const std::filesystem::path loadedFrom = m_dataFilePath;
    const std::filesystem::path target = saveTarget();
    QString question = overwriteOfUnreadText(target);
    // Another editor, or anything else, may have written the file since it was loaded here.
    if (question.isEmpty() && target == loadedFrom && m_fileStamp
        && StampDataFile(target) != m_fileStamp)
        question = QStringLiteral("Soubor %1 se od načtení změnil: mezitím ho nejspíš uložil někdo "
                                  "jiný. Přepsáním souboru se jeho změny ztratí.")
                       .arg(pathText(target));
    if (!question.isEmpty()) {
        switch (askOverwrite(question, true)) {
        case OverwriteAnswer::Overwrite:
            break;
        case OverwriteAnswer::Elsewhere:
            return offerAnotherFile(
                QStringLiteral("Soubor %1 zůstane, jak je.").arg(pathText(target)));
        case OverwriteAnswer::Back:
            return false;
        }
    }
    QString problem;
    if (!saveTo(target, problem))
        return offerAnotherFile(problem);
    if (target != loadedFrom)
        tellWhereSaved(loadedFrom);
    return true;
}

// Open cell editors are committed first, otherwise a value still being typed would be missed. The
// comparison is by content, so an edit changed back to its old value does not count.
bool TKonfiguraceForm::hasUnsavedEdits()
{
    for (const GridField &field : m_grids)
        field.grid->commitOpenEditor();
    return !(m_prices == m_unedited);
}

// Returns whether the editor may end. Discarding allows it at once, saving allows it only if the
// save succeeded, and Escape goes back to the edits.
bool TKonfiguraceForm::mayCloseEditor()
{
    if (!hasUnsavedEdits())
        return true;
    QMessageBox box(QMessageBox::Question, title(),
        QStringLiteral("V ceníku jsou neuložené úpravy. Když editor zavřete bez uložení, "
                       "ztratí se."),
        QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton *discard = box.addButton(QStringLiteral("Zahodit"), QMessageBox::DestructiveRole);
    QPushButton *save = box.addButton(QStringLiteral("Uložit"), QMessageBox::AcceptRole);
    QPushButton *back = box.addButton(QStringLiteral("Zpět k úpravám"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() == discard)
        return true;
    if (box.clickedButton() == save)
        return saveKeepingEdits();
    return false;
}

// LoadPriceData refreshes the controls on success and on failure alike, so only the message is
// left to do here. The exception stops here, which lets reject go on and close the dialog.
void TKonfiguraceForm::BitBtn3Click()
{
    try {
        LoadPriceData();
    } catch (const std::exception &error) {
        ShowDataFileError(this, error);
    }
}

void TKonfiguraceForm::UvolniBtnClick()
{
    // Deliberately without effect: the band limit columns stay fixed and change only through
    // the data file.
}

// A negative column means that no cell is current. The first column holds band limits and is not
// rewritten, though Enter still moves down in it.
void TKonfiguraceForm::CenikDigitalizaceKeyPress(PriceGrid &grid)
{
    const int column = grid.currentColumn();
    const int row = grid.currentRow();
    if (column < 0)
        return;
    if (column != 0)
        normaliseCell(grid, column, row, PriceDecimals);
    moveDown(grid, column, row);
}

// Only the coefficient is a number to be rewritten; the other columns keep their text exactly as
// typed.
void TKonfiguraceForm::MaterialyJKeyPress(PriceGrid &grid)
{
    const int column = grid.currentColumn();
    const int row = grid.currentRow();
    if (column < 0)
        return;
    if (column == MaterialColumn::Coefficient)
        normaliseCell(grid, column, row, CoefficientDecimals);
    moveDown(grid, column, row);
}

// Leaves the cell's text alone, for tables whose entries are not to be reformatted as prices.
void TKonfiguraceForm::ExJKeyPress(PriceGrid &grid)
{
    const int column = grid.currentColumn();
    const int row = grid.currentRow();
    if (column < 0)
        return;
    moveDown(grid, column, row);
}
