/*
 * Runs the order window: it builds the controls at fixed pixel positions, reads them into an
 * OrderInputs, has Calculate price that and writes the OrderResult into labels. The tables of
 * OrderInputs and OrderResult refer to controls by object name; the constructor resolves those
 * names once, before it connects any handler. Changes of the inputs lead to XChange, which prices
 * the whole order anew, while a change of board type also refills the material and term lists.
 * Prices come from the configuration form handed over by attach, without which nothing is
 * calculated. The first show loads the price data.
 */
#include "app/Tessaroquint_HlavniOkno.h"

#include "about/Tessaroquint_About.h"
#include "app/controls.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "data/cp1250.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "pricing/firm_contact.h"
#include "pricing/help_texts.h"
#include "pricing/lists.h"
#include "pricing/plated_through_notice.h"
#include "ui/window_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>

#include <cassert>
#include <exception>

namespace {

// Every caption stands in a fixed rectangle sized for an 11-pixel sans serif; only a condensed face
// keeps the widest of them inside its box.
QFont windowFont()
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // Where the named family is not installed Qt substitutes another, and the stretch still asks
    // that one for a condensed face.
    font.setStretch(QFont::Condensed);
    // In pixels, not points: the rectangles are in pixels too, so the text does not outgrow them
    // at another font resolution.
    font.setPixelSize(11);
    return font;
}

// A pixelSize of 0 keeps the size of base, as the captions and price rows want it; the order total
// passes 19.
QFont boldFont(const QFont &base, int pixelSize = 0)
{
    QFont font = base;
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

// A static caption whose width follows its text.
QLabel *addCaption(QWidget *parent, const QString &text, int left, int top, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (bold)
        label->setFont(boldFont(parent->font()));
    label->move(left, top);
    // sizeHint measures the text in the font the label has now, so the bold font has to be set
    // before this. Measured in the plain face, a bold caption would be cut off.
    label->resize(label->sizeHint().width(), 13);
    return label;
}

// The object name is more than a label for debugging: the constructor finds the label for an entry
// of OrderResult::labelEntries by it, so the two spellings must agree.
QLabel *addResultLabel(QWidget *parent, const char *name, const QRect &place, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    // Data set texts reach these labels; none of them is markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// Makes an OrderLineEdit or a SpinField. The object name is the key by which bindInputs finds a
// field listed in OrderInputs::textEntries, so renaming one means renaming the other.
template <class Field>
Field *addField(QWidget *parent, const char *name, const QRect &place, const QString &text)
{
    auto *field = new Field(parent);
    field->setObjectName(QLatin1StringView(name));
    field->setText(text);
    // As much as the page's fields and a saved order's reader take.
    field->setMaxLength(MaxFieldLength);
    field->setGeometry(place);
    return field;
}

// The position counts from the corner of the box, not of the window. All buttons of one choice are
// created in the same box, and the width follows the caption.
GroupRadioButton *addRadio(QWidget *box, const char *name, const QString &caption, int top)
{
    auto *radio = new GroupRadioButton(caption, box);
    radio->setObjectName(QLatin1StringView(name));
    radio->move(12, top);
    radio->resize(radio->sizeHint().width(), 17);
    return radio;
}

QCheckBox *addCheckBox(QWidget *box, const char *name, const QString &caption, int top)
{
    auto *check = new QCheckBox(caption, box);
    check->setObjectName(QLatin1StringView(name));
    check->move(12, top);
    check->resize(check->sizeHint().width(), 17);
    return check;
}

QGroupBox *addBox(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    return box;
}

// The raw bytes ride along as item data: the calculation and the case-blind search want the data
// set's own text, the screen wants UTF-8.
void fillList(QComboBox *list, const std::vector<std::string> &items)
{
    // Clearing and filling change the current index; unblocked, each such change would run XChange
    // on a half-filled list.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string &item : items)
        list->addItem(QString::fromStdString(Cp1250ToUtf8(item)), QByteArray::fromStdString(item));
    // Adding the first item to an empty combo box selects it. This takes that selection back, so a
    // filled list starts with none until selectItem or the user picks one.
    list->setCurrentIndex(-1);
}

// Selects without running the list's handler, unlike chooseItem. A position outside the list
// selects nothing: with 3 items, 0 to 2 are taken as they are, while 3 or -1 ends as -1.
void selectItem(QComboBox *list, int position)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// Gives the data set's own bytes stored by fillList, not the text on the screen, so the result
// compares equal to the items of the price data. Empty when nothing is selected.
std::string selectedItem(const QComboBox *list)
{
    const int index = list->currentIndex();
    return index < 0 ? std::string() : list->itemData(index).toByteArray().toStdString();
}

// Searches children at any depth, because many inputs sit inside group boxes. A table name without
// a control of the type asked for is a programming error, which the assert reports.
template <class Control> Control *namedChild(const QWidget &parent, std::string_view name)
{
    auto *control = parent.findChild<Control *>(
        QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
    assert(control);
    return control;
}

// Selects the item `wanted` names as a user would, so that the list's handler runs: the item at its
// position where that one has its text (two items may share a name), else the first of its text,
// else none.
void chooseItem(QComboBox *list, const ListInput &wanted)
{
    int index = -1;
    if (wanted.index >= 0) {
        const QByteArray text = QByteArray::fromStdString(wanted.text);
        // For the items A, B, B, a wanted index 2 with text B takes the second B. An index of 7
        // with text B is outside the list, so the search below gives 1, the first B.
        if (wanted.index < list->count() && list->itemData(wanted.index).toByteArray() == text)
            index = wanted.index;
        // The test of index in the condition does two jobs: it skips the search when the position
        // already matched, and it ends the search at the first match.
        for (int i = 0; index < 0 && i < list->count(); ++i) {
            if (list->itemData(i).toByteArray() == text)
                index = i;
        }
    }
    // Setting the index that is already current emits no signal, so a caller cannot count on a
    // recalculation from here; applyInputs makes its own at the end.
    list->setCurrentIndex(index);
}

// With nothing selected the index is -1 and the text empty, which chooseItem turns back into no
// selection.
ListInput listInput(const QComboBox *list)
{
    ListInput input;
    input.index = list->currentIndex();
    input.count = list->count();
    input.text = selectedItem(list);
    return input;
}

} // namespace

TTessaroquintform::TTessaroquintform(QWidget *parent) : QWidget(parent)
{
    // The flags name the title bar buttons one by one and leave out the maximize button, in
    // keeping with the fixed size below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Orientační ceník zakázkových plošných spojů firmy ")
        + QString::fromStdString(BuildFirmContact().name));
    setWindowIcon(ProgramIcon());
    // Set before the controls are built: the children inherit it, and the helpers measure captions
    // and derive their bold fonts from it.
    setFont(windowFont());
    setFixedSize(594, 387);
    buildControls();
    // The search covers direct children only, so a result label must have the window itself as its
    // parent and not a group box. The status panel's label lies inside the status bar and is
    // therefore taken from its member.
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries()) {
        QLabel *label = entry.place == OrderResult::Place::StatusPanel
            ? m_infoPanel
            : findChild<QLabel *>(QLatin1StringView(entry.name), Qt::FindDirectChildrenOnly);
        assert(label);
        // Keeps the address of the table's entry for showResult, which relies on labelEntries
        // handing out a table that outlives the window.
        m_resultLabels.emplace_back(&entry, label);
    }
    bindInputs();
    buildTabOrder();
    // Connected only now, so building the controls with their initial texts runs nothing.
    connectHandlers();
    CentreOnScreen(*this);
}

