// Thousands of random user actions on the order window, checked against the test's own record of
// what the user set: after every action each label and the status panel must show what the
// calculation gives for that record, with exactly the runs the record says, and the focus, texts,
// lists and buttons must be where the record has them. A failure names the seed and the action;
// TESSAROQUINT_MODEL_SEED and TESSAROQUINT_MODEL_ACTIONS replay or extend a run.

#include "tests/gui/app/window_harness.h"

#include "pricing/calculation.h"
#include "pricing/lists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <random>

namespace {

// The order's controls by kind, as the record and the actions use them.
struct TextField
{
    // Points into the entry table's own name data, not a copy. It is used as a C string for
    // lookups and messages, so the table must outlive these lists and its names must end in a null
    // character.
    const char *name;
    // A pointer to member, so one entry serves to read and write the field in whichever
    // OrderInputs the caller holds; here that is the model's `in`.
    std::string OrderInputs::*member;
    // Spin fields refuse some typed characters and are brought back within 1 to 500 when the focus
    // leaves them.
    bool spin;
};

struct Radio
{
    const char *name;
    bool OrderInputs::*member;
    int group; // in the order of the boxes; group 0 is the board type
};

struct Check
{
    const char *name;
    bool OrderInputs::*member;
};

// Built from the table in OrderInputs, so a field added there is acted on and checked without a
// change here. The size and order of this list also decide which field a random draw hits, so
// changing the table changes what a given seed does.
const std::vector<TextField> TextFields = [] {
    std::vector<TextField> fields;
    for (const auto &entry : OrderInputs::textEntries())
        fields.push_back(
            {entry.name.data(), entry.member, entry.kind == OrderInputs::TextKind::Spin});
    return fields;
}();

// Flattens the radio groups into one list and gives each button the number of its group. That
// number later picks the ring in BoxRings, so BoxRings must list the boxes in the same order as
// radioGroups().
const std::vector<Radio> Radios = [] {
    std::vector<Radio> radios;
    int group = 0;
    for (const auto &entry : OrderInputs::radioGroups()) {
        for (const auto &choice : entry.choices)
            radios.push_back({choice.name.data(), choice.member, group});
        ++group;
    }
    return radios;
}();

const std::vector<Check> Checks = [] {
    std::vector<Check> checks;
    for (const auto &entry : OrderInputs::checkBoxEntries())
        checks.push_back({entry.name.data(), entry.member});
    return checks;
}();

// The tab order as the user meets it; which of these are stops depends on the record.
const char *const TabChain[] = {"Jednostranna", "Oboustranna", "Prokovena", "BezMasky", "Smaskou",
    "Lakovani", "Pasivace", "Cinovani", "BezPotisku", "JednostranyPotisk", "OboustrannyPotisk",
    "Nevrtana", "RucneVrtana", "StrojneVrtana", "RucneVrtanaOtvoru", "Frezovani", "FR1", "FR2",
    "FR3", "Drazkovani", "DrazkaX", "DrazkaY", "NaPapire", "NaPauzaku", "NaFilmu", "Eagle", "Jiny",
    "DigitalizaceVrtacky", "DigitalizacePocet", "DigitalizaceVse", "X", "Y", "Pocet", "Material",
    "Termin", "PocetMotivu", "BitBtn2", "BitBtn4"};

// The focusable controls of each radio box, in tab order: where the arrow keys go.
const std::vector<std::string> BoxRings[] = {
    {"Jednostranna", "Oboustranna", "Prokovena"},
    {"BezMasky", "Smaskou"},
    {"Lakovani", "Pasivace", "Cinovani"},
    {"BezPotisku", "JednostranyPotisk", "OboustrannyPotisk"},
    {"Nevrtana", "RucneVrtana", "StrojneVrtana", "RucneVrtanaOtvoru"},
    {"NaPapire", "NaPauzaku", "NaFilmu", "Eagle", "Jiny"},
};

// A sign and decimal digits that fit an int: what a spin field counts as a whole number.
std::optional<int> wholeNumber(const std::string &text)
{
    // Reads an optional sign and then digits to the end of the text. "+7" gives 7 and "-20" gives
    // -20, while "2.5", "3,5" and "1 " give nothing.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text and a lone sign both end here, since neither has a digit.
    if (i == text.size())
        return std::nullopt;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checking after every digit keeps the sum from overflowing however long the text is. The
        // bound is one above the largest int because -2147483648 is still valid.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    const long long value = negative ? -magnitude : magnitude;
    // Catches the one value the loop lets through without a minus sign: "2147483648" is one too
    // large for an int.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

// Returns null for a name that is not a text field, which callers use to tell the kinds of control
// apart. The pointer stays valid because the list is constant after start-up.
const TextField *findTextField(const std::string &name)
{
    for (const TextField &field : TextFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

// Returns null for names that are not radio buttons, among them RucneVrtanaOtvoru, the text field
// that shares a ring with the drilling buttons.
const Radio *findRadio(const std::string &name)
{
    for (const Radio &radio : Radios)
        if (name == radio.name)
            return &radio;
    return nullptr;
}

// The test's own record of the order and of what the window must show.
struct Model
{
    // Sets the labels to their texts from before any calculation, then makes the first board
    // switch, which counts one run. A new record therefore stands where the window stands after a
    // successful start. It keeps a reference to the prices, so they must outlive the record.
    explicit Model(const PriceDataSet &data) : prices(data)
    {
        shown.Plocha = shown.PlochaCelkem = "0,00 dm2";
        shown.Cena = shown.CenaBD = shown.CenaPriprava = shown.CenaPripravaBD = "0,00";
        shown.CenaDigit = shown.CenaDigitBD = shown.CenaFilm = shown.CenaFilmBD = "0,00";
        shown.CenaCelkem = "0,00";
        // Needs a starting value because a calculation may leave this label unwritten, and run()
        // then carries the old text on.
        shown.PocetPredloh = "1";
        switchBoard(0);
    }

    // Depends on the two check boxes alone: three fields follow Frezovani and two follow
    // Drazkovani. Other names count as enabled.
    bool enabled(const std::string &name) const
    {
        if (name == "FR1" || name == "FR2" || name == "FR3")
            return in.Frezovani;
        if (name == "DrazkaX" || name == "DrazkaY")
            return in.Drazkovani;
        return true;
    }

    // A radio button is a stop only while it is selected, so each box offers one button to the Tab
    // key. For other controls a stop is the same as being enabled.
    bool tabStop(const std::string &name) const
    {
        if (const Radio *radio = findRadio(name))
            return in.*(radio->member);
        return enabled(name);
    }

    // Walks the chain from the given control until it meets a stop, going round at either end. The
    // start itself need not be a stop: from an unselected Prokovena with Oboustranna selected,
    // backward gives Oboustranna and forward gives the selected mask button.
    std::string nextStop(const std::string &from, bool forward) const
    {
        const auto size = static_cast<std::ptrdiff_t>(std::size(TabChain));
        const auto at =
            std::find(std::begin(TabChain), std::end(TabChain), from) - std::begin(TabChain);
        for (std::ptrdiff_t step = 1; step <= size; ++step) {
            // The second addition of size is for going backward, where C++ leaves a negative
            // remainder. From position 0 of the 38 names, one step back gives -1, then 37, the
            // last name.
            const std::ptrdiff_t i = ((forward ? at + step : at - step) % size + size) % size;
            if (tabStop(TabChain[i]))
                return TabChain[i];
        }
        return from;
    }

    // Recalculates from the whole record and counts the run. The count is later compared with the
    // window's own signals, so call this exactly once where the window is expected to calculate
    // once.
    void run()
    {
        OrderResult result = Calculate(in, prices);
        // The label keeps its former text when the calculation gives none, so the previous one is
        // copied before `shown` is replaced. This also means the field always holds a value when
        // the labels are compared.
        if (!result.PocetPredloh)
            result.PocetPredloh = shown.PocetPredloh;
        shown = result;
        ++runs;
    }

    // Leaving a spin field brings a whole number back within its limits.
    void focusTo(const std::string &name)
    {
        // Without a change of focus no field is left, so an out-of-range number stays as typed.
        if (name == focus)
            return;
        // Must be looked up before `focus` is overwritten, as it is the field being left that may
        // need correcting.
        const TextField *old = findTextField(focus);
        focus = name;
        if (old && old->spin) {
            std::string &text = in.*(old->member);
            const std::optional<int> number = wholeNumber(text);
            // Only a whole number outside the limits is rewritten: "999" becomes "500" and "-7"
            // becomes "1", each with one run. "2.5", an empty text and "+7" stay as they are and
            // cause no run.
            if (number && (*number < 1 || *number > 500)) {
                text = std::to_string(std::clamp(*number, 1, 500));
                run();
            }
        }
    }

    // Moves the selection within one group and makes the one run that goes with it. The focus is
    // not touched; callers move it first with focusTo().
    void select(const Radio &radio)
    {
        // Choosing the button that is already selected changes nothing and must not count a run.
        if (in.*(radio.member))
            return;
        for (const Radio &other : Radios)
            if (other.group == radio.group)
                in.*(other.member) = false;
        in.*(radio.member) = true;
        // The board type does not run here because switchBoard() makes its own run; a second one
        // would put the count out by one.
        if (radio.group != 0)
            run();
        else if (std::string_view(radio.name) == "Jednostranna")
            switchBoard(0);
        else
            switchBoard(1); // double-sided, and plated-through falls back to it
    }

    // Type 0 is single-sided and 1 is double-sided. Prokovena is always cleared, so it does not
    // stay selected in the record and each click on it counts as a new selection.
    void switchBoard(int type)
    {
        in.Jednostranna = type == 0;
        in.Oboustranna = type == 1;
        in.Prokovena = false;
        // The text chosen so far is passed along, so that the same material can be found again in
        // the other list.
        const BoardList materialList = BoardMaterials(prices, type == 1, in.Material.text);
        materials = materialList.items;
        setList(in.Material, materials, materialList.selected);
        // The run must stand between the two refills: the figures come from the new materials and
        // the term still chosen from the old list. Moving it below the terms would give other
        // figures than the window shows. At start-up the term is still empty here.
        run();

        const BoardList termList = BoardTerms(prices, type == 1, in.Termin.text);
        terms = termList.items;
        setList(in.Termin, terms, termList.selected);
    }

    // Brings count, index and text into step with a list. A position outside the list, or an empty
    // list, gives index -1 and an empty text.
    static void setList(ListInput &list, const std::vector<std::string> &items, int position)
    {
        list.count = static_cast<int>(items.size());
        list.index = position >= 0 && position < list.count ? position : -1;
        list.text = list.index >= 0 ? items[static_cast<std::size_t>(list.index)] : std::string();
    }

    // A pick by the user. Choosing the current item again, or a position outside the list, leaves
    // the record alone and counts no run.
    void pick(bool material, int position)
    {
        ListInput &list = material ? in.Material : in.Termin;
        if (position == list.index || position < 0 || position >= list.count)
            return;
        setList(list, material ? materials : terms, position);
        run();
    }

    const PriceDataSet &prices;
    OrderInputs in;
    // The item names are kept because a later pick needs the text at its position, while ListInput
    // holds only the chosen one.
    std::vector<std::string> materials;
    std::vector<std::string> terms;
    std::string focus = "X";
    OrderResult shown;
    // Total since start-up, including the run of the first board switch; it is not reset between
    // actions.
    int runs = 0;
};

// Gives a description of the first label that differs, or an empty string when all agree. It needs
// a result in which every label has a text, because written() is dereferenced without a check;
// run() sees to that for PocetPredloh.
QString resultMismatch(const ProgramUnderTest &program, const OrderResult &shown)
{
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries()) {
        const bool panel = entry.place == OrderResult::Place::StatusPanel;
        const QString onScreen = panel ? program.statusText() : program.text(entry.name.data());
        const QString expected = QString::fromStdString(*entry.written(shown));
        if (onScreen != expected)
            return QStringLiteral("%1 shows \"%2\", the record gives \"%3\"")
                .arg(panel ? QStringLiteral("status panel")
                           : QStringLiteral("label ") + QLatin1StringView(entry.name),
                    onScreen, expected);
    }
    return {};
}

// Compares inputs first, then the focus, and the calculated labels last. A wrong input is thus
// named as such rather than showing up only as a wrong price.
QString stateMismatch(const ProgramUnderTest &program, const Model &model)
{
    for (const TextField &field : TextFields) {
        const auto *edit = program.control<QLineEdit>(field.name);
        const QString expected = QString::fromStdString(model.in.*(field.member));
        if (edit->text() != expected)
            return QStringLiteral("%1 holds \"%2\", the record \"%3\"")
                .arg(QLatin1StringView(field.name), edit->text(), expected);
        if (edit->isEnabled() != model.enabled(field.name))
            return QStringLiteral("%1 enabled state differs").arg(QLatin1StringView(field.name));
    }
    for (const Radio &radio : Radios)
        if (program.control<QRadioButton>(radio.name)->isChecked() != model.in.*(radio.member))
            return QStringLiteral("%1 selection differs").arg(QLatin1StringView(radio.name));
    for (const Check &check : Checks)
        if (program.control<QCheckBox>(check.name)->isChecked() != model.in.*(check.member))
            return QStringLiteral("%1 tick differs").arg(QLatin1StringView(check.name));
    for (const auto &entry : OrderInputs::listEntries()) {
        const char *name = entry.name.data();
        const ListInput *list = &(model.in.*entry.member);
        const auto *combo = program.control<QComboBox>(name);
        // Only the number of items and the position are compared here. A wrong item text would
        // show only through its effect on the figures.
        if (combo->count() != list->count || combo->currentIndex() != list->index)
            return QStringLiteral("%1 has item %2 of %3, the record %4 of %5")
                .arg(QLatin1StringView(name))
                .arg(combo->currentIndex())
                .arg(combo->count())
                .arg(list->index)
                .arg(list->count);
    }
    if (program.focusName() != QString::fromStdString(model.focus))
        return QStringLiteral("focus is on %1, the record has %2")
            .arg(program.focusName(), QString::fromStdString(model.focus));
    return resultMismatch(program, model.shown);
}

// Characters typed into fields: digits, both decimal separators, signs, blanks and letters,
// one of them Czech; the spin fields refuse all but digits, signs and the decimal separators.
struct Typed
{
    // The event carries both the key code and the text, because a text field inserts the text and
    // not the code.
    Qt::Key key;
    char16_t character;
};
const Typed Typeable[] = {{Qt::Key_0, u'0'}, {Qt::Key_1, u'1'}, {Qt::Key_2, u'2'},
    {Qt::Key_3, u'3'}, {Qt::Key_5, u'5'}, {Qt::Key_7, u'7'}, {Qt::Key_9, u'9'},
    {Qt::Key_Comma, u','}, {Qt::Key_Period, u'.'}, {Qt::Key_Minus, u'-'}, {Qt::Key_Plus, u'+'},
    {Qt::Key_Space, u' '}, {Qt::Key_A, u'a'}, {Qt::Key_E, u'e'}, {Qt::Key_Eacute, u'é'}};

// Must accept exactly what the spin field's own filter accepts. If the two part, the record's text
// and number of runs drift from the window's.
bool spinAccepts(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u',' || c == u'.';
}

// Does each action twice, first on the window through real events and then on the record, so that
// the two can be compared afterwards. All choices come from one random generator, so adding,
// removing or reordering a draw changes everything a seed does from there on.
class Driver
{
public:
    Driver(ProgramUnderTest &program, Model &model, std::uint32_t seed)
        : m_program(program), m_model(model), m_random(seed)
    {
    }

    // One random action on the window and the same on the record; returns what it did.
    QString act()
    {
        // The repeated cases are weights: of 14 equally likely numbers, 3 append text and 2
        // replace it, while each remaining action has one. The last number, 13, falls to the
        // default.
        switch (pick(14)) {
        case 0:
        case 1:
        case 2:
            return typeInto(randomField(), true);
        case 3:
        case 4:
            return typeInto(randomField(), false);
        case 5:
            return backspace(randomField());
        case 6:
            return clickRadio(Radios[pick(std::size(Radios))]);
        case 7:
            return arrow();
        case 8:
            return clickCheck(Checks[pick(std::size(Checks))]);
        case 9:
            return pickByMouse(pick(2) == 0);
        case 10:
            return pickByKey(pick(2) == 0);
        case 11:
            return stepSpin(pick(2) == 0 ? "DrazkaX" : "DrazkaY");
        case 12:
            return tab();
        default:
            return enterOrSpace();
        }
    }

    // Once set it stays set, so the caller can ask after the action has ended.
    bool boxStuck() const { return m_boxStuck; }

private:
    // Draws a position from 0 to count - 1. The count must not be 0, since the subtraction would
    // wrap round to a huge bound. The standard leaves the way numbers are mapped to the library,
    // so a seed may give other actions with another standard library.
    std::size_t pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

    const TextField &randomField() { return TextFields[pick(std::size(TextFields))]; }

    template <class Widget = QWidget> Widget *widget(const std::string &name) const
    {
        return m_program.control<Widget>(name.c_str());
    }

    // Taken from the record, not from the application. The comparison after the previous action
    // has already shown that the two agree.
    QWidget *focusWidget() const { return widget(m_model.focus); }

    // Clicks near the left edge of the field and moves the recorded focus only if the field is
    // enabled, as a disabled one does not take it.
    void clickInto(const TextField &field)
    {
        auto *edit = widget<QLineEdit>(field.name);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        if (m_model.enabled(field.name))
            m_model.focusTo(field.name);
    }

    // Types one to three random characters, either after the existing text or in place of it, and
    // applies each to the record as the field should take it.
    QString typeInto(const TextField &field, bool append)
    {
        QString typed;
        clickInto(field);
        if (!m_model.enabled(field.name))
            return QStringLiteral("click into disabled %1").arg(QLatin1StringView(field.name));
        auto *edit = widget<QLineEdit>(field.name);
        std::string &text = m_model.in.*(field.member);
        bool selected = false;
        if (append) {
            // The click may have put the cursor in the middle of the text; End makes the typed
            // characters land where the record appends them.
            QTest::keyClick(edit, Qt::Key_End);
        } else {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            // With an empty text there is nothing to select, and typing simply starts the text.
            selected = !text.empty();
        }
        const std::size_t count = 1 + pick(3);
        for (std::size_t i = 0; i < count; ++i) {
            const Typed &key = Typeable[pick(std::size(Typeable))];
            const QString character(QChar(key.character));
            QTest::sendKeyEvent(QTest::Click, edit, key.key, character, Qt::NoModifier);
            typed += character;
            // A refused character changes neither the text nor the selection, so `selected` has to
            // survive it. With "12" selected, typing "a" and then "5" leaves "5" after one run.
            if (field.spin && !spinAccepts(key.character))
                continue;
            const std::string utf8 = character.toStdString();
            // The first accepted character replaces a selected text and later ones append. Each
            // counts one run, even when it puts back the same text.
            text = selected ? utf8 : text + utf8;
            selected = false;
            m_model.run();
        }
        return QStringLiteral("%1 \"%2\" into %3")
            .arg(append ? QStringLiteral("type") : QStringLiteral("select all, type"), typed,
                QLatin1StringView(field.name));
    }

    QString backspace(const TextField &field)
    {
        clickInto(field);
        if (!m_model.enabled(field.name))
            return QStringLiteral("click into disabled %1").arg(QLatin1StringView(field.name));
        auto *edit = widget<QLineEdit>(field.name);
        std::string &text = m_model.in.*(field.member);
        // One time in three the whole text is deleted at once, which is a single run however long
        // it was. Deleting from an empty field counts none.
        if (pick(3) == 0) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            if (!text.empty()) {
                text.clear();
                m_model.run();
            }
            return QStringLiteral("empty %1").arg(QLatin1StringView(field.name));
        }
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.empty()) {
            // Shortened as a QString because "é" is two bytes in UTF-8. Removing one byte from the
            // std::string would leave half a character.
            QString shortened = QString::fromStdString(text);
            shortened.chop(1);
            text = shortened.toStdString();
            m_model.run();
        }
        return QStringLiteral("backspace in %1").arg(QLatin1StringView(field.name));
    }

    // The plated-through button opens the notice, which a timer closes.
    void withNoticeBox(const std::function<void()> &action, bool expected)
    {
        // Must exist before the action: the box is modal, so the click or key does not return
        // until something has closed it. Half of the time the button is used and half of the time
        // Esc.
        ModalCloser closer(pick(2) == 0 ? ModalCloser::clickButton(QStringLiteral("&OK"))
                                        : ModalCloser::pressKey(Qt::Key_Escape));
        action();
        // A box that came unasked is as wrong as one that failed to come, so `seen` is compared
        // with what was expected.
        if (closer.stuck() || closer.box().seen != expected)
            m_boxStuck = true;
        // A window manager hands the activation back to the window the box belonged to; the
        // offscreen platform leaves that to the test.
        if (closer.box().seen) {
            m_program.window.activateWindow();
            if (!QTest::qWaitForWindowActive(&m_program.window))
                m_boxStuck = true;
        }
    }

    // A click on Prokovena should open the notice every time, because the record does not keep
    // that button selected. The focus moves before the selection, so a spin field being left is
    // corrected, with its own run, before the selection makes its run.
    QString clickRadio(const Radio &radio)
    {
        auto *button = widget<QRadioButton>(radio.name);
        const bool notice = std::string_view(radio.name) == "Prokovena";
        withNoticeBox(
            [&] { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); },
            notice);
        m_model.focusTo(radio.name);
        m_model.select(radio);
        return QStringLiteral("click %1").arg(QLatin1StringView(radio.name));
    }

