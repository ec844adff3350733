// The order window driven by real keys and clicks: start-up with and without the data file, the
// event wiring, focus and keys, the spin fields, board type switching and the notice box.

#include "tests/gui/app/window_harness.h"
#include "tests/support/qt/accessibility.h"
#include "tests/support/qt/screenshot_path.h"

#include "app/controls.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "pricing/calculation.h"
#include "pricing/help_texts.h"
#include "pricing/lists.h"
#include "tests/support/board_orders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// What the window shows where `entry` goes: a label, or the status panel.
QString shown(const ProgramUnderTest &program, const OrderResult::LabelEntry &entry)
{
    // The status panel is not found by name like the labels, so it has its own way to be read.
    if (entry.place == OrderResult::Place::StatusPanel)
        return program.statusText();
    // The name is a string view, which need not end in a null character; the temporary string
    // supplies one for the lookup.
    return program.text(std::string(entry.name).c_str());
}

// A snapshot of all the figures in the order of the table, so two snapshots can be compared item
// by item.
QStringList allShown(const ProgramUnderTest &program)
{
    QStringList texts;
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries())
        texts << shown(program, entry);
    return texts;
}

// Every label and the status panel against one calculation; PocetPredloh only when the run wrote
// it.
void compareWithResult(const ProgramUnderTest &program, const OrderResult &expected)
{
    // A failing QCOMPARE returns from this helper only. The test is marked as failed, but the
    // caller goes on with its next statement.
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries()) {
        if (const std::string *text = entry.written(expected))
            QCOMPARE(shown(program, entry), QString::fromStdString(*text));
    }
}

// The inputs right after start-up on a loaded data set: the first run sees the single-sided
// materials and a term list that is still empty.
OrderInputs startUpInputs(const PriceDataSet &prices)
{
    // All inputs but the material keep the defaults of OrderInputs, so those defaults have to
    // match the window's initial state. Tests that calculate after start-up must add the term
    // themselves.
    OrderInputs inputs;
    const auto materials = FillListFromTable(prices.MaterialyJ);
    inputs.Material = PickFromList(
        materials, DefaultMaterialPosition(prices.IndexJ, static_cast<int>(materials.size())));
    return inputs;
}

// Saves the price list under the usual file name in the given folder and returns its path. The
// folder is deleted with the QTemporaryDir, so that must live as long as the program may need the
// file.
std::filesystem::path writeDataFile(const QTemporaryDir &dir, const PriceDataSet &prices)
{
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    SavePriceData(prices, path);
    return path;
}

} // namespace

// Each test starts a program of its own, so no choice or focus carries over to the next one. Slots
// ending in _data fill the table for the test of the same name, which Qt Test then runs once for
// each row.
class OrderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpOnTheDefaultPriceList();
    void missingDataFileShowsTheErrorAndEmptyLists();
    void commaAndPointGiveTheSameWidth();
    void enterCyclesTheFourFields();
    void tabFollowsTheOrder_data();
    void tabFollowsTheOrder();
    void checkBoxEnablesItsFieldsWithOneRun_data();
    void checkBoxEnablesItsFieldsWithOneRun();
    void radioRunsOnlyWhenItBecomesSelected_data();
    void radioRunsOnlyWhenItBecomesSelected();
    void arrowKeysWalkTheBoxAndSelect();
    void arrowOntoPlatedThroughShowsTheNoticeOnce_data();
    void arrowOntoPlatedThroughShowsTheNoticeOnce();
    void spinFieldKeepsTypedTextUntilLeft();
    void spinFieldSteps();
    void listRunsOnlyWhenTheUserChangesTheItem();
    void platedThroughNoticeEndsOnDoubleSided_data();
    void platedThroughNoticeEndsOnDoubleSided();
    void boardSwitchKeepsChoicesIgnoringCase();
    void buttonsAndDialogs();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void contactDialogOpensCentredEveryTime();
    void acceleratorUnderlineShowsBelowItsLetter();
    void everyInputIsNamedByItsCaption();
    void helpTextsAreTheTooltips();
    void screenshots();
};

// Checks the window as it stands after a normal start: caption, size, place, focus, the two lists
// and the first figures.
void OrderWindowTest::startUpOnTheDefaultPriceList()
{
    ProgramUnderTest program(DefaultDataFile());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    // No box is expected here. The closer is there so that an unexpected one fails the check below
    // instead of blocking the test.
    ModalCloser closer(ModalCloser::closeWindow());
    QVERIFY(program.start());
    QVERIFY(!closer.box().seen);
    // Filling two lists and setting their items must still add up to a single calculation.
    QCOMPARE(runs.count(), 1);

    QCOMPARE(program.window.windowTitle(),
        QStringLiteral("Orientační ceník zakázkových plošných spojů firmy Velmorand"));
    // The firm named in the caption is the one whose contact details the dialog shows.
    QVERIFY(program.window.windowTitle().endsWith(QLatin1Char(' ')
        + program.about.findChild<QLabel *>(QStringLiteral("StaticText1"))->text()));
    QCOMPARE(program.window.size(), QSize(594, 387));
    // Equal smallest and largest sizes mean that the user cannot resize the window.
    QCOMPARE(program.window.minimumSize(), program.window.maximumSize());
    const QPoint screenCentre = program.window.screen()->availableGeometry().center();
    // The distance is the horizontal and vertical offsets added together, so a window 20 pixels
    // off each way would already fail.
    QVERIFY((program.mainWindow.geometry().center() - screenCentre).manhattanLength() < 40);

    auto *x = program.control<QLineEdit>("X");
    QCOMPARE(program.focusName(), QStringLiteral("X"));
    // The whole text is selected, so the first key typed replaces the initial value.
    QCOMPARE(x->selectedText(), x->text());

    const PriceDataSet &prices = program.konfigurace.prices();
    const auto materials = FillListFromTable(prices.MaterialyJ);
    const auto terms = FillListFromTable(prices.ExJ);
    // With one item only, the first and the last would be the same, and the checks of the chosen
    // positions would mean little.
    QVERIFY(materials.size() > 1 && terms.size() > 1);
    auto *material = program.control<QComboBox>("Material");
    auto *termin = program.control<QComboBox>("Termin");
    QCOMPARE(material->count(), static_cast<int>(materials.size()));
    // The expected position comes from the price list's own index for single-sided boards, limited
    // by the number of names found.
    QCOMPARE(material->currentIndex(),
        DefaultMaterialPosition(prices.IndexJ, static_cast<int>(materials.size())));
    QCOMPARE(termin->count(), static_cast<int>(terms.size()));
    // The standard term is the last one in the list, not the first.
    QCOMPARE(termin->currentIndex(), termin->count() - 1);
    // The price tables hold CP1250 text, so the name is converted before it is compared with what
    // the list shows.
    QCOMPARE(termin->currentText(), QString::fromStdString(Cp1250ToUtf8(terms.back())));

    // The figures are those of the run made before the terms were filled.
    compareWithResult(program, Calculate(startUpInputs(prices), prices));
}