TTessaroquintform::~TTessaroquintform() = default;

// Call this once and before the first show: FormShow runs a single time and loads no prices
// without the configuration form, and a second call would add a second connection. The window
// keeps bare addresses, so both dialogs must exist for as long as it may use them.
void TTessaroquintform::attach(TKonfiguraceForm &konfigurace, TAbout &about)
{
    m_konfigurace = &konfigurace;
    m_about = &about;
    // The form's prices may differ once it has closed, so the order on the screen is calculated
    // again with them.
    connect(m_konfigurace, &TKonfiguraceForm::closed, this, &TTessaroquintform::XChange);
}

void TTessaroquintform::buildControls()
{
    buildOrderFields();
    buildOptionBoxes();
    buildMillingAndScoring();
    buildArtworkAndDigitization();
    // The first button of every group is the initial choice; set before any handler is connected.
    for (GroupRadioButton *first :
        {Jednostranna, BezMasky, Lakovani, Nevrtana, BezPotisku, NaPapire})
        first->setChecked(true);
    buildResults();
    buildButtonsAndStatus();
    // The page shows the same explanations as hints.
    for (const HelpText &help : HelpTexts()) {
        // Looks for a plain QWidget at any depth, since the texts can belong to fields, buttons or
        // lists, also inside group boxes. For that reason the loop runs after all the builders
        // above.
        auto *control = findChild<QWidget *>(
            QLatin1StringView(help.control.data(), static_cast<qsizetype>(help.control.size())));
        assert(control);
        control->setToolTip(
            QString::fromUtf8(help.text.data(), static_cast<qsizetype>(help.text.size())));
    }
}