    QString arrow()
    {
        const Radio *radio = findRadio(m_model.focus);
        // Arrow keys are modelled only for radio buttons. From elsewhere a random button is
        // clicked instead, which also puts the focus where a later arrow can start.
        if (!radio)
            return clickRadio(Radios[pick(std::size(Radios))]);
        const std::vector<std::string> &ring = BoxRings[radio->group];
        const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        const Qt::Key key = keys[pick(4)];
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        const auto at = std::find(ring.begin(), ring.end(), m_model.focus) - ring.begin();
        const auto size = static_cast<std::ptrdiff_t>(ring.size());
        // Adding size keeps the position from going negative: from the first of four controls,
        // back gives (0 - 1 + 4) % 4 = 3, the hole count field.
        const std::string target =
            ring[static_cast<std::size_t>(((forward ? at + 1 : at - 1) + size) % size)];
        // Null when the arrow lands on the hole count field. Then only the focus moves, the
        // selection stays and no run is counted.
        const Radio *targetRadio = findRadio(target);
        const bool notice = target == "Prokovena";
        QWidget *from = focusWidget();
        withNoticeBox([&] { QTest::keyClick(from, key); }, notice);
        m_model.focusTo(target);
        if (targetRadio)
            m_model.select(*targetRadio);
        return QStringLiteral("arrow %1 from %2")
            .arg(forward ? "forward" : "back", from->objectName());
    }

