// The menu bar over the order form, driven by real keys and clicks: the layout it leaves alone,
// its accelerators, the notes beside the menus, the print and contact dialogs from the keyboard,
// and the ways out.

#include "tests/gui/app/window_harness.h"

#include "app/order_menu.h"
#include "data/price_data_file.h"
#include "tests/support/qt/screenshot_path.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The form's own widgets, without those of the dialogs it parents.
template <class Widget> QList<Widget *> formWidgets(TTessaroquintform &form)
{
    QList<Widget *> own;
    for (Widget *widget : form.findChildren<Widget *>()) {
        if (widget->window() == form.window())
            own << widget;
    }
    return own;
}

// The part of `widget` a person sees, in the window's coordinates: its rectangle as each parent
// up to the window clips it.
QRect shownRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
        if (parent == window)
            break;
    }
    return widget->isVisible() ? shown : QRect();
}

// A label beside the menus as a person reads it: its whole text inside the window, right of the
// menu titles, as tall as the text.
void expectBesideTheMenus(OrderMenuWindow &window, const QLabel *label, const QString &text)
{
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    const QRect shown = shownRect(label);
    const QRect content = label->contentsRect().translated(label->mapTo(&window, QPoint(0, 0)));
    const QFontMetrics metrics(label->font());
    QVERIFY2(shown.width() > 0, "not shown at all");
    QVERIFY2(shown.contains(content) && content.width() >= metrics.horizontalAdvance(text)
            && content.height() >= metrics.height(),
        qPrintable(QStringLiteral("text %1 × %2 px in %3 × %4 px, shown %5 × %6")
                       .arg(metrics.horizontalAdvance(text))
                       .arg(metrics.height())
                       .arg(content.width())
                       .arg(content.height())
                       .arg(shown.width())
                       .arg(shown.height())));
    QVERIFY(window.rect().contains(shown));
    const QMenuBar *bar = window.menuBar();
    const QRect lastMenu = bar->actionGeometry(bar->actions().constLast());
    QVERIFY2(shown.left() >= bar->mapTo(&window, lastMenu.topRight()).x(),
        qPrintable(QStringLiteral("starts at %1, over the menus").arg(shown.left())));
}

} // namespace

class MenuBarTest : public QObject
{
    Q_OBJECT

private slots:
    void formKeepsItsSizeAndPlaces();
    void acceleratorsLeaveTheFormsKeysAlone();
    void doneNoteIsReadBesideTheMenus();
    void damagedPriceListIsMarkedAsACutOne();
    void printDialogAndContactOpenFromTheKeyboard();
    void quitAndKonecCloseTheWindow();
};

void MenuBarTest::formKeepsItsSizeAndPlaces()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow));
    TTessaroquintform &form = program.window;
    const int bar = program.mainWindow.menuBar()->height();
    QVERIFY(bar > 0);
    QCOMPARE(form.size(), QSize(594, 387));
    QCOMPARE(form.mapTo(&program.mainWindow, QPoint(0, 0)), QPoint(0, bar));
    QCOMPARE(program.mainWindow.size(), QSize(594, 387 + bar));
    QCOMPARE(program.mainWindow.minimumSize(), program.mainWindow.maximumSize());

    // Every control of the form sits where it sits in a form on its own.
    // Shown too, so that the layouts inside the status bar have placed their children.
    TTessaroquintform alone;
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    const QList<QWidget *> embedded = formWidgets<QWidget>(form);
    const QList<QWidget *> standalone = alone.findChildren<QWidget *>();
    QCOMPARE(embedded.size(), standalone.size());
    for (qsizetype i = 0; i < embedded.size(); ++i) {
        if (!embedded[i]->isVisibleTo(&form)
            || embedded[i]->objectName() == QLatin1String("Plocha"))
            continue;
        QCOMPARE(
            embedded[i]->mapTo(&form, QPoint(0, 0)), standalone[i]->mapTo(&alone, QPoint(0, 0)));
        QCOMPARE(embedded[i]->size(), standalone[i]->size());
    }
    QCOMPARE(program.mainWindow.windowTitle(), alone.windowTitle());
    QVERIFY(
        program.mainWindow.grab().save(ScreenshotPath(QStringLiteral("tessaroquint-menu.png"))));
}