// Starts with no price file: one error box must appear, and the window must then open with empty
// lists, the initial labels and no calculation.
void OrderWindowTest::missingDataFileShowsTheErrorAndEmptyLists()
{
    // A new folder is empty, so the path built from it names a file that does not exist.
    QTemporaryDir dir;
    ProgramUnderTest program(std::filesystem::path(dir.path().toStdString()) / DataFileName);
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    // Set up before start(), because the error box is modal and start() could not return until it
    // is closed.
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(program.start());

    QVERIFY(closer.box().seen);
    QVERIFY(!closer.stuck());
    QCOMPARE(closer.box().title, QStringLiteral("Tessaroquint"));
    QCOMPARE(closer.box().text, QStringLiteral("File not found."));
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Critical));
    QCOMPARE(closer.box().buttons, QStringList{QStringLiteral("OK")});

    QVERIFY(program.window.isVisible());
    // With the load failed there is no first run, unlike a normal start, which makes one.
    QCOMPARE(runs.count(), 0);
    QCOMPARE(program.control<QComboBox>("Material")->count(), 0);
    QCOMPARE(program.control<QComboBox>("Termin")->count(), 0);
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries()) {
        // The areas are the labels whose names begin with Plocha; they carry the unit.
        // PocetPredloh starts at 1, the other figures at zero and the status panel empty.
        const QString initial = entry.place == OrderResult::Place::StatusPanel ? QString()
            : entry.name.starts_with("Plocha") ? QStringLiteral("0,00 dm2")
            : entry.name == "PocetPredloh"     ? QStringLiteral("1")
                                               : QStringLiteral("0,00");
        QCOMPARE(shown(program, entry), initial);
    }

    // The window goes on working on whatever the failed load left.
    retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
    // Typing "10" changes the text twice, so it counts two runs.
    QCOMPARE(runs.count(), 2);
    // Default inputs with empty lists, as nothing was loaded to choose from.
    OrderInputs inputs;
    inputs.X = "10";
    compareWithResult(program, Calculate(inputs, program.konfigurace.prices()));
}

// Types the same width with a comma and then with a point and expects the same area, then types
// letters to see how unreadable text is taken.
void OrderWindowTest::commaAndPointGiveTheSameWidth()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const PriceDataSet &prices = program.konfigurace.prices();
    OrderInputs inputs = startUpInputs(prices);
    // By now the term list is filled. The start-up inputs leave the term empty, so it has to be
    // added or the expected prices would differ from those shown.
    inputs.Termin = PickFromList(
        FillListFromTable(prices.ExJ), program.control<QComboBox>("Termin")->currentIndex());
    inputs.Y = "10";
    retype(program.control<QLineEdit>("Y"), QStringLiteral("10"));

    retype(program.control<QLineEdit>("X"), QStringLiteral("12,5"));
    // Kept so that the next spelling is compared with what the window showed, not only with a
    // calculation.
    const QString commaArea = program.text("Plocha");
    inputs.X = "12,5";
    compareWithResult(program, Calculate(inputs, prices));

    retype(program.control<QLineEdit>("X"), QStringLiteral("12.5"));
    QCOMPARE(program.text("Plocha"), commaArea);
    // 12.5 times 10 is 125, and a hundredth of that is 1.25 dm2. Calculated figures are written
    // with a point, whereas the labels before the first run have a comma.
    QCOMPARE(commaArea, QStringLiteral("1.25 dm2"));

    retype(program.control<QLineEdit>("X"), QStringLiteral("abc"));
    inputs.X = "abc";
    compareWithResult(program, Calculate(inputs, prices));
    // Text that is no number counts as zero, so the area falls to 0.00 and the previous one does
    // not stay.
    QVERIFY(program.text("Plocha").startsWith(QStringLiteral("0.00")));
}

// Presses Enter through X, Y, Pocet and PocetMotivu and back to X, then shows that Enter in
// another text field moves nothing.
void OrderWindowTest::enterCyclesTheFourFields()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    // Set before the spy is created, so the run this causes is not counted below.
    program.control<QLineEdit>("Pocet")->setText(QStringLiteral("25"));
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    // X and Y come again at the end so that the step from the last field back to the first is
    // covered too. Six names make five key presses.
    const char *cycle[] = {"X", "Y", "Pocet", "PocetMotivu", "X", "Y"};
    for (std::size_t i = 0; i + 1 < std::size(cycle); ++i) {
        QCOMPARE(program.focusName(), QLatin1StringView(cycle[i]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(program.focusName(), QLatin1StringView(cycle[i + 1]));
        // Entered from the keyboard: typing replaces the whole text.
        const auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QCOMPARE(field->selectedText(), field->text());
    }
    // Moving the focus must not calculate; only a changed input does.
    QCOMPARE(runs.count(), 0);

    // Enter elsewhere is left to the control; in a text field it inserts nothing.
    auto *otvoru = program.control<QLineEdit>("RucneVrtanaOtvoru");
    clickInto(otvoru);
    QTest::keyClick(otvoru, Qt::Key_Return);
    QCOMPARE(program.focusName(), QStringLiteral("RucneVrtanaOtvoru"));
    QCOMPARE(otvoru->text(), QStringLiteral("0"));
    QCOMPARE(runs.count(), 0);
}

// Each row gives the controls to click first and the stops then expected. Both orders begin and
// end with X, so one pass covers the full circle.
void OrderWindowTest::tabFollowsTheOrder_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("order");
    // Only the selected button of each radio box is a stop. FR1 to FR3, DrazkaX and DrazkaY are
    // missing because their check boxes are not ticked.
    QTest::newRow("initial choices, dependent fields disabled")
        << QStringList{}
        << QStringList{"X", "Y", "Pocet", "Material", "Termin", "PocetMotivu", "BitBtn2", "BitBtn4",
               "Jednostranna", "BezMasky", "Lakovani", "BezPotisku", "Nevrtana",
               "RucneVrtanaOtvoru", "Frezovani", "Drazkovani", "NaPapire", "DigitalizaceVrtacky",
               "DigitalizacePocet", "DigitalizaceVse", "X"};
    // Another button is selected in each of the six boxes and both check boxes are ticked, so the
    // stop in each box moves and the five dependent fields join the order.
    QTest::newRow("other choices, milling and scoring on")
        << QStringList{"Smaskou", "Cinovani", "OboustrannyPotisk", "StrojneVrtana", "Eagle",
               "Frezovani", "Drazkovani", "Oboustranna"}
        << QStringList{"X", "Y", "Pocet", "Material", "Termin", "PocetMotivu", "BitBtn2", "BitBtn4",
               "Oboustranna", "Smaskou", "Cinovani", "OboustrannyPotisk", "StrojneVrtana",
               "RucneVrtanaOtvoru", "Frezovani", "FR1", "FR2", "FR3", "Drazkovani", "DrazkaX",
               "DrazkaY", "Eagle", "DigitalizaceVrtacky", "DigitalizacePocet", "DigitalizaceVse",
               "X"};
}