    // Toggles the tick with one run, however many dependent fields it enables or disables. The
    // focus goes to the box first, so a spin field about to be disabled has already been left and
    // corrected.
    QString clickCheck(const Check &check)
    {
        auto *box = widget<QCheckBox>(check.name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        m_model.focusTo(check.name);
        m_model.in.*(check.member) = !(m_model.in.*(check.member));
        m_model.run();
        return QStringLiteral("click %1").arg(QLatin1StringView(check.name));
    }

    QString pickByMouse(bool material)
    {
        const char *name = material ? "Material" : "Termin";
        auto *list = widget<QComboBox>(name);
        const ListInput &record = material ? m_model.in.Material : m_model.in.Termin;
        // An empty list has no item to drag to, and pick(0) would be out of range, so the keyboard
        // version takes over.
        if (record.count == 0)
            return pickByKey(material);
        const int position = static_cast<int>(pick(static_cast<std::size_t>(record.count)));
        // Press on the list, drag to the item and let go there.
        QTest::mousePress(list, Qt::LeftButton);
        // The press alone moves the focus, before any item is chosen, so a spin field left this
        // way is corrected even if the list then fails to open.
        m_model.focusTo(name);
        QAbstractItemView *view = list->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000))
            return QStringLiteral("list %1 did not open").arg(QLatin1StringView(name));
        const QModelIndex index = view->model()->index(position, 0);
        // A long list shows only some of its items. The rectangle has to be read after scrolling,
        // or it would give a point outside the popup.
        view->scrollTo(index);
        const QPoint item = view->visualRect(index).center();
        if (!view->viewport()->rect().contains(item))
            return QStringLiteral("item %1 of list %2 lies at %3,%4 outside its popup %5x%6")
                .arg(position)
                .arg(QLatin1StringView(name))
                .arg(item.x())
                .arg(item.y())
                .arg(view->viewport()->width())
                .arg(view->viewport()->height());
        QTest::mouseMove(view->viewport(), item);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, item);
        if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 2000)) {
            return QStringLiteral("list %1 stayed open").arg(QLatin1StringView(name));
        }
        m_model.pick(material, position);
        return QStringLiteral("mouse pick %1 in %2").arg(position).arg(QLatin1StringView(name));
    }

    // Sends one navigation key to the closed list and works out which item should follow, having
    // first given the list the focus if it was elsewhere.
    QString pickByKey(bool material)
    {
        const char *name = material ? "Material" : "Termin";
        auto *list = widget<QComboBox>(name);
        if (m_model.focus != name) {
            // Into the list by mouse; Esc closes the opened list without a pick.
            QTest::mouseClick(list, Qt::LeftButton);
            m_model.focusTo(name);
            // That the list does not open is accepted here, so Esc is sent only if it appears
            // within half a second.
            if (QTest::qWaitFor([list] { return list->view()->isVisible(); }, 500))
                QTest::keyClick(list->view(), Qt::Key_Escape);
            if (!QTest::qWaitFor([list] { return !list->view()->isVisible(); }, 2000))
                return QStringLiteral("list %1 stayed open").arg(QLatin1StringView(name));
        }
        const ListInput &record = material ? m_model.in.Material : m_model.in.Termin;
        const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[pick(4)];
        QTest::keyClick(list, key);
        int position = record.index;
        // An empty list keeps its index of -1, which Model::pick() ignores.
        if (record.count > 0) {
            switch (key) {
            case Qt::Key_Up:
                position = record.index > 0 ? record.index - 1 : record.index;
                break;
            case Qt::Key_Down:
                // From index -1 this gives 0, the first item; at the last item it stays there, and
                // the pick then counts no run.
                position = std::min(record.index + 1, record.count - 1);
                break;
            case Qt::Key_Home:
                position = 0;
                break;
            default:
                position = record.count - 1;
                break;
            }
        }
        m_model.pick(material, position);
        return QStringLiteral("key %1 in %2").arg(key).arg(QLatin1StringView(name));
    }

    // Steps a spin field once by arrow button or key. The name must be one of the text fields,
    // since the lookup is dereferenced. A disabled field goes to typeInto(), which ends after the
    // click.
    QString stepSpin(const char *name)
    {
        const TextField &field = *findTextField(name);
        if (!m_model.enabled(name))
            return typeInto(field, true);
        auto *spin = widget<QLineEdit>(name);
        const bool up = pick(2) == 0;
        const bool byButton = pick(2) == 0;
        if (byButton) {
            // The arrows are recognised by their direction, so their order among the child widgets
            // does not matter.
            for (QToolButton *button : spin->findChildren<QToolButton *>())
                if (button->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
                    QTest::mouseClick(button, Qt::LeftButton);
            m_model.focusTo(name);
        } else {
            clickInto(field);
            QTest::keyClick(spin, up ? Qt::Key_Up : Qt::Key_Down);
        }
        std::string &text = m_model.in.*(field.member);
        // Text that is no whole number counts as 1, so "abc" steps up to 2. The sum is made in
        // long long because the largest int plus one would overflow.
        const long long next =
            static_cast<long long>(wholeNumber(text).value_or(1)) + (up ? 1 : -1);
        const std::string stepped = std::to_string(std::clamp<long long>(next, 1, 500));
        // Compared as text: "500" stepped up stays "500" without a run, while "001" stepped down
        // becomes "1" and counts one.
        if (stepped != text) {
            text = stepped;
            m_model.run();
        }
        return QStringLiteral("step %1 %2 by %3")
            .arg(QLatin1StringView(name), up ? "up" : "down", byButton ? "button" : "key");
    }

    QString tab()
    {

        // Two times in three forward, otherwise backward.
        const bool forward = pick(3) != 0;
        QWidget *from = focusWidget();
        if (forward)
            QTest::keyClick(from, Qt::Key_Tab);
        else
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        m_model.focusTo(m_model.nextStop(m_model.focus, forward));
        return QStringLiteral("%1 from %2").arg(forward ? "Tab" : "Shift+Tab", from->objectName());
    }

    // Space toggles a focused check box. Enter moves between the four fields X, Y, Pocet and
    // PocetMotivu, passing over the two lists after Pocet. With the focus elsewhere the action
    // becomes a Tab, so the draw still does something.
    QString enterOrSpace()
    {
        // A copy, because focusTo() overwrites the recorded focus before the message is put
        // together.
        const std::string from = m_model.focus;
        for (const Check &check : Checks) {
            if (from == check.name) {
                QTest::keyClick(focusWidget(), Qt::Key_Space);
                m_model.in.*(check.member) = !(m_model.in.*(check.member));
                m_model.run();
                return QStringLiteral("space on %1").arg(QLatin1StringView(check.name));
            }
        }
        std::string target;
        if (from == "X" || from == "Y")
            target = m_model.nextStop(from, true);
        else if (from == "Pocet")
            target = "PocetMotivu";
        else if (from == "PocetMotivu")
            target = "X";
        else
            return tab();
        QTest::keyClick(focusWidget(), Qt::Key_Return);
        m_model.focusTo(target);
        return QStringLiteral("Enter in %1").arg(QString::fromStdString(from));
    }

    ProgramUnderTest &m_program;
    // Shared with the test function, which compares this same record with the window after every
    // action.
    Model &m_model;
    std::mt19937 m_random;
    bool m_boxStuck = false;
};