void MenuBarTest::acceleratorsLeaveTheFormsKeysAlone()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());

    QSet<QChar> formLetters;
    for (const QAbstractButton *button : formWidgets<QAbstractButton>(program.window)) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty())
            formLetters << mnemonic.toString().back().toUpper();
        QVERIFY2(button->shortcut().isEmpty() || button->shortcut() == mnemonic,
            qPrintable(button->objectName()));
    }
    // Captions with a letter that moves the focus to their field.
    for (const QLabel *label : formWidgets<QLabel>(program.window)) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
        if (!mnemonic.isEmpty() && label->buddy())
            formLetters << mnemonic.toString().back().toUpper();
    }
    QVERIFY(formLetters.contains(QLatin1Char('K')) && formLetters.contains(QLatin1Char('O')));

    const auto letterOf = [](const QString &text) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        return mnemonic.isEmpty() ? QChar() : mnemonic.toString().back().toUpper();
    };
    QSet<QChar> titleLetters;
    QStringList items;
    for (QAction *title : program.mainWindow.menuBar()->actions()) {
        const QChar letter = letterOf(title->text());
        QVERIFY2(
            !letter.isNull() && !formLetters.contains(letter) && !titleLetters.contains(letter),
            qPrintable(title->text()));
        titleLetters << letter;
        QSet<QChar> itemLetters;
        for (QAction *item : title->menu()->actions()) {
            if (item->isSeparator())
                continue;
            items << item->text();
            const QChar itemLetter = letterOf(item->text());
            QVERIFY2(!itemLetter.isNull() && !formLetters.contains(itemLetter)
                    && !itemLetters.contains(itemLetter),
                qPrintable(item->text()));
            itemLetters << itemLetter;
        }
    }
    QVERIFY(items.contains(QStringLiteral("Kon&takt…")));

    // Alt with a letter of the form still reaches the form's button.
    QTest::keyClick(&program.mainWindow, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
    QVERIFY(!QApplication::activePopupWidget());

    // A menu opened from the keyboard, left for a screenshot.
    QTest::keyClick(&program.mainWindow, Qt::Key_A, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("KalkulaceMenu"));
    QVERIFY(menu->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-menu-kalkulace.png"))));
    QTest::keyClick(menu, Qt::Key_Escape);
}

// The note that copying and saving are done, for its few seconds: it was there, but no pixel wide.
void MenuBarTest::doneNoteIsReadBesideTheMenus()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    auto *note = program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"));
    expectBesideTheMenus(program.mainWindow, note, QStringLiteral("Kalkulace je ve schránce."));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(program.mainWindow.grab().save(
        ScreenshotPath(QStringLiteral("tessaroquint-done-note.png"))));
    // Gone after its time, with nothing left beside the menus.
    QTRY_VERIFY_WITH_TIMEOUT(shownRect(note).isEmpty(), 10000);
}

// A list whose reading failed at a damaged line is as little whole as a short one: the window,
// which still prices what was read, says so beside the menus from the start.
void MenuBarTest::damagedPriceListIsMarkedAsACutOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    {
        std::string bytes = readFile(DefaultDataFile());
        std::size_t start = 0;
        for (int line = 1; line < 8119; ++line)
            start = bytes.find("\r\n", start) + 2;
        bytes.replace(start, bytes.find("\r\n", start) - start, "abc");
        writeFile(file, bytes);
    }
    ProgramUnderTest program(file);
    {
        ModalCloser error(ModalCloser::clickButton(QStringLiteral("OK")));
        QVERIFY(program.start());
        QTRY_VERIFY(error.box().seen);
        QVERIFY2(
            error.box().text.contains(QStringLiteral("line 8119")), qPrintable(error.box().text));
    }
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    auto *warning = program.mainWindow.findChild<QLabel *>(QStringLiteral("PriceListWarning"));
    const QString text = QStringLiteral("Ceník není úplný – kalkulace nelze vystavit");
    expectBesideTheMenus(program.mainWindow, warning, text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(warning->toolTip().contains(QStringLiteral("se nepodařilo načíst")),
        qPrintable(warning->toolTip()));

    // Typed in, the order is priced from what was read, and the mark stays.
    retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
    retype(program.control<QLineEdit>("Y"), QStringLiteral("8"));
    QVERIFY(program.text("CenaCelkem") != QStringLiteral("0.00"));
    expectBesideTheMenus(program.mainWindow, warning, text);
    QVERIFY(program.mainWindow.grab().save(
        ScreenshotPath(QStringLiteral("tessaroquint-damaged-list.png"))));
}

void MenuBarTest::printDialogAndContactOpenFromTheKeyboard()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    {
        ModalCloser closer(ModalCloser::pressKey(Qt::Key_Escape));
        // Ctrl+P from inside a field: the field leaves the key to the menu.
        QLineEdit *x = program.control<QLineEdit>("X");
        x->setFocus();
        QTest::keyClick(x, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("QPrintDialog"));
        QCOMPARE(closer.box().title, QStringLiteral("Tisk kalkulace"));
        QCOMPARE(x->text(), QStringLiteral("10"));
    }
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("&Zavřít")));
        pickFromMenu(program, Qt::Key_V, Qt::Key_T);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().title, QStringLiteral("O programu"));
    }
    QVERIFY(program.mainWindow.isVisible());
}

void MenuBarTest::quitAndKonecCloseTheWindow()
{
    {
        ProgramUnderTest program(DefaultDataFile());
        QVERIFY(program.start());
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!program.mainWindow.isVisible());
    }
    {
        ProgramUnderTest program(DefaultDataFile());
        QVERIFY(program.start());
        QTest::mouseClick(program.control<QPushButton>("BitBtn4"), Qt::LeftButton);
        QVERIFY(!program.mainWindow.isVisible());
    }
}

QTEST_MAIN(MenuBarTest)
#include "menu_bar_test.moc"