// Follows the order forward with Tab and then the same list backward with Shift+Tab, checking the
// focus before each key.
void OrderWindowTest::tabFollowsTheOrder()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, order);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    for (const QString &name : clicks)
        click(program.control<QAbstractButton>(name.toLatin1().constData()));
    // The clicks have left the focus on the last control clicked, so it is put back on X, where
    // the expected order begins.
    clickInto(program.control<QLineEdit>("X"));

    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QCOMPARE(program.focusName(), order[i]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(program.focusName(), order.back());
    // Starts at the final X, where the forward pass ended, and goes back to the first.
    for (qsizetype i = order.size() - 1; i > 0; --i) {
        QCOMPARE(program.focusName(), order[i]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(program.focusName(), order.front());
}

// Each row names a check box, the fields that depend on it and a text to type into them.
void OrderWindowTest::checkBoxEnablesItsFieldsWithOneRun_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("typed");
    QTest::newRow("milling") << "Frezovani" << QStringList{"FR1", "FR2", "FR3"} << "12,5";
    // A whole number from 1 to 500, because a spin field would rewrite one outside those limits as
    // soon as the focus left it.
    QTest::newRow("scoring") << "Drazkovani" << QStringList{"DrazkaX", "DrazkaY"} << "4";
}

// Ticks, unticks and ticks again, and expects one run each time however many fields are switched.
// Text typed into the fields must survive being disabled.
void OrderWindowTest::checkBoxEnablesItsFieldsWithOneRun()
{
    QFETCH(QString, check);
    QFETCH(QStringList, fields);
    QFETCH(QString, typed);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    auto *box = program.control<QCheckBox>(check.toLatin1().constData());

    for (const QString &name : fields)
        QVERIFY(!program.control<QLineEdit>(name.toLatin1().constData())->isEnabled());
    click(box);
    QVERIFY(box->isChecked());
    // Enabling two or three fields must not add runs of its own.
    QCOMPARE(runs.count(), 1);
    for (const QString &name : fields) {
        auto *field = program.control<QLineEdit>(name.toLatin1().constData());
        QVERIFY(field->isEnabled());
        retype(field, typed);
    }
    // Drops the runs caused by typing, so that the counts below belong to the check box alone.
    runs.clear();

    click(box);
    QCOMPARE(runs.count(), 1);
    for (const QString &name : fields) {
        auto *field = program.control<QLineEdit>(name.toLatin1().constData());
        QVERIFY(!field->isEnabled());
        // Unticking only disables the field. Its text stays, ready for the next tick.
        QCOMPARE(field->text(), typed);
        // A disabled field takes neither the focus nor keys.
        clickInto(field);
        QVERIFY(!field->hasFocus());
    }

    // The second toggle is made with the keyboard, so both ways of ticking are covered. The count
    // of 2 below includes the untick before it.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QCOMPARE(runs.count(), 2);
    for (const QString &name : fields) {
        auto *field = program.control<QLineEdit>(name.toLatin1().constData());
        QVERIFY(field->isEnabled());
        QCOMPARE(field->text(), typed);
    }
}

// One row for each radio box: the button selected at start and another one from the same box. The
// board type row uses Oboustranna because Prokovena would open the notice and not stay selected.
void OrderWindowTest::radioRunsOnlyWhenItBecomesSelected_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("other");
    QTest::newRow("mask") << "BezMasky"
                          << "Smaskou";
    QTest::newRow("finish") << "Lakovani"
                            << "Cinovani";
    QTest::newRow("print") << "BezPotisku"
                           << "JednostranyPotisk";
    QTest::newRow("drilling") << "Nevrtana"
                              << "StrojneVrtana";
    QTest::newRow("artwork") << "NaPapire"
                             << "Jiny";
    QTest::newRow("board type") << "Jednostranna"
                                << "Oboustranna";
}

// Clicks the selected button, then another, then that one again. Only the middle click changes the
// selection, so only that one may calculate.
void OrderWindowTest::radioRunsOnlyWhenItBecomesSelected()
{
    QFETCH(QString, selected);
    QFETCH(QString, other);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    auto *first = program.control<QRadioButton>(selected.toLatin1().constData());
    auto *second = program.control<QRadioButton>(other.toLatin1().constData());

    click(first);
    QVERIFY(first->isChecked());
    // The button was already selected at start, so clicking it is no change.
    QCOMPARE(runs.count(), 0);
    click(second);
    QVERIFY(second->isChecked() && !first->isChecked());
    QCOMPARE(runs.count(), 1);
    click(second);
    // Still one run in total: repeating the click adds none.
    QCOMPARE(runs.count(), 1);
}