void TTessaroquintform::buildOrderFields()
{
    // Each field is the buddy of the caption before it, which so names it for a screen reader.
    X = addField<OrderLineEdit>(this, "X", QRect(80, 8, 85, 21), QStringLiteral("0"));
    addCaption(this, QStringLiteral("Rozměr X :"), 4, 12)->setBuddy(X);
    addCaption(this, QStringLiteral("cm"), 172, 12);
    Y = addField<OrderLineEdit>(this, "Y", QRect(80, 28, 85, 21), QStringLiteral("0"));
    addCaption(this, QStringLiteral("Rozměr Y :"), 4, 32)->setBuddy(Y);
    addCaption(this, QStringLiteral("cm"), 172, 32);
    Pocet = addField<OrderLineEdit>(this, "Pocet", QRect(80, 48, 85, 21), QStringLiteral("1"));
    addCaption(this, QStringLiteral("Počet kusů :"), 4, 52)->setBuddy(Pocet);
    addCaption(this, QStringLiteral("ks"), 172, 52);

    // Material and Termin stay empty here. Their items depend on the price data and the board
    // type, and switchBoardType fills them.
    Material = new QComboBox(this);
    Material->setObjectName(QStringLiteral("Material"));
    Material->setGeometry(80, 68, 109, 21);
    addCaption(this, QStringLiteral("Materiál : "), 4, 72)->setBuddy(Material);
    Termin = new QComboBox(this);
    Termin->setObjectName(QStringLiteral("Termin"));
    Termin->setGeometry(80, 88, 109, 21);
    addCaption(this, QStringLiteral("Termín výroby:"), 4, 92)->setBuddy(Termin);

    PocetMotivu =
        addField<OrderLineEdit>(this, "PocetMotivu", QRect(132, 108, 57, 21), QStringLiteral("1"));
    addCaption(this, QStringLiteral("Počet motivů na předloze :"), 4, 112)->setBuddy(PocetMotivu);
}

void TTessaroquintform::buildOptionBoxes()
{
    QGroupBox *deska = addBox(this, QStringLiteral(" Deska "), QRect(196, 4, 117, 85));
    Jednostranna = addRadio(deska, "Jednostranna", QStringLiteral("&Jenostranná"), 20);
    Oboustranna = addRadio(deska, "Oboustranna", QStringLiteral("&Oboustranná"), 40);
    Prokovena = addRadio(deska, "Prokovena", QStringLiteral("&Prokovená"), 60);

    QGroupBox *maska = addBox(this, QStringLiteral(" Maska "), QRect(316, 4, 145, 65));
    BezMasky = addRadio(maska, "BezMasky", QStringLiteral("&Bez nepájive masky"), 20);
    Smaskou = addRadio(maska, "Smaskou", QStringLiteral("S nepájivou &maskou"), 40);

    QGroupBox *uprava = addBox(this, QStringLiteral(" Povrchová úprava "), QRect(196, 92, 117, 85));
    Lakovani = addRadio(uprava, "Lakovani", QStringLiteral("&Lakování"), 20);
    Pasivace = addRadio(uprava, "Pasivace", QStringLiteral("&Pasivace"), 40);
    Cinovani = addRadio(uprava, "Cinovani", QStringLiteral("&Cínování (HAL)"), 60);

    QGroupBox *vrtani = addBox(this, QStringLiteral(" Typ vrtání "), QRect(316, 72, 145, 85));
    Nevrtana = addRadio(vrtani, "Nevrtana", QStringLiteral("&Nevrtaná"), 20);
    RucneVrtana = addRadio(vrtani, "RucneVrtana", QStringLiteral("&Ručne Otvorů :"), 40);
    StrojneVrtana = addRadio(vrtani, "StrojneVrtana", QStringLiteral("&Strojně vrtaná"), 60);
    RucneVrtanaOtvoru = addField<OrderLineEdit>(
        vrtani, "RucneVrtanaOtvoru", QRect(108, 38, 33, 21), QStringLiteral("0"));
    // Its caption is the radio button before it, which cannot be a label's buddy.
    RucneVrtanaOtvoru->setAccessibleName(QString(RucneVrtana->text()).remove(QLatin1Char('&')));

    QGroupBox *potisk = addBox(this, QStringLiteral(" Potisk "), QRect(316, 160, 145, 85));
    BezPotisku = addRadio(potisk, "BezPotisku", QStringLiteral("Bez potisku"), 20);
    JednostranyPotisk =
        addRadio(potisk, "JednostranyPotisk", QStringLiteral("Jednostranný potisk"), 40);
    OboustrannyPotisk =
        addRadio(potisk, "OboustrannyPotisk", QStringLiteral("Oboustranný potisk"), 60);
}