// An unset variable, one that is no number and one too large for 32 bits all give the fallback.
// "0" is a valid value and is used.
std::uint32_t environmentNumber(const char *name, std::uint32_t fallback)
{
    bool ok = false;
    const std::uint32_t value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

class OrderWindowModelTest : public QObject
{
    Q_OBJECT

private slots:
    void randomActionsMatchTheCalculation();
};

// Starts the program and a record side by side, then lets the driver change both and compares them
// after every action, so a difference is reported with the action that caused it.
void OrderWindowModelTest::randomActionsMatchTheCalculation()
{
    // The fallback is fixed, so a plain run repeats the same actions each time.
    const std::uint32_t seed = environmentNumber("TESSAROQUINT_MODEL_SEED", 20261215);
    const std::uint32_t actions = environmentNumber("TESSAROQUINT_MODEL_ACTIONS", 2500);

    ProgramUnderTest program(DefaultDataFile());
    // Connected before start(), because the run made during start-up must be counted too; the
    // record begins at 1 for it.
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    QVERIFY(program.start());
    // Built after start(), as its constructor already calculates with the loaded prices.
    Model model(program.konfigurace.prices());
    // With a single item in a list no pick could change anything, and the list actions would prove
    // nothing.
    QVERIFY2(model.materials.size() > 1 && model.terms.size() > 1, "default lists too short");
    Driver driver(program, model, seed);

    // The untouched window is compared first, so a wrong start is not blamed on the first action.
    const QString start = stateMismatch(program, model);
    QVERIFY2(
        start.isEmpty(), qPrintable(QStringLiteral("seed %1, at start: %2").arg(seed).arg(start)));
    QStringList recent;
    for (std::uint32_t i = 0; i < actions; ++i) {
        const QString action = driver.act();
        recent << action;
        // Only the last eight actions are kept for the message; an earlier cause has to be found
        // by replaying the seed.
        if (recent.size() > 8)
            recent.removeFirst();
        QString mismatch = stateMismatch(program, model);
        // The number of runs is looked at only when all texts agree. It finds a calculation that
        // was missed, or made twice, without changing what is shown.
        if (mismatch.isEmpty() && runs.count() != model.runs)
            mismatch = QStringLiteral("%1 calculation runs, the record expects %2")
                           .arg(runs.count())
                           .arg(model.runs);
        if (mismatch.isEmpty() && driver.boxStuck())
            mismatch = QStringLiteral("the notice box did not come or did not close");
        QVERIFY2(mismatch.isEmpty(),
            qPrintable(QStringLiteral("seed %1 (TESSAROQUINT_MODEL_SEED), action %2: %3\n  %4\n"
                                      "  last actions: %5")
                           .arg(seed)
                           .arg(i)
                           .arg(action, mismatch, recent.join(QStringLiteral("; ")))));
    }
}

// Supplies main() with a QApplication. The moc output is included after it because the test class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(OrderWindowModelTest)
#include "order_window_model_test.moc"