// Walks the drilling box with the arrow keys, including its text field and the step round from
// first to last, and then tries the accelerator letters.
void OrderWindowTest::arrowKeysWalkTheBoxAndSelect()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    auto *nevrtana = program.control<QRadioButton>("Nevrtana");
    // Nevrtana is selected from the start, so this click only brings the focus there and the count
    // stays at 0.
    click(nevrtana);

    struct Step
    {
        Qt::Key key;
        const char *focus;
        const char *selected;
        // The total since the spy was created, not the runs of this step alone.
        int runs;
    };
    const Step steps[] = {
        {Qt::Key_Down, "RucneVrtana", "RucneVrtana", 1},
        {Qt::Key_Right, "StrojneVrtana", "StrojneVrtana", 2},
        // The hole count sits in the same box; the selection stays.
        {Qt::Key_Down, "RucneVrtanaOtvoru", "StrojneVrtana", 2},
    };
    for (const Step &step : steps) {
        // Sent to whatever has the focus, since the step before has moved it.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCOMPARE(program.focusName(), QLatin1StringView(step.focus));
        QVERIFY(program.control<QRadioButton>(step.selected)->isChecked());
        QCOMPARE(runs.count(), step.runs);
    }
    auto *otvoru = program.control<QLineEdit>("RucneVrtanaOtvoru");
    // A text field reached by arrow key has its text selected, as it would when reached by Enter.
    QCOMPARE(otvoru->selectedText(), otvoru->text());

    // Back up from the first button wraps round to the last control of the box.
    click(nevrtana);
    // StrojneVrtana was still selected, so this click on Nevrtana is a real change and makes the
    // third run.
    QCOMPARE(runs.count(), 3);
    QTest::keyClick(nevrtana, Qt::Key_Up);
    QCOMPARE(program.focusName(), QStringLiteral("RucneVrtanaOtvoru"));
    QVERIFY(nevrtana->isChecked());
    // Moving onto the text field changes no choice, so no run is added.
    QCOMPARE(runs.count(), 3);

    // An accelerator letter selects its button; one shared by two buttons moves the focus
    // between them, which selects them too.
    QTest::keyClick(&program.window, Qt::Key_C, Qt::AltModifier);
    // Waited for, because the selection need not be finished when the key call returns.
    QTRY_VERIFY(program.control<QRadioButton>("Cinovani")->isChecked());
    QCOMPARE(runs.count(), 4);
    QStringList reached;
    // Pasivace and Prokovena share the letter P. Which comes first is left open, so each press is
    // judged by where the focus landed, and the two names are sorted before the final check.
    for (int press = 0; press < 2; ++press) {
        // Set up for both presses because either one may be the press that opens the notice.
        ModalCloser closer(ModalCloser::pressKey(Qt::Key_Escape));
        QTest::keyClick(&program.window, Qt::Key_P, Qt::AltModifier);
        if (closer.box().seen) {
            // Closing the box does not by itself make the window active again in this test, and
            // the focus and the next key depend on that.
            program.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.window));
        }
        const QString focus = program.focusName();
        reached << focus;
        if (focus == QStringLiteral("Prokovena")) {
            QVERIFY(closer.box().seen);
            QVERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
        } else {
            QCOMPARE(focus, QStringLiteral("Pasivace"));
            QVERIFY(!closer.box().seen);
            QVERIFY(program.control<QRadioButton>("Pasivace")->isChecked());
        }
    }
    reached.sort();
    QCOMPARE(reached, (QStringList{QStringLiteral("Pasivace"), QStringLiteral("Prokovena")}));
}

// The two ways an arrow can reach Prokovena: from its neighbour above, and round the end of the
// box from its first button.
void OrderWindowTest::arrowOntoPlatedThroughShowsTheNoticeOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::newRow("down from double-sided") << "Oboustranna" << int(Qt::Key_Down);
    QTest::newRow("up from single-sided, round the box") << "Jednostranna" << int(Qt::Key_Up);
}

// One arrow key onto Prokovena must open the notice once, end on Oboustranna and calculate once,
// whichever button it started from.
void OrderWindowTest::arrowOntoPlatedThroughShowsTheNoticeOnce()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    auto *start = program.control<QRadioButton>(from.toLatin1().constData());
    click(start);
    // The key is sent to this button, so the test first makes sure that it really has the focus.
    QVERIFY(start->hasFocus());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    ModalCloser closer(ModalCloser::pressKey(Qt::Key_Escape));
    QTest::keyClick(start, static_cast<Qt::Key>(key));
    QVERIFY(!closer.stuck());
    // Counts the boxes, since moving the focus and changing the selection could each open one.
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().title, QStringLiteral("Informace"));
    QVERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
    QVERIFY(!program.control<QRadioButton>("Prokovena")->isChecked());
    // One run even when double-sided was selected before and ends up selected again.
    QCOMPARE(runs.count(), 1);
}

// Follows one spin field through refused characters, a number above the limit, decimals, a
// negative number and an empty text. The number is corrected only when the field is left, while
// the calculation follows every change.
void OrderWindowTest::spinFieldKeepsTypedTextUntilLeft()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const PriceDataSet &prices = program.konfigurace.prices();
    OrderInputs inputs = startUpInputs(prices);
    // The term list has been filled since the first run, so the expected inputs need the term now
    // chosen.
    inputs.Termin = PickFromList(
        FillListFromTable(prices.ExJ), program.control<QComboBox>("Termin")->currentIndex());
    // The spin fields are disabled until this box is ticked. The spy comes later, so the tick is
    // not counted.
    click(program.control<QCheckBox>("Drazkovani"));
    inputs.Drazkovani = true;
    auto *spin = program.control<QLineEdit>("DrazkaX");
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    clickInto(spin);
    QTest::keyClick(spin, Qt::Key_End);
    // Letters, a blank and a slash are all refused, so the initial "1" stays and nothing is
    // calculated. Enter does nothing here either.
    QTest::keyClicks(spin, QStringLiteral("a x/"));
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->text(), QStringLiteral("1"));
    QCOMPARE(runs.count(), 0);

    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QStringLiteral("999"));
    QCOMPARE(spin->text(), QStringLiteral("999"));
    // One run for each of the texts "9", "99" and "999".
    QCOMPARE(runs.count(), 3);
    // The calculation gets 999 as typed; the limit of 500 does not apply until the focus leaves.
    inputs.DrazkaX = "999";
    compareWithResult(program, Calculate(inputs, prices));

    clickInto(program.control<QLineEdit>("X"));
    QCOMPARE(spin->text(), QStringLiteral("500"));
    // Leaving the field changes 999 to 500, and that change makes the fourth run.
    QCOMPARE(runs.count(), 4);
    inputs.DrazkaX = "500";
    compareWithResult(program, Calculate(inputs, prices));

    // Text that is no whole number stands when left; the calculation reads it as 1. A point
    // separates decimals as well as a comma does.
    for (const QString &decimal : {QStringLiteral("-3,5"), QStringLiteral("2.5")}) {
        retype(spin, decimal);
        clickInto(program.control<QLineEdit>("X"));
        QCOMPARE(spin->text(), decimal);
        inputs.DrazkaX = decimal.toStdString();
        compareWithResult(program, Calculate(inputs, prices));
    }

    // -7 is a whole number below the limits, so it becomes 1 when Tab leaves the field. The
    // correction must not hold up the move to DrazkaY.
    retype(spin, QStringLiteral("-7"));
    QTest::keyClick(spin, Qt::Key_Tab);
    QCOMPARE(spin->text(), QStringLiteral("1"));
    QCOMPARE(program.focusName(), QStringLiteral("DrazkaY"));

    // The field keeps the focus here, so the empty text stands and the calculation has to cope
    // with it.
    retype(spin, QString());
    QCOMPARE(spin->text(), QString());
    inputs.DrazkaX = "";
    compareWithResult(program, Calculate(inputs, prices));
}