void TTessaroquintform::buildMillingAndScoring()
{
    QGroupBox *frezovani = addBox(this, QStringLiteral(" Frézování "), QRect(464, 4, 125, 149));
    Frezovani = addCheckBox(frezovani, "Frezovani", QStringLiteral("&Frézování"), 20);
    addCaption(frezovani, QStringLiteral("Pojezd frézy :"), 32, 44);
    // Addresses of the members, so that the loop can create each field and store it in one go. For
    // i = 1 the top is 66 + 24 = 90, the caption reads "2 mm" at 92 and the field is kept in FR2.
    OrderLineEdit **cutters[] = {&FR1, &FR2, &FR3};
    const char *cutterNames[] = {"FR1", "FR2", "FR3"};
    for (int i = 0; i < 3; ++i) {
        const int top = 66 + 24 * i;
        *cutters[i] =
            addField<OrderLineEdit>(frezovani, cutterNames[i], QRect(40, top, 53, 21), "0");
        addCaption(frezovani, QStringLiteral("%1 mm").arg(i + 1), 12, top + 2)
            ->setBuddy(*cutters[i]);
        (*cutters[i])->setEnabled(false);
        addCaption(frezovani, QStringLiteral("cm"), 100, top + 2);
    }

    QGroupBox *drazkovani = addBox(this, QStringLiteral("Drážkování"), QRect(464, 156, 125, 89));
    Drazkovani = addCheckBox(drazkovani, "Drazkovani", QStringLiteral("&Drážkování"), 20);
    addCaption(drazkovani, QStringLiteral("Rozložení na přířezu :"), 12, 44);
    DrazkaX = addField<SpinField>(drazkovani, "DrazkaX", QRect(24, 60, 37, 22), "1");
    addCaption(drazkovani, QStringLiteral("X"), 12, 64)->setBuddy(DrazkaX);
    // Scoring starts unchecked, so both of its fields start disabled; DrazkovaniClick switches
    // them together with the check box.
    DrazkaX->setEnabled(false);
    DrazkaY = addField<SpinField>(drazkovani, "DrazkaY", QRect(80, 60, 37, 22), "1");
    addCaption(drazkovani, QStringLiteral("Y"), 68, 64)->setBuddy(DrazkaY);
    DrazkaY->setEnabled(false);
}

void TTessaroquintform::buildArtworkAndDigitization()
{
    QGroupBox *predloha = addBox(this, QStringLiteral(" Typ předlohy "), QRect(4, 132, 189, 125));
    NaPapire = addRadio(predloha, "NaPapire", QStringLiteral("Na papíře"), 20);
    NaPauzaku = addRadio(predloha, "NaPauzaku", QStringLiteral("Na pauzovacím papíře"), 40);
    NaFilmu = addRadio(predloha, "NaFilmu", QStringLiteral("Na folii nebo filmu"), 60);
    Eagle = addRadio(predloha, "Eagle", QStringLiteral("Návrhový systém EAGLE"), 80);
    Jiny = addRadio(predloha, "Jiny", QStringLiteral("Jiný elektronický formát"), 100);

    QGroupBox *digitalizace =
        addBox(this, QStringLiteral(" Digitalizace "), QRect(4, 264, 189, 97));
    // Two independent check boxes rather than a choice: both may be set at once. Neither of them
    // enables or disables DigitalizacePocet, which can be edited at any time.
    DigitalizaceVrtacky = addCheckBox(
        digitalizace, "DigitalizaceVrtacky", QStringLiteral("Digitalizace dat pro vrtačku"), 20);
    DigitalizaceVse =
        addCheckBox(digitalizace, "DigitalizaceVse", QStringLiteral("Digitalizace celé DPS"), 40);
    DigitalizacePocet = addField<OrderLineEdit>(
        digitalizace, "DigitalizacePocet", QRect(116, 62, 53, 21), QStringLiteral("0"));
    addCaption(digitalizace, QStringLiteral("Počet pinu na DPS :"), 12, 64)
        ->setBuddy(DigitalizacePocet);
}