// Steps one spin field by its buttons and by the arrow keys from a range of starting texts, and
// checks the new text, the number of runs and that the focus is in the field.
void OrderWindowTest::spinFieldSteps()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    click(program.control<QCheckBox>("Drazkovani"));
    auto *spin = program.control<QLineEdit>("DrazkaY");
    const auto buttons = spin->findChildren<QToolButton *>();
    // One button for each direction; with any other number the lookup below would be wrong.
    QCOMPARE(buttons.size(), 2);
    // Told apart by arrow direction, so the order of the child widgets does not matter.
    QToolButton *up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton *down = up == buttons[0] ? buttons[1] : buttons[0];
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    struct Step
    {
        const char *before;
        std::function<void()> act;
        const char *after;
        // Runs caused by this step alone, as the spy is cleared before each one.
        int runs;
    };
    // The step is made first and then limited: 999 down is 998 and becomes 500, -20 up is -19 and
    // becomes 1. Text that is no whole number counts as 1, so "abc" goes up to 2. At a limit, 1
    // down or 500 up, the text stays the same and there is no run.
    const Step steps[] = {
        {"1", [&] { QTest::mouseClick(up, Qt::LeftButton); }, "2", 1},
        {"2", [&] { QTest::keyClick(spin, Qt::Key_Up); }, "3", 1},
        {"3", [&] { QTest::keyClick(spin, Qt::Key_Down); }, "2", 1},
        {"1", [&] { QTest::mouseClick(down, Qt::LeftButton); }, "1", 0},
        {"500", [&] { QTest::keyClick(spin, Qt::Key_Up); }, "500", 0},
        {"999", [&] { QTest::keyClick(spin, Qt::Key_Down); }, "500", 1},
        {"-20", [&] { QTest::mouseClick(up, Qt::LeftButton); }, "1", 1},
        {"abc", [&] { QTest::keyClick(spin, Qt::Key_Up); }, "2", 1},
        {"+7", [&] { QTest::keyClick(spin, Qt::Key_Up); }, "8", 1},
    };
    for (const Step &step : steps) {
        // Set directly, which lets in texts such as "abc" that the keyboard filter would refuse.
        spin->setText(QLatin1StringView(step.before));
        // Setting the text may calculate as well; that must not be counted as part of the step.
        runs.clear();
        step.act();
        QCOMPARE(spin->text(), QLatin1StringView(step.after));
        QCOMPARE(runs.count(), step.runs);
        // A click on an arrow button has to leave the focus in the field, not on the button.
        QCOMPARE(program.focusName(), QStringLiteral("DrazkaY"));
    }
}

// Picks items by mouse and by keyboard and expects a run only when the item really changes.
void OrderWindowTest::listRunsOnlyWhenTheUserChangesTheItem()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const PriceDataSet &prices = program.konfigurace.prices();
    auto *material = program.control<QComboBox>("Material");
    auto *termin = program.control<QComboBox>("Termin");
    // Needed for the steps between the first and second items and for a last item other than the
    // first.
    QVERIFY(termin->count() > 1);
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    // By mouse: open the list with a click, point at an item and click it.
    const auto pick = [](QComboBox *list, int index) {
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView *view = list->view();
        // A failed check in this lambda returns from the lambda only. The checks after each pick
        // then work on a list that was not changed.
        QTRY_VERIFY(view->isVisible());
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseMove(view->viewport(), item.center());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, item.center(), 20);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, item.center(), 20);
        // Waits until the popup has gone, so the next click goes to the list itself and not to the
        // popup.
        QTRY_VERIFY(!view->isVisible());
    };
    pick(termin, 0);
    QCOMPARE(termin->currentIndex(), 0);
    // The last item was chosen at start, so picking the first is a change.
    QCOMPARE(runs.count(), 1);
    pick(termin, 0);
    // Picking the current item again closes the list without a calculation.
    QCOMPARE(runs.count(), 1);

    // By keyboard: the arrows move the selection, each move a pick.
    QTest::keyClick(termin, Qt::Key_Down);
    QCOMPARE(termin->currentIndex(), 1);
    QCOMPARE(runs.count(), 2);
    QTest::keyClick(termin, Qt::Key_End);
    QCOMPARE(termin->currentIndex(), termin->count() - 1);
    QTest::keyClick(material, Qt::Key_Home);
    QCOMPARE(material->currentIndex(), 0);

    // The choices the keys have left behind: the first material and the last term, with everything
    // else at its default.
    OrderInputs inputs;
    inputs.Material = PickFromList(FillListFromTable(prices.MaterialyJ), 0);
    inputs.Termin = PickFromList(FillListFromTable(prices.ExJ), termin->count() - 1);
    compareWithResult(program, Calculate(inputs, prices));
}

// The rows cover four ways of closing the notice and both board types as a start, two closings for
// each type.
void OrderWindowTest::platedThroughNoticeEndsOnDoubleSided_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("fromDoubleSided");
    QTest::newRow("OK button, from single-sided") << "button" << false;
    QTest::newRow("Enter, from single-sided") << "enter" << false;
    QTest::newRow("Esc, from double-sided") << "escape" << true;
    QTest::newRow("close box, from double-sided") << "close box" << true;
}

// Clicks Prokovena and closes the notice. However it is closed, the window must end on Oboustranna
// after a single run. From double-sided nothing shown may change; from single-sided the lists must
// be the double-sided ones.
void OrderWindowTest::platedThroughNoticeEndsOnDoubleSided()
{
    QFETCH(QString, closeBy);
    QFETCH(bool, fromDoubleSided);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const PriceDataSet &prices = program.konfigurace.prices();
    auto *material = program.control<QComboBox>("Material");
    auto *termin = program.control<QComboBox>("Termin");
    // Picks the last material and the first term before the notice. The standard term is the last
    // one, so a term reset by mistake would show.
    if (fromDoubleSided) {
        click(program.control<QRadioButton>("Oboustranna"));
        QTest::keyClick(material, Qt::Key_End);
        QTest::keyClick(termin, Qt::Key_Home);
    }
    // Taken after the choices above, so it holds exactly what must still be shown after the
    // notice.
    const QStringList labelsBefore = allShown(program);
    const QString materialBefore = material->currentText();
    const int terminBefore = termin->currentIndex();
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    // A text not named in the chain falls through to closing the window, which is what the "close
    // box" row relies on.
    const ModalCloser::Close close = closeBy == "button" ? ModalCloser::clickButton("&OK")
        : closeBy == "enter"                             ? ModalCloser::pressKey(Qt::Key_Return)
        : closeBy == "escape"                            ? ModalCloser::pressKey(Qt::Key_Escape)
                                                         : ModalCloser::closeWindow();
    // Has to be waiting before the click, which does not return while the modal box is open.
    ModalCloser closer(close);
    click(program.control<QRadioButton>("Prokovena"));

    QVERIFY(closer.box().seen);
    QVERIFY(!closer.stuck());
    QCOMPARE(closer.box().title, QStringLiteral("Informace"));
    QCOMPARE(closer.box().text,
        QStringLiteral("Ceny prokovených desek zatím nejsou v tomto ceníku obsaženy,\n"
                       "rádi Vám je sdělíme na dotaz."));
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Information));
    QCOMPARE(closer.box().buttons, QStringList{QStringLiteral("&OK")});

    QVERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
    QVERIFY(!program.control<QRadioButton>("Prokovena")->isChecked());
    // The selection passes from Prokovena to Oboustranna, but that counts as one board change with
    // one run.
    QCOMPARE(runs.count(), 1);

    // Focus stays on the unselected button, yet the group's tab stop is the selected one.
    program.window.activateWindow();
    // The keys below are sent to the focused widget, and there is none until the window is active
    // again.
    QVERIFY(QTest::qWaitForWindowActive(&program.window));
    QCOMPARE(program.focusName(), QStringLiteral("Prokovena"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(program.focusName(), QStringLiteral("Oboustranna"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(program.focusName(), QStringLiteral("BezMasky"));
    const auto materials = FillListFromTable(prices.MaterialyO);
    QCOMPARE(material->count(), static_cast<int>(materials.size()));
    if (fromDoubleSided) {
        // The double-sided list is filled again, so the choice is compared by its text as well as
        // by the unchanged figures.
        QCOMPARE(material->currentText(), materialBefore);
        QCOMPARE(termin->currentIndex(), terminBefore);
        QCOMPARE(allShown(program), labelsBefore);
    } else {
        QCOMPARE(termin->count(), static_cast<int>(FillListFromTable(prices.ExO).size()));
    }
}

// Uses a price list made for the purpose to show how a choice carries over between the board
// types: a name equal but for letter case is kept, and one that is missing gives way to the
// default.
void OrderWindowTest::boardSwitchKeepsChoicesIgnoringCase()
{
    // Single-sided lists with a Czech name and a term the double-sided list lacks.
    PriceDataSet prices = DefaultPriceData();
    const auto setNames = [](PriceTable &table, const std::vector<std::string> &names) {
        // Names start at row 1 of column 0. Rows beyond the given names are emptied, so no names
        // from the default price list are left in the table.
        for (int row = 1; row < PriceTable::RowCount; ++row)
            table.setCell(0, row, row <= static_cast<int>(names.size()) ? names[row - 1] : "");
    };
    // The conversion yields nothing for text that CP1250 cannot hold; these letters all have a
    // place in it, so the result can be used directly.
    const std::string cistyLower = *Utf8ToCp1250("čistý cuprextit");
    const std::string cistyUpper = *Utf8ToCp1250("ČISTÝ Cuprextit");
    setNames(prices.MaterialyJ, {"FR4 1,5 mm", cistyLower, "CEM1"});
    // The same material stands third here but second in the single-sided table, so keeping the
    // position instead of the name would be noticed.
    setNames(prices.MaterialyO, {"fr4 1,5 MM", *Utf8ToCp1250("CEM1 tenký"), cistyUpper});
    setNames(prices.ExJ, {"Expres 24 h", "Standard"});
    setNames(prices.ExO, {"Expres 48 h", *Utf8ToCp1250("Standard 10 dní")});
    // Counted from 1: "1" means the first material, at list position 0. That is why one Down key
    // below reaches the second item.
    prices.IndexJ = "1";
    prices.IndexO = "2";
    QTemporaryDir dir;
    ProgramUnderTest program(writeDataFile(dir, prices));
    QVERIFY(program.start());
    auto *material = program.control<QComboBox>("Material");
    auto *termin = program.control<QComboBox>("Termin");

    QTest::keyClick(material, Qt::Key_Down);
    QCOMPARE(material->currentText(), QStringLiteral("čistý cuprextit"));
    // Chooses "Expres 24 h", which has no equal in the double-sided list; similar words are not
    // enough for a match.
    QTest::keyClick(termin, Qt::Key_Home);
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    click(program.control<QRadioButton>("Oboustranna"));
    QCOMPARE(runs.count(), 1);

    // The same name in other letters is kept, in the double-sided writing; the term is not
    // there, so the standard one is taken.
    QCOMPARE(material->currentIndex(), 2);
    QCOMPARE(material->currentText(), QStringLiteral("ČISTÝ Cuprextit"));
    QCOMPARE(termin->currentIndex(), 1);
    QCOMPARE(termin->currentText(), QStringLiteral("Standard 10 dní"));

    // The figures are those of the run between the two refills: new materials, old terms.
    OrderInputs inputs;
    // Both flags must be set, because single-sided is selected by default in OrderInputs.
    inputs.Jednostranna = false;
    inputs.Oboustranna = true;
    inputs.Material = PickFromList(FillListFromTable(prices.MaterialyO), 2);
    // Still the first term of the single-sided list, although the window already shows a
    // double-sided one.
    inputs.Termin = PickFromList(FillListFromTable(prices.ExJ), 0);
    compareWithResult(program, Calculate(inputs, program.konfigurace.prices()));

    // "CEM1" is not among the double-sided names: back to single-sided it is kept, but from
    // double-sided "CEM1 tenký" it falls back to IndexJ.
    QTest::keyClick(material, Qt::Key_Up);
    QCOMPARE(material->currentText(), QStringLiteral("CEM1 tenký"));
    click(program.control<QRadioButton>("Jednostranna"));
    // A name that only begins alike is not a match, so the material falls back to the first, as
    // IndexJ says.
    QCOMPARE(material->currentIndex(), 0);
    // The double-sided term is missing from the single-sided list too, so its last entry is taken.
    QCOMPARE(termin->currentText(), QStringLiteral("Standard"));
}

// Opens both dialogs, checks that closing the configuration recalculates and finally ends the
// program with its button.
void OrderWindowTest::buttonsAndDialogs()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);

    {
        // Each closer lives in its own block, so it is gone before the next dialog is opened and
        // its record belongs to one dialog only.
        ModalCloser closer(ModalCloser::closeWindow());
        click(program.control<QPushButton>("BitBtn2"));
        QVERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("TAbout"));
    }
    {
        ModalCloser closer(ModalCloser::closeWindow());
        // Called directly, because no control in the window leads to this dialog.
        program.window.BitBtn3Click();
        QVERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("TKonfiguraceForm"));
    }
    // Whatever the configuration dialog did, its closing recalculates.
    runs.clear();
    // Sent by hand to test the connection to the calculation alone, after the runs from the real
    // dialog have been cleared.
    emit program.konfigurace.closed();
    QCOMPARE(runs.count(), 1);

    // No control opens the configuration dialog.
    for (QAbstractButton *button : program.window.findChildren<QAbstractButton *>())
        QVERIFY(button->text() != QStringLiteral("Konfigurace"));

    QTest::mouseClick(program.control<QPushButton>("BitBtn4"), Qt::LeftButton);
    QTRY_VERIFY(!program.window.isVisible());
}