void TTessaroquintform::buildResults()
{
    const QFont bold = boldFont(font());
    const QString zero = QStringLiteral("0,00");
    addCaption(this, QStringLiteral("Zakázka celkem :"), 204, 188, true);
    CenaCelkem = addResultLabel(this, "CenaCelkem", QRect(196, 212, 121, 29), zero);
    CenaCelkem->setFont(boldFont(font(), 19));
    CenaCelkem->setAlignment(Qt::AlignCenter);
    SetTextColour(CenaCelkem, QColor(255, 0, 0));

    // One line of the price table, with the VAT price in the left column and the price without VAT
    // in the right. The names are what the constructor finds the labels by, and the two addresses
    // tell the loop which members to store them in.
    struct PriceRow
    {
        const char *caption;
        int top;
        const char *withVat;
        const char *withoutVat;
        QLabel **withVatLabel;
        QLabel **withoutVatLabel;
    };
    const PriceRow rows[] = {
        {"Digitalizace :", 256, "CenaDigit", "CenaDigitBD", &CenaDigit, &CenaDigitBD},
        {"Filmová předloha :", 272, "CenaFilm", "CenaFilmBD", &CenaFilm, &CenaFilmBD},
        {"Tech. příprava :", 288, "CenaPriprava", "CenaPripravaBD", &CenaPriprava, &CenaPripravaBD},
        {"Plošný spoj / ks :", 304, "Cena", "CenaBD", &Cena, &CenaBD},
    };
    for (const PriceRow &row : rows) {
        // The captions in the table are narrow literals with Czech letters, so they need decoding
        // as UTF-8, unlike the plain ASCII object names.
        addCaption(this, QString::fromUtf8(row.caption), 204, row.top, true);
        QLabel *withVat = addResultLabel(this, row.withVat, QRect(316, row.top, 68, 13), zero);
        QLabel *withoutVat =
            addResultLabel(this, row.withoutVat, QRect(404, row.top, 68, 13), zero);
        addCaption(this, QStringLiteral("/"), 388, row.top, true);
        for (QLabel *label : {withVat, withoutVat}) {
            label->setFont(bold);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        SetTextColour(withVat, QColor(0, 0, 255));
        *row.withVatLabel = withVat;
        *row.withoutVatLabel = withoutVat;
    }

    addCaption(this, QStringLiteral("Doporučený počet předloh (orientační) :"), 204, 324, true);
    PocetPredloh = addResultLabel(this, "PocetPredloh", QRect(436, 324, 37, 13), "1");
    PocetPredloh->setFont(bold);

    addCaption(this, QStringLiteral("Plocha/ks :"), 204, 348);
    // The width of 0 is only a start: the next line fits the label to its text, and showResult
    // does so again after each calculation. PlochaCelkem keeps its 62 pixels.
    Plocha = addResultLabel(this, "Plocha", QRect(264, 348, 0, 13), QStringLiteral("0,00 dm2"));
    Plocha->resize(Plocha->sizeHint().width(), 13);
    addCaption(this, QStringLiteral("Plocha celkem :"), 328, 348);
    PlochaCelkem =
        addResultLabel(this, "PlochaCelkem", QRect(408, 348, 62, 13), QStringLiteral("0,00 dm2"));
}

void TTessaroquintform::buildButtonsAndStatus()
{
    BitBtn2 = new QPushButton(
        style()->standardIcon(QStyle::SP_MessageBoxInformation), QStringLiteral("Kontakt"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(484, 256, 105, 49);
    BitBtn2->setIconSize(QSize(24, 24));
    BitBtn4 = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Konec"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry(484, 312, 105, 47);
    // Enter presses the focused one, as Space does. Outside a dialog an auto-default button is
    // no default button: Enter elsewhere in the window presses neither.
    for (QPushButton *button : {BitBtn2, BitBtn4}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    // The window is a plain QWidget without a main window's layout, so the status bar is an
    // ordinary child that has to be placed by hand.
    Info = new QStatusBar(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setSizeGripEnabled(false);
    // 368 + 19 = 387, the fixed height of the window, so the bar ends exactly at its lower edge.
    Info->setGeometry(0, 368, 594, 19);
    m_infoPanel = new QLabel(Info);
    m_infoPanel->setObjectName(QStringLiteral("InfoPanel"));
    m_infoPanel->setTextFormat(Qt::PlainText);
    m_infoPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Info->addWidget(m_infoPanel, 1);
}

void TTessaroquintform::buildTabOrder()
{
    // Only the selected button of a group is a tab stop (GroupRadioButton sees to that), so all
    // buttons of a group stand together here where their group's stop belongs.
    const QWidget *chain[] = {Jednostranna, Oboustranna, Prokovena, BezMasky, Smaskou, Lakovani,
        Pasivace, Cinovani, BezPotisku, JednostranyPotisk, OboustrannyPotisk, Nevrtana, RucneVrtana,
        StrojneVrtana, RucneVrtanaOtvoru, Frezovani, FR1, FR2, FR3, Drazkovani, DrazkaX, DrazkaY,
        NaPapire, NaPauzaku, NaFilmu, Eagle, Jiny, DigitalizaceVrtacky, DigitalizacePocet,
        DigitalizaceVse, X, Y, Pocet, Material, Termin, PocetMotivu, BitBtn2, BitBtn4};
    // Each call places one control directly behind its predecessor, so the pairs must be linked
    // from front to back. A control added to the window needs its place in the chain as well.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(const_cast<QWidget *>(chain[i - 1]), const_cast<QWidget *>(chain[i]));
}

// Pairs each entry of the OrderInputs tables with its control, once, so that readInputs and
// applyInputs can walk the pairs without searching. Only the addresses of the entries are kept, so
// the tables must outlive the window.
void TTessaroquintform::bindInputs()
{
    for (const OrderInputs::TextEntry &entry : OrderInputs::textEntries())
        m_textFields.emplace_back(&entry, namedChild<OrderLineEdit>(*this, entry.name));
    for (const OrderInputs::RadioGroupEntry &group : OrderInputs::radioGroups()) {
        std::vector<GroupRadioButton *> buttons;
        for (const OrderInputs::Choice &choice : group.choices)
            buttons.push_back(namedChild<GroupRadioButton>(*this, choice.name));
        // The buttons stand in the same order as group.choices. Both readInputs and applyInputs
        // depend on that, using one index for the choice and its button.
        m_radioGroups.emplace_back(&group, std::move(buttons));
    }
    for (const OrderInputs::CheckBoxEntry &entry : OrderInputs::checkBoxEntries())
        m_checkBoxes.emplace_back(&entry, namedChild<QCheckBox>(*this, entry.name));
    for (const OrderInputs::ListEntry &entry : OrderInputs::listEntries())
        m_lists.emplace_back(&entry, namedChild<QComboBox>(*this, entry.name));
}

void TTessaroquintform::connectHandlers()
{
    // The casts give the list a single element type, which the loop needs, as DrazkaX and DrazkaY
    // are spin fields.
    for (OrderLineEdit *field :
        {X, Y, Pocet, PocetMotivu, RucneVrtanaOtvoru, FR1, FR2, FR3, DigitalizacePocet,
            static_cast<OrderLineEdit *>(DrazkaX), static_cast<OrderLineEdit *>(DrazkaY)})
        connect(field, &QLineEdit::textChanged, this, &TTessaroquintform::XChange);

    // Program fills and selections run under QSignalBlocker, so only the user's change gets here.
    connect(Material, &QComboBox::currentIndexChanged, this, &TTessaroquintform::XChange);
    connect(Termin, &QComboBox::currentIndexChanged, this, &TTessaroquintform::XChange);

    // A radio button fires when it becomes selected; the one it unselects fires nothing.
    const auto whenSelected = [this](QAbstractButton *radio, void (TTessaroquintform::*handler)()) {
        // toggled is emitted for both buttons of a change, the one switched on and the one
        // switched off. Without the test on checked, one click would calculate twice, the board
        // type's handlers included.
        connect(radio, &QAbstractButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    for (QAbstractButton *radio : {BezMasky, Smaskou, Lakovani, Pasivace, Cinovani, BezPotisku,
             JednostranyPotisk, OboustrannyPotisk, Nevrtana, RucneVrtana, StrojneVrtana, NaPapire,
             NaPauzaku, NaFilmu, Eagle, Jiny})
        whenSelected(radio, &TTessaroquintform::XChange);
    // The board types do not go straight to XChange, because the materials and terms on offer
    // differ between single-sided and double-sided boards and have to be replaced first.
    whenSelected(Jednostranna, &TTessaroquintform::JednostrannaClick);
    whenSelected(Oboustranna, &TTessaroquintform::OboustrannaClick);
    whenSelected(Prokovena, &TTessaroquintform::ProkovenaClick);

    connect(DigitalizaceVrtacky, &QAbstractButton::toggled, this, &TTessaroquintform::XChange);
    connect(DigitalizaceVse, &QAbstractButton::toggled, this, &TTessaroquintform::XChange);
    connect(Frezovani, &QAbstractButton::toggled, this, &TTessaroquintform::FrezovaniClick);
    connect(Drazkovani, &QAbstractButton::toggled, this, &TTessaroquintform::DrazkovaniClick);

    // These four fields pass the focus on at Enter, so the main figures can be typed in one go:
    // from X to Y and Pocet, then to PocetMotivu and back to X.
    connect(X, &OrderLineEdit::characterTyped, this, &TTessaroquintform::XKeyPress);
    connect(Y, &OrderLineEdit::characterTyped, this, &TTessaroquintform::XKeyPress);
    connect(Pocet, &OrderLineEdit::characterTyped, this, &TTessaroquintform::PocetKeyPress);
    connect(
        PocetMotivu, &OrderLineEdit::characterTyped, this, &TTessaroquintform::PocetMotivuKeyPress);

    connect(BitBtn2, &QPushButton::clicked, this, &TTessaroquintform::BitBtn2Click);
    // The form may sit in a window with a menu bar; closing that window ends the program.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { window()->close(); });
}

// A window can be shown more than once, for example after being hidden, but the price data is to
// be loaded only the first time.
void TTessaroquintform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        // Set before the call, so that a show event arriving while FormShow is still running does
        // not start a second load.
        m_shown = true;
        FormShow();
    }
}

// Nothing follows exec here because the recalculation hangs on the form's closed signal, which
// attach connects to XChange.
void TTessaroquintform::BitBtn3Click()
{
    if (m_konfigurace)
        m_konfigurace->exec();
}

// Disabled fields keep their texts and readInputs still hands them over; whether milling is
// ordered is told by the check box's own member. Switching it off and on again therefore brings
// back the lengths typed before.
void TTessaroquintform::FrezovaniClick()
{
    const bool milling = Frezovani->isChecked();
    FR1->setEnabled(milling);
    FR2->setEnabled(milling);
    FR3->setEnabled(milling);
    XChange();
}

void TTessaroquintform::DrazkovaniClick()
{
    const bool scoring = Drazkovani->isChecked();
    DrazkaX->setEnabled(scoring);
    DrazkaY->setEnabled(scoring);
    XChange();
}

// The single way from the controls to the figures: it reads all inputs afresh and keeps nothing
// from the previous run, so it may be called at any time and any number of times. The signal goes
// out after the labels are written, so a receiver finds the new figures on the screen.
void TTessaroquintform::XChange()
{
    // Before attach() there is no price data set to calculate with.
    if (!m_konfigurace)
        return;
    showResult(Calculate(readInputs(), m_konfigurace->prices()));
    emit calculated();
}

void TTessaroquintform::FormShow()
{
    X->setFocus(Qt::OtherFocusReason);
    // The window is not active yet, so the field sees no focus event to select its text by.
    X->selectAll();
    if (!m_konfigurace)
        return;
    DataFileLoadReport report;
    try {
        // Trouble shows in two ways. An exception ends this method before the lists are filled,
        // whereas a load that returns an incomplete report is used for pricing and mentioned to
        // the user afterwards.
        report = m_konfigurace->LoadPriceData();
    } catch (const std::exception &error) {
        // The window opens anyway, with empty lists, and keeps working on what the load left.
        ShowDataFileError(this, error);
        return;
    }
    // Called directly, because Jednostranna has been checked since buildControls: checking it
    // again would emit no signal, and the lists would stay empty.
    JednostrannaClick();
    // Priced as it stands, but the customer should know the figures may be off.
    if (!report.isComplete())
        ShowMessage(this, QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
            QString::fromStdString(IncompleteDataFileText(m_konfigurace->dataFilePath(), report)));
}

// Enter arrives as a carriage return. The next control is the one set in buildTabOrder. Other
// characters need nothing here, since the change of text already starts a calculation.
void TTessaroquintform::XKeyPress(QChar key)
{
    if (key == u'\r')
        focusNextChild();
}

void TTessaroquintform::PocetMotivuKeyPress(QChar key)
{
    if (key == u'\r')
        X->setFocus(Qt::OtherFocusReason);
}

void TTessaroquintform::PocetKeyPress(QChar key)
{
    // Material and term are lists; Enter passes over them.
    if (key == u'\r')
        PocetMotivu->setFocus(Qt::OtherFocusReason);
}

// The check belongs here, as switchBoardType uses the configuration form without testing for it;
// the same holds for OboustrannaClick.
void TTessaroquintform::JednostrannaClick()
{
    if (!m_konfigurace)
        return;
    switchBoardType(false);
}

void TTessaroquintform::OboustrannaClick()
{
    if (!m_konfigurace)
        return;
    switchBoardType(true);
}

void TTessaroquintform::ProkovenaClick()
{
    // The notice separates its lines with carriage returns, which are turned into line feeds for
    // the message box.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informace"),
        QString::fromUtf8(PlatedThroughNotice.data(), qsizetype(PlatedThroughNotice.size()))
            .replace(QLatin1Char('\r'), QLatin1Char('\n')),
        QMessageBox::NoButton, this);
    QPushButton *ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Makes Esc and the close box count as OK, so every way out of the message leads on to the
    // fallback below.
    box.setEscapeButton(ok);
    // Waits until the message is closed. Until then Prokovena is the selected button, but this
    // handler calculates nothing for it.
    box.exec();
    // Plated-through boards have no prices yet: fall back to double-sided, which refills the
    // lists and recalculates through OboustrannaClick.
    Oboustranna->setChecked(true);
}

// The contact dialog comes from attach; before that the button does nothing.
void TTessaroquintform::BitBtn2Click()
{
    if (m_about)
        m_about->exec();
}

// Needs the configuration form to be set. Both lists are refilled with their signals blocked, so
// the XChange between them is the only calculation started here.
void TTessaroquintform::switchBoardType(bool doubleSided)
{
    const PriceDataSet &prices = m_konfigurace->prices();
    // The selected material has to be read before fillList clears the list. BoardMaterials
    // receives it with the board type and returns the new items together with the position to
    // select.
    const BoardList materials = BoardMaterials(prices, doubleSided, selectedItem(Material));
    fillList(Material, materials.items);
    selectItem(Material, materials.selected);

    // This run sees the new materials with the old terms; the term refill below recalculates
    // nothing, so the figures stay those of this run until the next input change.
    XChange();

    const BoardList terms = BoardTerms(prices, doubleSided, selectedItem(Termin));
    fillList(Termin, terms.items);
    // Without terms the list keeps the empty selection that fillList left.
    if (!terms.items.empty())
        selectItem(Termin, terms.selected);
}

// Collects the window's state through the pointers to members in the tables, so a new input needs
// a table entry and a control of that name but no code here. Texts are passed on as typed, in
// UTF-8 and unparsed; list texts stay in the data set's own bytes.
OrderInputs TTessaroquintform::readInputs() const
{
    OrderInputs inputs;
    for (const auto &[entry, field] : m_textFields)
        inputs.*entry->member = field->text().toStdString();
    for (const auto &[entry, list] : m_lists)
        inputs.*entry->member = listInput(list);
    // Writes the member of every choice, the unselected ones too, so the group's state does not
    // depend on the initial values of OrderInputs.
    for (const auto &[group, buttons] : m_radioGroups) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            inputs.*group->choices[i].member = buttons[i]->isChecked();
    }
    for (const auto &[entry, box] : m_checkBoxes)
        inputs.*entry->member = box->isChecked();
    return inputs;
}

// Puts a whole order into the window by setting the controls with their signals on, so that the
// usual handlers refill lists and enable fields. Those handlers may calculate several times from a
// mix of old and new inputs; only the run at the end sees the complete order.
void TTessaroquintform::applyInputs(const OrderInputs &order)
{
    const auto select = [&order](const auto &group) {
        // The result points into the group's choices, so its distance from their start is also the
        // button's index: the third choice gives 2 and thus the third button. A group without a
        // selected choice keeps the button it has.
        if (const OrderInputs::Choice *choice = order.selected(*group.first))
            group.second[static_cast<std::size_t>(choice - group.first->choices.data())]
                ->setChecked(true);
    };
    // The board type first: its handler refills the material and term lists.
    const auto isBoardType = [](const auto &group) {
        // Recognises the board type group by the member of its first choice and not by its place
        // in the table, so the groups may be reordered, but Jednostranna has to stay first in its
        // own.
        return group.first->choices.front().member == &OrderInputs::Jednostranna;
    };
    // An order with Prokovena brings up the notice, as a click would, and continues as
    // double-sided. If the wanted type is already selected, no handler runs and the lists stay as
    // they are.
    for (const auto &group : m_radioGroups) {
        if (isBoardType(group))
            select(group);
    }
    for (const auto &[entry, list] : m_lists)
        chooseItem(list, order.*entry->member);
    // The other groups and the check boxes, whose handlers enable their fields.
    for (const auto &group : m_radioGroups) {
        if (!isBoardType(group))
            select(group);
    }
    for (const auto &[entry, box] : m_checkBoxes)
        box->setChecked(order.*entry->member);
    // The fields last, then one run over the whole order, whatever changed on the way.
    for (const auto &[entry, field] : m_textFields)
        field->setText(QString::fromStdString(order.*entry->member));
    XChange();
}

void TTessaroquintform::focusFirstField()
{
    X->setFocus(Qt::OtherFocusReason);
}

// Writes each text the calculation has produced, the status panel's included; a null from written
// means that this label is left alone.
void TTessaroquintform::showResult(const OrderResult &result)
{
    for (const auto &[entry, label] : m_resultLabels) {
        // An early end leaves the previous recommendation standing.
        if (const std::string *text = entry->written(result))
            label->setText(QString::fromStdString(*text));
    }
    // The label was sized for its previous text, and a longer area would be cut off at the old
    // width.
    Plocha->resize(Plocha->sizeHint().width(), Plocha->height());
}