// The Return key and Enter on the keypad have different key codes, so a button that listens for
// only one of them would fail a row.
void OrderWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Kontakt, Return") << "BitBtn2" << int(Qt::Key_Return);
    QTest::newRow("Kontakt, keypad Enter") << "BitBtn2" << int(Qt::Key_Enter);
    QTest::newRow("Konec, Return") << "BitBtn4" << int(Qt::Key_Return);
}

// Reaches the button with Tab, as a keyboard user would, and presses it with Enter. Kontakt must
// open its dialog once and Konec must close the window.
void OrderWindowTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    // Kontakt and Konec follow the last field in the tab order.
    clickInto(program.control<QLineEdit>("PocetMotivu"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Konec comes one stop after Kontakt, so it needs a second Tab.
    if (button == QStringLiteral("BitBtn4"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(program.focusName(), button);

    // Also set up for Konec, where no box may appear; the count of 0 below checks that.
    ModalCloser closer(ModalCloser::closeWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    if (button == QStringLiteral("BitBtn2")) {
        // One key press may open the dialog only once.
        QCOMPARE(closer.count(), 1);
        QCOMPARE(closer.box().className, QStringLiteral("TAbout"));
        QVERIFY(program.window.isVisible());
    } else {
        QCOMPARE(closer.count(), 0);
        QTRY_VERIFY(!program.window.isVisible());
    }
}

// Opens the contact dialog three times and compares its place each time, since a dialog that is
// used again could come up in another place the second time.
void OrderWindowTest::contactDialogOpensCentredEveryTime()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QList<QRect> places;
    // Runs while the dialog is open, which is the only time its place on the screen can be read.
    // It then presses the dialog's own button, and without that the click below would not return.
    ModalCloser closer([&](QWidget *box) {
        places << box->frameGeometry();
        QTest::keyClick(box->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::Key_Return);
    });
    for (int i = 0; i < 3; ++i)
        click(program.control<QPushButton>("BitBtn2"));

    // Without this count, a dialog that did not open would leave the loop below with too little to
    // check, and the test could still pass.
    QCOMPARE(closer.count(), 3);
    const QPoint centre = program.about.screen()->availableGeometry().center();
    for (const QRect &place : places) {
        // Two pixels in all are allowed, because the centre of a rectangle with an even size is
        // rounded.
        QVERIFY2((place.center() - centre).manhattanLength() <= 2,
            qPrintable(
                QStringLiteral("centre %1,%2").arg(place.center().x()).arg(place.center().y())));
    }
}

namespace {

// Finds the longest unbroken stretch of matching pixels within a single row. A pixel that does not
// match sets the count back to 0, and so does a new row: matches of 2 and then 3 pixels in one row
// give 3. An empty image gives 0.
int longestRowRun(const QImage &image, const std::function<bool(int x, int y)> &inRun)
{
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = inRun(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

// Compares a picture of the button with one of the same button without its accelerator mark. The
// underline is the difference, and it must be at least as wide as the letter above it.
void OrderWindowTest::acceleratorUnderlineShowsBelowItsLetter()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    auto *radio = program.control<QRadioButton>("Jednostranna");
    QVERIFY(radio->text().startsWith(QStringLiteral("&J")));

    // The same button without the accelerator mark, in the same font: where the two pictures
    // differ, the underline shows.
    QWidget holder;
    // The plain button takes its font from this parent. Any other font would make the letters
    // differ and be mistaken for an underline.
    holder.setFont(radio->font());
    // Declared after its parent, so it is destroyed first. The other way round the parent would
    // try to delete an object that lives on the stack.
    QRadioButton plain(QString(radio->text()).remove(QLatin1Char('&')), &holder);
    // Turned off so that the button's state can be set freely, without the rules for a group of
    // buttons.
    plain.setAutoExclusive(false);
    plain.setChecked(radio->isChecked());
    // Size and selection are made equal, so that the pictures can differ only in the underline.
    plain.resize(radio->size());
    const QImage marked = radio->grab().toImage();
    const QImage unmarked = plain.grab().toImage();
    // Pixels are compared by position below, so the pictures must cover the same area.
    QCOMPARE(marked.size(), unmarked.size());

    const int visible = longestRowRun(
        marked, [&](int x, int y) { return marked.pixel(x, y) != unmarked.pixel(x, y); });
    // The drawn width of the letter itself, without the space around it.
    const int letterWidth = QFontMetrics(radio->font()).boundingRect(QLatin1Char('J')).width();
    QVERIFY2(visible >= letterWidth,
        qPrintable(QStringLiteral("%1 px of underline under a %2 px letter")
                       .arg(visible)
                       .arg(letterWidth)));
}

// Checks that assistive tools get the caption a sighted user reads: for fields the label before
// them, for buttons their own text and for arrow buttons what they do.
void OrderWindowTest::everyInputIsNamedByItsCaption()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());

    // A field by the caption before it, as a sighted user reads it.
    QList<QWidget *> fields;
    for (QWidget *control : program.window.findChildren<QWidget *>()) {
        const bool field = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control);
        // Child widgets of the main window can belong to another window, such as a dialog; those
        // are left out.
        if (field && control->window() == program.window.window())
            fields << control;
    }
    // A fixed number, so that a field added or no longer found is noticed and does not simply go
    // unchecked.
    QCOMPARE(fields.size(), 13);
    for (QWidget *field : fields) {
        const QString caption = CaptionBefore(field);
        QVERIFY2(!caption.isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(AccessibleCaption(field), caption);
        // The name is compared for text fields only; lists are checked through their caption
        // alone.
        if (qobject_cast<QLineEdit *>(field))
            QCOMPARE(AccessibleName(field), caption);
    }
    QCOMPARE(AccessibleName(program.control<QLineEdit>("X")), QStringLiteral("Rozměr X :"));
    QCOMPARE(AccessibleName(program.control<QLineEdit>("RucneVrtanaOtvoru")),
        QStringLiteral("Ručne Otvorů :"));
    // The scoring fields have nothing but a single letter before them, and that letter is their
    // name.
    QCOMPARE(AccessibleName(program.control<QLineEdit>("DrazkaY")), QStringLiteral("Y"));

    // A button by its caption; a spin field's arrows by what they do.
    int arrows = 0;
    for (QAbstractButton *button : program.window.findChildren<QAbstractButton *>()) {
        if (button->window() != program.window.window())
            continue;
        // The & only marks the accelerator and is not part of what a user hears or reads.
        QString expected = QString(button->text()).remove(QLatin1Char('&'));
        if (auto *arrow = qobject_cast<QToolButton *>(button)) {
            ++arrows;
            // Arrow buttons have no text of their own, so the expected name depends on their
            // direction.
            expected = arrow->arrowType() == Qt::UpArrow ? QStringLiteral("Zvýšit")
                                                         : QStringLiteral("Snížit");
        }
        QVERIFY2(!expected.isEmpty(), qPrintable(button->objectName()));
        QCOMPARE(AccessibleName(button), expected);
    }
    // Two spin fields with two arrows each. The count also shows that the branch for arrows was
    // really reached.
    QCOMPARE(arrows, 4);
}

// Compares the tooltip of each control in the help table with its text, then rests the mouse on
// one field to see that the tip really appears.
void OrderWindowTest::helpTextsAreTheTooltips()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    for (const HelpText &help : HelpTexts()) {
        const QString name = QString::fromUtf8(help.control.data(), help.control.size());
        auto *control = program.window.findChild<QWidget *>(name);
        // Checked before use, since a name in the table without a control would otherwise be a
        // null pointer in the next comparison.
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->toolTip(), QString::fromUtf8(help.text.data(), help.text.size()));
    }
    // Seen as a user sees it: the mouse rests on a field and the tip comes up.
    auto *motifs = program.control<QLineEdit>("PocetMotivu");
    QTest::mouseMove(motifs, QPoint(4, motifs->height() / 2));
    // The tip appears only after the mouse has rested for a moment, so the test waits for it.
    QTRY_VERIFY(QToolTip::isVisible());
    const std::string_view motifsHelp = HelpTextOf("PocetMotivu");
    QCOMPARE(QToolTip::text(), QString::fromUtf8(motifsHelp.data(), motifsHelp.size()));
    // A word with a Czech letter, to show that the accents survive the way from the table to the
    // screen.
    QVERIFY(QToolTip::text().contains(QStringLiteral("předloze")));
}

// Saves four pictures: the window after start, an order that cannot be made, the error box and the
// window after a failed load. A picture that cannot be written fails the test.
void OrderWindowTest::screenshots()
{
    {
        ProgramUnderTest program(DefaultDataFile());
        QVERIFY(program.start());
        QVERIFY(
            program.window.grab().save(ScreenshotPath(QStringLiteral("tessaroquint-start.png"))));

        // An order that cannot be made: three pieces do not fill panels of two.
        retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
        retype(program.control<QLineEdit>("Y"), QStringLiteral("8,5"));
        retype(program.control<QLineEdit>("Pocet"), QStringLiteral("3"));
        click(program.control<QCheckBox>("Drazkovani"));
        retype(program.control<QLineEdit>("DrazkaX"), QStringLiteral("2"));
        // 3 is no multiple of the 2 set in DrazkaX, so the price label shows the error word, with
        // its trailing blank, instead of a number.
        QCOMPARE(program.text("Cena"), QStringLiteral("Chyba! "));
        QVERIFY(program.window.grab().save(
            ScreenshotPath(QStringLiteral("tessaroquint-conflict.png"))));
    }
    {
        QTemporaryDir missing;
        ProgramUnderTest program(std::filesystem::path(missing.path().toStdString()) / "none");
        // Stays false if the box never appears, so the check after start() covers both a missing
        // box and a picture that was not saved.
        bool boxSaved = false;
        // The picture must be taken while the box is open, that is during start(). Closing it
        // afterwards lets start() return.
        ModalCloser closer([&](QWidget *box) {
            boxSaved =
                box->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-error-box.png")));
            box->close();
        });
        QVERIFY(program.start());
        QVERIFY(boxSaved);
        QVERIFY(
            program.window.grab().save(ScreenshotPath(QStringLiteral("tessaroquint-error.png"))));
    }
}

// Supplies main() with a QApplication and runs all the slots. The moc output follows because the
// class with Q_OBJECT is defined in this source itself.
QTEST_MAIN(OrderWindowTest)
#include "order_window_test.moc"
