// The menu bar over the order form, driven by real keys and clicks: the layout it leaves alone,
// its accelerators, the quote on the clipboard, in the mail link and in the PDF, the print dialog,
// and the table of prices by quantity and term.

#include "tests/gui/app/window_harness.h"

#include "app/order_link_code.h"
#include "app/order_menu.h"
#include "app/price_matrix_dialog.h"
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/order_line.h"
#include "order_io/order_link.h"
#include "pricing/calculation.h"
#include "pricing/firm_contact.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"
#include "tests/support/board_orders.h"
#include "tests/support/qt/screenshot_path.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include "tests/support/file_size_limit.h"

#include <sys/stat.h>
#endif

namespace {

// The form's own widgets, without those of the dialogs it parents.
template <class Widget> QList<Widget *> formWidgets(TTessaroquintform &form)
{
    QList<Widget *> own;
    // findChildren descends into dialogs too. A widget in a dialog answers window() with that
    // dialog, while one on the form gives the same window as the form itself, so the comparison
    // drops the former. The order of findChildren is kept, and formKeepsItsSizeAndPlaces depends
    // on it when it pairs widgets by index.
    for (Widget *widget : form.findChildren<Widget *>()) {
        if (widget->window() == form.window())
            own << widget;
    }
    return own;
}

// A label's figure in the quote's Czech form.
QString czech(const QString &figure)
{
    // The labels write 5762.00 where the quote writes 5 762,00 with a no-break space between the
    // thousands, so a figure read from a label can be looked for in a quote only after this
    // conversion.
    return QString::fromStdString(CzechNumber(figure.toStdString()));
}

// The list's hash as a quote gives it: that of the file without its purchase prices.
std::string publicHash(const std::filesystem::path &path)
{
    // The hash is taken from the loaded data, not from the bytes of the file, so the path must
    // hold a readable price list at the moment of the call. A test that puts something else there
    // has to call this first.
    PriceDataSet prices;
    LoadPriceData(prices, path);
    return PriceListHash(prices);
}

QString todayInCzech()
{
    // Day and month stand without leading zeros, with a space after each point, exactly as the
    // quote's "Datum" line is compared.
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1. %2. %3").arg(today.day()).arg(today.month()).arg(today.year());
}

// The part of `widget` a person sees, in the window's coordinates: its rectangle as each parent
// up to the window clips it.
QRect shownRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // Starts from the full rectangle and intersects it with each parent's. A label 100 px wide at
    // x = 560 in a parent 594 px wide at the window's left edge keeps 34 px, from 560 to 593.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
        // The window is the last rectangle that clips. The walk must stop here, because mapTo
        // takes an ancestor of the widget as its target, and a parent of the window is not below
        // it.
        if (parent == window)
            break;
    }
    // A hidden widget still has a geometry, so it is answered with a null rectangle. Callers see
    // that as a width of 0 or as isEmpty().
    return widget->isVisible() ? shown : QRect();
}

// A label beside the menus as a person reads it: its whole text inside the window, right of the
// menu titles, as tall as the text.
void expectBesideTheMenus(OrderMenuWindow &window, const QLabel *label, const QString &text)
{
    // QVERIFY and QCOMPARE return from this helper alone when they fail. The calling test goes on
    // unless it asks QTest::currentTestFailed(), as the callers here do before they save a
    // screenshot.
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    const QRect shown = shownRect(label);
    // contentsRect is in the label's own coordinates, so it is moved by the label's place in the
    // window before it is compared with the shown rectangle.
    const QRect content = label->contentsRect().translated(label->mapTo(&window, QPoint(0, 0)));
    const QFontMetrics metrics(label->font());
    QVERIFY2(shown.width() > 0, "not shown at all");
    // Two conditions together: the label's content area is not clipped by any parent, and it is
    // large enough for the text in the label's font. The first alone would pass for a label
    // squeezed to a few pixels, the second for one pushed out of the bar.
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
    // The titles are laid out from the left, so the right edge of the last action is where the
    // menus end. The label may start at that pixel or further right.
    const QRect lastMenu = bar->actionGeometry(bar->actions().constLast());
    QVERIFY2(shown.left() >= bar->mapTo(&window, lastMenu.topRight()).x(),
        qPrintable(QStringLiteral("starts at %1, over the menus").arg(shown.left())));
}

QString run(const QString &program, const QStringList &arguments)
{
    // Gives the program's standard output, or on failure a text that begins with "<program
    // failed:". Callers need no separate error channel: a phrase looked for in the output is then
    // missing and the message shows why, and pdfHoldsTheCzechTextWithFontsEmbedded tests for that
    // very beginning with zbarimg.
    QProcess process;
    process.start(program, arguments);
    // The order of the tests matters: waitForFinished is false for a program that did not start or
    // took over 30 seconds, and the exit code has a meaning only after a normal exit.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every input and every label of the window, to see that nothing changed or that all came back.
QStringList windowState(const ProgramUnderTest &program)
{
    // Flattens the window into strings in a fixed order, so that two states are compared with one
    // QCOMPARE, which names the first index that differs. Inputs come first, then the result
    // labels, then the status text.
    QStringList state;
    const OrderInputs inputs = program.window.readInputs();
    for (const auto &entry : OrderInputs::textEntries())
        state << QString::fromStdString(inputs.*entry.member);
    for (const auto &group : OrderInputs::radioGroups()) {
        for (const auto &choice : group.choices)
            state << QString::number(inputs.*choice.member);
    }
    for (const auto &entry : OrderInputs::checkBoxEntries())
        state << QString::number(inputs.*entry.member);
    // Index, count and text go in together, such as "2/7 name". A list refilled with another
    // board's items could keep the same index, and the count or the text then shows the change.
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &list = inputs.*entry.member;
        state << QStringLiteral("%1/%2 %3")
                     .arg(list.index)
                     .arg(list.count)
                     .arg(QString::fromStdString(list.text));
    }
    // Results whose place is not a label are shown in the status text, so they are skipped here
    // and covered by the one entry appended after the loop.
    for (const auto &label : OrderResult::labelEntries()) {
        if (label.place == OrderResult::Place::Label)
            state << program.text(label.name.data());
    }
    state << program.statusText();
    return state;
}

// Closes the file dialog that asks for `path`, as if the user had chosen it.
// Picks `path` in the file dialog; `startedIn`, when given, gets the folder the dialog opened in.
ModalCloser::Close chooseFile(const QString &path, QString *startedIn = nullptr)
{
    // The closure is handed to a ModalCloser and called with each box that opens. It keeps a copy
    // of the path but only the pointer startedIn, so that string must outlive the closer. A box
    // that is no file dialog is closed, which lets the test fail on its own checks instead of
    // waiting in a modal loop.
    return [path, startedIn](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        // Read before selectFile, which moves the dialog to the folder of an absolute path and
        // would hide where it opened.
        if (startedIn)
            *startedIn = dialog->directory().absolutePath();
        dialog->selectFile(path);
        // QFileDialog declares accept as protected, while QDialog has it public. The call through
        // the base class is still virtual, so the file dialog's own checks run.
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Answers a save dialog with `path` typed into its name field and Enter, as a user does; then
// the question whether to replace a file with `replace`, and any other box with its default
// button. The dialog is answered from the event loop, so that a question it asks is a box of its
// own; should it come back after a question, it is cancelled.
ModalCloser::Close typeFileName(const QString &path, QMessageBox::StandardButton replace)
{
    // The counter is shared, not captured by value, because the closure may be copied and must
    // count the file dialogs of the whole save, whichever copy is called.
    auto dialogs = std::make_shared<int>(0);
    return [path, replace, dialogs](QWidget *box) {
        if (auto *dialog = qobject_cast<QFileDialog *>(box)) {
            // The first file dialog gets the name. A second one means that the dialog came back
            // after its question was answered with No; typing the name again would repeat the
            // question without end.
            if (++*dialogs > 1) {
                dialog->reject();
                return;
            }
            // The dialog is the timer's context object, so the lambda is dropped if the dialog is
            // gone before the timer fires. A delay of 0 lets this callback return first, which
            // leaves the closer free to receive the question that Return brings up.
            QTimer::singleShot(0, dialog, [dialog, path] {
                // fileNameEdit is the object name inside Qt's own file dialog. The QVERIFY leaves
                // just this lambda when the field is missing.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                // Selects the suggested name, so that the typed path replaces it instead of being
                // added to it.
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, path);
                QTest::keyClick(name, Qt::Key_Return);
            });
            return;
        }
        // A box counts as the question about replacing when it has both a Yes button and the
        // button asked for. An error box with just OK fails that test and is answered with its
        // default button, which is how failedSaveKeepsTheOldFileAndSaysSo gets past its third box.
        auto *message = qobject_cast<QMessageBox *>(box);
        if (message && message->button(replace) && message->button(QMessageBox::Yes))
            message->button(replace)->click();
        else if (message && message->defaultButton())
            message->defaultButton()->click();
        else
            box->close();
    };
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one, so a comparison with the
    // expected bytes fails visibly in both cases.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Receives the links QDesktopServices would hand to the mail program.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    // One entry for each opened link in the order they came, so a size of 1 also shows that the
    // mail program was not asked twice.
    QList<QUrl> links;

public slots:
    // QDesktopServices calls this slot by its name, "open", as given to setUrlHandler. Renaming it
    // means changing each registration, which the compiler does not check.
    void open(const QUrl &url) { links << url; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the test of the same name. Each test starts its own window. What they do share is
// process-wide: the clipboard and the handler for mailto links, so a test sets up the clipboard it
// reads and removes the handler it installed.
class OrderMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void formKeepsItsSizeAndPlaces();
    void acceleratorsLeaveTheFormsKeysAlone();
    void copyPutsTheWindowsQuoteOnTheClipboard();
    void quoteNamesTheListAsLoadedWhateverTheFileBecomes();
    void orderWithoutPriceGetsNoQuoteButAnInquiry();
    void inquiryMailCarriesTheQuote();
    void longQuoteGoesToTheClipboardWithANote();
    void priceTableShowsHintsAndSetsTheChosenCell();
    void enterInThePriceTableAppliesTheSelectedCell();
    void cutPriceListRefusesEveryQuote();
    void doneNoteIsReadBesideTheMenus();
    void damagedPriceListIsMarkedAsACutOne();
    void pdfHoldsTheCzechTextWithFontsEmbedded();
    void linkTooLongForACodeIsSaidOnThePage();
    void printDialogAndContactOpenFromTheKeyboard();
    void quitAndKonecCloseTheWindow();
    void savedOrderReopensAndPricesAlikeInTheBatchCalculator();
    void orderFileOfThePageIsTheWindowsOwn();
    void orderOpensOnTheItemItWasSavedOn();
    void fieldsFullOfPastedTextSaveAndOpenAgain();
    void badOrderFileLeavesTheWindowAsItWas_data();
    void badOrderFileLeavesTheWindowAsItWas();
    void whatIsNoSavedOrderIsRefusedUnread_data();
    void whatIsNoSavedOrderIsRefusedUnread();
    void saveAsksBeforeReplacingANameTypedWithoutSuffix_data();
    void saveAsksBeforeReplacingANameTypedWithoutSuffix();
    void failedSaveKeepsTheOldFileAndSaysSo_data();
    void failedSaveKeepsTheOldFileAndSaysSo();
    void fileNameInABoxIsShownAsItStands();
};

void OrderMenuTest::formKeepsItsSizeAndPlaces()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    // Positions and sizes are final only once the window is exposed. The bar's height, read just
    // after, goes into the expected figures below.
    QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow));
    TTessaroquintform &form = program.window;
    const int bar = program.mainWindow.menuBar()->height();
    QVERIFY(bar > 0);
    // The form keeps 594 by 387 px, it starts directly below the menu bar, and the window is
    // taller by the height of the bar. With a bar of 22 px the window would be 594 by 409.
    QCOMPARE(form.size(), QSize(594, 387));
    QCOMPARE(form.mapTo(&program.mainWindow, QPoint(0, 0)), QPoint(0, bar));
    QCOMPARE(program.mainWindow.size(), QSize(594, 387 + bar));
    // Equal minimum and maximum sizes mean that the window cannot be resized, so no layout can
    // stretch the form.
    QCOMPARE(program.mainWindow.minimumSize(), program.mainWindow.maximumSize());

    // Every control of the form sits where it sits in a form on its own.
    // Shown too, so that the layouts inside the status bar have placed their children.
    TTessaroquintform alone;
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    // The two lists are paired by index. This holds because both forms create their children in
    // the same order, and the equal sizes checked below guard against an extra or missing widget
    // shifting the pairs.
    const QList<QWidget *> embedded = formWidgets<QWidget>(form);
    const QList<QWidget *> standalone = alone.findChildren<QWidget *>();
    QCOMPARE(embedded.size(), standalone.size());
    for (qsizetype i = 0; i < embedded.size(); ++i) {
        // Widgets hidden on the form and the one named Plocha are passed over. The index still
        // advances for both lists at once, so the pairs after them stay matched.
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

void OrderMenuTest::acceleratorsLeaveTheFormsKeysAlone()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());

    // Collects the letters that Alt already reaches on the form, from buttons and from captions,
    // and then holds the menu's titles and items against them. All letters are upper-cased, since
    // QKeySequence and the captions may differ in case.
    QSet<QChar> formLetters;
    for (const QAbstractButton *button : formWidgets<QAbstractButton>(program.window)) {
        // mnemonic turns a caption such as "Kon&takt…" into the sequence Alt+T, whose last
        // character is the letter. A caption without a marked letter gives an empty sequence.
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty())
            formLetters << mnemonic.toString().back().toUpper();
        // A shortcut other than the marked letter would escape the set of letters collected here,
        // so a button must have none.
        QVERIFY2(button->shortcut().isEmpty() || button->shortcut() == mnemonic,
            qPrintable(button->objectName()));
    }
    // Captions with a letter that moves the focus to their field.
    for (const QLabel *label : formWidgets<QLabel>(program.window)) {
        // The marked letter of a label does something only when the label has a buddy to take the
        // focus, so other labels reserve nothing.
        const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
        if (!mnemonic.isEmpty() && label->buddy())
            formLetters << mnemonic.toString().back().toUpper();
    }
    // Two letters known to be in use must have been found. With an empty set, each check against
    // formLetters below would pass without testing anything.
    QVERIFY(formLetters.contains(QLatin1Char('K')) && formLetters.contains(QLatin1Char('O')));

    // The same reading as above for a single caption. A null QChar means that the caption has no
    // letter, which the loops below count as a failure.
    const auto letterOf = [](const QString &text) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        return mnemonic.isEmpty() ? QChar() : mnemonic.toString().back().toUpper();
    };
    QSet<QChar> titleLetters;
    QStringList items;
    // A title must have a letter, and one used neither by the form nor by another title, because
    // all of them compete for Alt in the same window.
    for (QAction *title : program.mainWindow.menuBar()->actions()) {
        const QChar letter = letterOf(title->text());
        QVERIFY2(
            !letter.isNull() && !formLetters.contains(letter) && !titleLetters.contains(letter),
            qPrintable(title->text()));
        titleLetters << letter;
        // Started anew for each menu: an item's letter must be unique within its own menu but may
        // come again in another. T, for instance, picks the print item under Alt+A and the contact
        // item under Alt+V.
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
    // Shows that the walk above reached the items of the menus, and that the contact item keeps
    // its marked letter.
    QVERIFY(items.contains(QStringLiteral("Kon&takt…")));

    // Alt with a letter of the form still reaches the form's button.
    QTest::keyClick(&program.mainWindow, Qt::Key_O, Qt::AltModifier);
    // Polled, because a button activated by its letter may switch after a short press animation
    // and not within the key event.
    QTRY_VERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
    // No menu popped up, so the key went to the form and not to the menu bar as well.
    QVERIFY(!QApplication::activePopupWidget());

    // A menu opened from the keyboard, left for a screenshot.
    QTest::keyClick(&program.mainWindow, Qt::Key_A, Qt::AltModifier);
    // The open menu is the active popup, reached without knowing where it lies on the screen. Its
    // object name tells that Alt+A opened the right one.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("KalkulaceMenu"));
    QVERIFY(menu->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-menu-kalkulace.png"))));
    // An open popup grabs the keyboard and mouse, so it is closed before the window goes away at
    // the end of the test.
    QTest::keyClick(menu, Qt::Key_Escape);
}

void OrderMenuTest::copyPutsTheWindowsQuoteOnTheClipboard()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Emptied first, so that the text read below can only have come from this pick from the menu.
    QApplication::clipboard()->clear();
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);

    const QString text = clipboardText();
    // A fragment that ends in a newline is checked up to the end of its line. The others stop
    // where a value follows that the labels do not give, such as the dispatch date or the price of
    // all 12 pieces.
    for (const QString &line : {
             QStringLiteral("Rozměr: 10 × 8 cm\n"),
             QStringLiteral("Počet kusů: 12\n"),
             QStringLiteral("Deska: oboustranná\n"),
             QStringLiteral("Materiál: ") + program.control<QComboBox>("Material")->currentText()
                 + '\n',
             QStringLiteral("Termín výroby: ") + program.control<QComboBox>("Termin")->currentText()
                 + QStringLiteral(" – expedice nejpozději "),
             QStringLiteral("Plošný spoj: 12 ks × %1 Kč = ").arg(czech(program.text("Cena"))),
             QStringLiteral("Filmová předloha: %1 Kč\n").arg(czech(program.text("CenaFilm"))),
             QStringLiteral("Celkem s DPH: %1 Kč\n").arg(czech(program.text("CenaCelkem"))),
             QStringLiteral("Platnost nabídky do: "),
             QStringLiteral("Doporučený počet předloh (orientační): %1\n")
                 .arg(program.text("PocetPredloh")),
             QStringLiteral("Datum: ") + todayInCzech() + '\n',
             QStringLiteral("Ceník: Tessaroquint.DAT ze dne "),
             QStringLiteral(", otisk ") + QString::fromStdString(publicHash(DefaultDataFile()))
                 + '\n',
             QString::fromStdString(BuildFirmContact().name),
             QStringLiteral("Ceny jsou orientační"),
         })
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
    // The fragments above compare the quote with the window's own labels and would agree on any
    // figure. This fixed total pins down the price itself.
    QCOMPARE(program.text("CenaCelkem"), QStringLiteral("5762.00"));

    // The copy carries two forms of the quote, plain text and HTML. In the HTML the same count and
    // price stand in a right-aligned table cell.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data->hasHtml());
    QVERIFY(data->html().contains(
        QStringLiteral("<td align=\"right\">12 ks × %1 Kč</td>").arg(czech(program.text("Cena")))));
    // The labels keep their own form.
    QCOMPARE(program.text("Cena").contains(QLatin1Char('.')), true);
}

// The prices come from the list loaded at start, so the quote names that list, whatever stands at
// the path since: another list, a folder, a FIFO nobody writes to. Nothing is read again for it.
void OrderMenuTest::quoteNamesTheListAsLoadedWhateverTheFileBecomes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::filesystem::path path =
        folder.filePath(QStringLiteral("Tessaroquint.DAT")).toStdString();
    // A copy in a scratch folder, since the test overwrites and deletes the list and must leave
    // the shared one as it is.
    std::filesystem::copy_file(DefaultDataFile(), path);
    ProgramUnderTest program(path);
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Both expectations are taken before the file is touched. Computed later, the hash would be
    // that of the changed list.
    const QString loaded = QStringLiteral(", otisk ") + QString::fromStdString(publicHash(path));
    const QString total =
        QStringLiteral("Celkem s DPH: %1 Kč").arg(czech(program.text("CenaCelkem")));

    // Changes one price and saves the list over the loaded one, so the file stays valid but no
    // longer matches what the window holds.
    PriceDataSet other;
    LoadPriceData(other, path);
    other.CenikOboustranne.setCell(BoardColumn::DrilledTinnedMasked, 1, "999");
    SavePriceData(other, path);
    // The changed cell must alter the public hash. Otherwise a quote that read the file again
    // would show the same hash and go unnoticed.
    QVERIFY(publicHash(path) != publicHash(DefaultDataFile()));

    // remove is enough here, because the path still holds a plain file when this step runs.
    const auto makeFolder = [&] {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
#ifndef Q_OS_UNIX
    const std::function<void()> replacements[] = {[] {}, makeFolder};
#else
    // The step before left a folder, hence remove_all. Opening a FIFO for reading blocks until
    // somebody writes, so a window that read its list again would hang at this step.
    const auto makeFifo = [&] {
        std::filesystem::remove_all(path);
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    };
    // The order counts, as each step removes what the one before left. The first does nothing,
    // because the changed list already stands at the path.
    const std::function<void()> replacements[] = {[] {}, makeFolder, makeFifo};
#endif
    for (const auto &replace : replacements) {
        replace();
        QApplication::clipboard()->clear();
        pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
        const QString text = clipboardText();
        QVERIFY2(text.contains(loaded), qPrintable(text));
        QVERIFY2(text.contains(total), qPrintable(text));
    }
}

// An order the price list cannot price gets no quote, but a box that says why; its inquiry asks the
// firm for an answer. Scoring at an express term finishes the run with the board at nothing per
// dm2, so the labels show figures: they are still no price.
void OrderMenuTest::orderWithoutPriceGetsNoQuoteButAnInquiry()
{
    // Each case changes the same basic order into one that has no price. The lambdas capture
    // nothing, which is what lets them be stored as plain function pointers.
    const struct
    {
        const char *name;
        void (*change)(ProgramUnderTest &);
    } cases[] = {
        {"lacquer on a machine-drilled board",
            [](ProgramUnderTest &program) { click(program.control<QRadioButton>("Lakovani")); }},
        {"scoring at an express term",
            [](ProgramUnderTest &program) {
                retype(program.control<QLineEdit>("Pocet"), QStringLiteral("50"));
                retype(program.control<QLineEdit>("DrazkaX"), QStringLiteral("5"));
                retype(program.control<QLineEdit>("DrazkaY"), QStringLiteral("2"));
                click(program.control<QCheckBox>("Drazkovani"));
                auto *termin = program.control<QComboBox>("Termin");
                // The list needs the focus to get the key. Up selects the term one place above the
                // current one.
                termin->setFocus();
                QTest::keyClick(termin, Qt::Key_Up);
            }},
    };
    for (const auto &c : cases) {
        ProgramUnderTest program(DefaultDataFile());
        QVERIFY(program.start());
        typeDesignFileOrder(program, QStringLiteral("12"));
        c.change(program);
        // The expected reason is whatever the window itself says. It must not be empty, because
        // contains() is true for an empty string and the checks on the boxes would then prove
        // nothing.
        const QString reason = program.statusText();
        QVERIFY2(!reason.isEmpty(), c.name);

        // Copy, print and PDF.
        for (const Qt::Key item : {Qt::Key_Z, Qt::Key_T, Qt::Key_I}) {
            // Back from the box before, as a user clicking into the window is.
            program.mainWindow.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
            QApplication::clipboard()->clear();
            // One closer for each item, destroyed at the end of the round, so that its record
            // holds just the boxes of that item.
            ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
            pickFromMenu(program, Qt::Key_A, item);
            QTRY_VERIFY2(closer.box().seen, c.name);
            QVERIFY2(closer.box().text.contains(reason), qPrintable(closer.box().text));
            QVERIFY2(closer.box().text.contains(QStringLiteral("nelze")), c.name);
            // Asked after each of the three items, not just after the copy: a refused order must
            // not leave any text on the clipboard.
            QVERIFY2(clipboardText().isEmpty(), qPrintable(clipboardText()));
        }

        program.mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
        // The handler takes over mailto links for the whole process. It is removed again below,
        // before the catcher it points to goes out of scope.
        LinkCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        {
            ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
            pickFromMenu(program, Qt::Key_A, Qt::Key_E);
            // The mail may or may not bring up a box, so there is no condition to poll for. The
            // event loop runs for 100 ms and the closer answers a box if one comes.
            QTest::qWait(100);
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.links.size(), 1);
        // The body is decoded fully, and the carriage returns are taken out so that the texts can
        // be compared with plain newlines.
        QString body = QUrlQuery(catcher.links.front())
                           .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                           .remove(QLatin1Char('\r'));
        QVERIFY2(body.contains(QStringLiteral("prosím o Vaši odpověď")), qPrintable(body));
        QVERIFY2(body.contains(reason), qPrintable(body));
        QVERIFY2(!body.contains(QStringLiteral("Celkem s DPH")), qPrintable(body));
        // The labels can show a figure although the order has no price, and that figure must not
        // reach the mail. An empty label is let through first, because contains() would find an
        // empty string in any body.
        const QString labelTotal = program.text("CenaCelkem");
        QVERIFY2(labelTotal.isEmpty() || !body.contains(czech(labelTotal)), qPrintable(body));
    }
}

void OrderMenuTest::inquiryMailCarriesTheQuote()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    // The quote is taken from the clipboard as a reference. The clipboard is then cleared, so that
    // a quote found there at the end was put there by the mail.
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    const QString quote = clipboardText();
    QApplication::clipboard()->clear();
    // Records which of two allowed outcomes occurred: with a box the quote went to the clipboard,
    // without one it is in the body. The checks at the end branch on it.
    bool boxSeen = false;
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, Qt::Key_E);
        QTest::qWait(100);
        boxSeen = closer.box().seen;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    QCOMPARE(catcher.links.size(), 1);
    const QUrl link = catcher.links.front();
    // The limit holds for the encoded link, which is longer than the text: each letter with a
    // diacritic becomes two bytes in UTF-8 and each byte takes three characters as %XX.
    QVERIFY(link.toEncoded().size() < 2000);
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QString::fromStdString(BuildFirmContact().email));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Poptávka DPS 10 × 8 cm, 12 ks, ")
            + program.control<QComboBox>("Termin")->currentText());
    QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // A mailto body separates lines with CR LF. This is checked first, and the carriage returns
    // are then dropped for the comparisons below.
    QVERIFY(body.contains(QStringLiteral("\r\n")));
    body.remove(QLatin1Char('\r'));
    QVERIFY2(body.startsWith(QStringLiteral("Dobrý den,\n")), qPrintable(body));
    QVERIFY2(body.contains(QStringLiteral("\nJméno: \nFirma: \nTelefon: \n")), qPrintable(body));

    // The last line is the order as "Uložit zakázku" writes it, which the staff can open.
    const QStringList lines = body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Empty parts were skipped in the split, so the last entry is the order line even if the body
    // ends in newlines. The price list is needed for reading because the order names materials and
    // terms from it.
    const OrderFromLine read =
        ReadOrderLine(lines.back().toStdString(), program.konfigurace.prices());
    QVERIFY2(read.order.has_value(), qPrintable(lines.back()));
    // Both orders are compared in their written form, which covers each field that a saved order
    // holds without listing them here.
    QCOMPARE(WriteOrderLine(*read.order, program.konfigurace.prices()),
        WriteOrderLine(program.window.readInputs(), program.konfigurace.prices()));

    if (boxSeen) {
        // The quote did not fit beside the order: it is on the clipboard for pasting.
        QVERIFY2(body.contains(QStringLiteral("schránky")), qPrintable(body));
        QCOMPARE(clipboardText(), quote);
    } else {
        // The quote is in the body, without the firm's own letterhead.
        const QString withoutLetterhead = quote.mid(quote.indexOf(QStringLiteral("Orientační")));
        QVERIFY2(body.contains(withoutLetterhead), qPrintable(body));
        QVERIFY(!body.contains(QString::fromStdString(BuildFirmContact().street)));
        QVERIFY(clipboardText().isEmpty());
    }
}

void OrderMenuTest::longQuoteGoesToTheClipboardWithANote()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeOrder(program, EveryOptionOrder(program.konfigurace.prices()));
    // An empty status means that the order was priced. With a refused one the test would look at
    // the inquiry without a price instead of at a long quote.
    QVERIFY(program.statusText().isEmpty());
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    const QString quote = clipboardText();
    QApplication::clipboard()->clear();

    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, Qt::Key_E);
        // Here the box is required, so it is polled for, unlike in inquiryMailCarriesTheQuote,
        // where either outcome is accepted.
        QTRY_VERIFY(closer.box().seen);
        QVERIFY2(
            closer.box().text.contains(QStringLiteral("schránce")), qPrintable(closer.box().text));
        QCOMPARE(closer.count(), 1);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    QCOMPARE(catcher.links.size(), 1);
    // Even with each option set, the order line and the note about the clipboard stay within the
    // length allowed for a link.
    QVERIFY(catcher.links.front().toEncoded().size() < 2000);
    const QString body =
        QUrlQuery(catcher.links.front()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QVERIFY2(body.contains(QStringLiteral("schránky")), qPrintable(body));
    // "Rozměr" begins a line of the quote, so its absence shows that the quote was left out as a
    // whole.
    QVERIFY(!body.contains(QStringLiteral("Rozměr")));
    // The clipboard was emptied after the reference copy, so an equal text means that the mail
    // itself placed the quote there.
    QCOMPARE(clipboardText(), quote);
    QVERIFY(quote.contains(QStringLiteral("Frézování: pojezd frézy 1 mm: 12,5 cm")));
}

void OrderMenuTest::priceTableShowsHintsAndSetsTheChosenCell()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));

    // What the table shows is collected inside the callback and checked after the dialog has
    // closed, because a failed check in the lambda would leave only the lambda. These variables
    // are captured by reference and are declared before the closer, so they outlive it.
    int twentyRow = -1;
    QString cellTotal;
    QString header;
    QString hints;
    QString termHeading;
    QString impossibleText;
    QString impossibleTip;
    bool thirteenRow = false;
    bool typedBold = false;
    int columns = 0;
    ModalCloser closer([&](QWidget *box) {
        auto *dialog = qobject_cast<PriceMatrixDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("PriceMatrixTable"));
        columns = table->columnCount();
        const int typed = dialog->matrix().typedRow;
        header = table->verticalHeaderItem(typed)->text();
        // The typed row must be bold and the first row must not, otherwise a table in bold
        // throughout would pass. It relies on smaller counts standing above 12, so that row 0 is
        // not the typed one.
        typedBold = table->item(typed, 0)->font().bold() && !table->item(0, 0)->font().bold();
        hints = dialog->findChild<QLabel *>(QStringLiteral("PriceMatrixHints"))->text();
        termHeading = table->horizontalHeaderItem(columns - 1)->text();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->verticalHeaderItem(row)->text() == QStringLiteral("20 ks"))
                twentyRow = row;
            // The count the hint names has a row of its own.
            if (table->verticalHeaderItem(row)->text() == QStringLiteral("13 ks"))
                thirteenRow = true;
            for (int column = 0; column < columns; ++column) {
                // The matrix behind the table says which cells have no price, and the table says
                // how such a cell looks. If there are several, the last one found is kept.
                if (!dialog->matrix()
                         .cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                         .possible) {
                    impossibleText = table->item(row, column)->text();
                    impossibleTip = table->item(row, column)->toolTip();
                }
            }
        }
        // Without a row for 20 pieces there is nothing to click. The dialog is closed so that the
        // menu call returns, and the check of twentyRow after it reports the failure.
        if (twentyRow < 0) {
            box->close();
            return;
        }
        // Column 2 is the third term. The same index is expected in the Termin list after the
        // double click.
        cellTotal = QString::fromStdString(
            dialog->matrix().cells[static_cast<std::size_t>(twentyRow)][2].total);
        box->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-price-table.png")));
        QTableWidgetItem *cell = table->item(twentyRow, 2);
        // Scrolled into view first, because visualItemRect is given in coordinates of the viewport
        // and a click outside the visible part would miss the cell.
        table->scrollToItem(cell);
        const QPoint centre = table->visualItemRect(cell).center();
        // A double click is a press and release, then a second press that the platform reports
        // as a double click; QTest's mouseDClick sends only the second half.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    });
    pickFromMenu(program, Qt::Key_A, Qt::Key_U);
    QTRY_VERIFY(closer.box().seen);
    // The double click must close the dialog by itself, without the closer having to end it.
    QVERIFY(!closer.stuck());
    QCOMPARE(closer.box().className, QStringLiteral("PriceMatrixDialog"));

    // One column for each term on offer for this board.
    QCOMPARE(columns, program.control<QComboBox>("Termin")->count());
    QCOMPARE(header, QStringLiteral("12 ks (zadáno)"));
    QVERIFY(typedBold);
    // The hint compares neighbouring counts: 13 pieces cost 5174 Kč in total and 12 cost 5762 Kč,
    // so one piece more saves 588 Kč.
    QVERIFY2(hints.startsWith(QStringLiteral("13 ks vyjde levněji než 12 ks")), qPrintable(hints));
    QVERIFY2(hints.contains(QStringLiteral("5\u00A0174,00 Kč místo 5\u00A0762,00 Kč")),
        qPrintable(hints));
    QVERIFY2(
        termHeading.contains(QStringLiteral("\nexpedice nejpozději ")), qPrintable(termHeading));
    QCOMPARE(impossibleText, QStringLiteral("nelze – na dotaz"));
    // The tooltip must add a reason and not just repeat the text of the cell.
    QVERIFY2(
        !impossibleTip.isEmpty() && impossibleTip != impossibleText, qPrintable(impossibleTip));
    QVERIFY(thirteenRow);

    // The double click set the count and the term in the window, which priced them.
    QVERIFY(twentyRow >= 0);
    QCOMPARE(program.control<QLineEdit>("Pocet")->text(), QStringLiteral("20"));
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
    // Three figures have to agree: the cell's total, the label after the window has calculated,
    // and a separate calculation from the window's inputs. This shows that the table and the form
    // price the same order.
    QCOMPARE(program.text("CenaCelkem"), cellTotal);
    const OrderResult single = Calculate(program.window.readInputs(), program.konfigurace.prices());
    QCOMPARE(program.text("CenaCelkem"), QString::fromStdString(single.CenaCelkem));
}

void OrderMenuTest::enterInThePriceTableAppliesTheSelectedCell()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QString chosenCount;
    ModalCloser closer([&](QWidget *box) {
        auto *dialog = qobject_cast<PriceMatrixDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("PriceMatrixTable"));
        table->setFocus();
        // From row 0, column 1, Down leads to row 1 and Right to column 2. So the count is
        // expected from rows[1] and the term at index 2.
        table->setCurrentCell(0, 1);
        // One row down and one column right, then Enter.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Right);
        // Read before Return, which applies the cell and closes the dialog.
        chosenCount = QString::fromStdString(dialog->matrix().rows[1].count);
        QTest::keyClick(table, Qt::Key_Return);
    });
    pickFromMenu(program, Qt::Key_A, Qt::Key_U);
    QTRY_VERIFY(closer.box().seen);
    QTRY_COMPARE(program.control<QLineEdit>("Pocet")->text(), chosenCount);
    // Enter applied the cell without any further box, such as a question or an error.
    QCOMPARE(closer.count(), 1);
    QVERIFY(!closer.stuck());
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
}

void OrderMenuTest::cutPriceListRefusesEveryQuote()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    {
        // Keeps the first 3000 bytes of the list. The inner scope closes both files, which writes
        // the buffered bytes out, before the program opens the copy.
        QFile whole(QString::fromStdString(DefaultDataFile()));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(QString::fromStdString(file.string()));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(3000));
    }
    ProgramUnderTest program(file);
    {
        // The window announces the incomplete list in a box at start. This closer is limited to
        // the start, so that its box does not count among those of the menu items below.
        ModalCloser notice(ModalCloser::clickButton(QStringLiteral("OK")));
        QVERIFY(program.start());
        QTRY_VERIFY(notice.box().seen);
    }
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Total and status are joined into one string, to be compared again after all five items were
    // refused.
    const QString labels = program.text("CenaCelkem") + program.statusText();
    auto *warning = program.mainWindow.findChild<QLabel *>(QStringLiteral("PriceListWarning"));
    QVERIFY(warning && warning->isVisible());
    // The mark is short, and its tooltip names the file, so a user can tell which list is meant.
    QVERIFY2(warning->toolTip().contains(QString::fromStdString(file.string())),
        qPrintable(warning->toolTip()));

    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QApplication::clipboard()->clear();
    // Copy, print, PDF, mail and the price table: each says why, and does nothing else.
    for (const Qt::Key item : {Qt::Key_Z, Qt::Key_T, Qt::Key_I, Qt::Key_E, Qt::Key_U}) {
        program.mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, item);
        QTRY_VERIFY(closer.box().seen);
        // One message box and nothing else: no print dialog, file dialog or price table came
        // before or after the refusal.
        QCOMPARE(closer.count(), 1);
        QCOMPARE(closer.box().className, QStringLiteral("QMessageBox"));
        QVERIFY2(closer.box().text.contains(
                     QString::fromStdString(file.string()) + QStringLiteral(" není úplný")),
            qPrintable(closer.box().text));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // Checked after the loop for all five items together: no mail was opened, and the clipboard
    // cleared before the loop is still empty.
    QVERIFY(catcher.links.isEmpty());
    QVERIFY(clipboardText().isEmpty());
    // The form's labels and status are the calculation's, untouched.
    QCOMPARE(program.text("CenaCelkem") + program.statusText(), labels);
}

// The note that copying and saving are done, for its few seconds: it was there, but no pixel wide.
void OrderMenuTest::doneNoteIsReadBesideTheMenus()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    auto *note = program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"));
    expectBesideTheMenus(program.mainWindow, note, QStringLiteral("Kalkulace je ve schránce."));
    // A failure inside the helper ends just the helper, so the test has to stop here by itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(program.mainWindow.grab().save(
        ScreenshotPath(QStringLiteral("tessaroquint-done-note.png"))));
    // Gone after its time, with nothing left beside the menus.
    QTRY_VERIFY_WITH_TIMEOUT(shownRect(note).isEmpty(), 10000);
}

// A list whose reading failed at a damaged line is as little whole as a short one: the window,
// which still prices what was read, says so beside the menus from the start.
void OrderMenuTest::damagedPriceListIsMarkedAsACutOne()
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
        // Replaces the text of that line and leaves its CR LF in place, so the number of lines
        // stays the same and the fault is in the content alone.
        bytes.replace(start, bytes.find("\r\n", start) - start, "abc");
        writeFile(file, bytes);
    }
    ProgramUnderTest program(file);
    {
        ModalCloser error(ModalCloser::clickButton(QStringLiteral("OK")));
        QVERIFY(program.start());
        QTRY_VERIFY(error.box().seen);
        // The box must name the same line that was damaged above, counted from 1.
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
    // The mark is the same as for a cut list, but the tooltip tells the causes apart: here the
    // reading failed.
    QVERIFY2(warning->toolTip().contains(QStringLiteral("se nepodařilo načíst")),
        qPrintable(warning->toolTip()));

    // Typed in, the order is priced from what was read, and the mark stays.
    retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
    retype(program.control<QLineEdit>("Y"), QStringLiteral("8"));
    // A total other than 0.00 shows that the order was calculated, so the mark beside the menus
    // does not stand for a window that stopped working.
    QVERIFY(program.text("CenaCelkem") != QStringLiteral("0.00"));
    expectBesideTheMenus(program.mainWindow, warning, text);
    QVERIFY(program.mainWindow.grab().save(
        ScreenshotPath(QStringLiteral("tessaroquint-damaged-list.png"))));
}

void OrderMenuTest::pdfHoldsTheCzechTextWithFontsEmbedded()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QTemporaryDir dir;
    // The name has no suffix on purpose. The window has to add .pdf, which the check of the
    // written file relies on.
    const QString path = dir.filePath(QStringLiteral("kalkulace"));
    QString suggested;
    {
        ModalCloser closer([&](QWidget *box) {
            auto *dialog = qobject_cast<QFileDialog *>(box);
            if (!dialog) {
                box->close();
                return;
            }
            // Taken before selectFile replaces the suggestion with the test's own path.
            suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        pickFromMenu(program, Qt::Key_A, Qt::Key_I);
        QTRY_VERIFY(closer.box().seen);
        // The file dialog was the only box: neither a question nor an error followed.
        QCOMPARE(closer.count(), 1);
        QCOMPARE(closer.box().className, QStringLiteral("QFileDialog"));
    }
    // The suggested name carries the quote's number; the suffix is added when the name has none.
    QCOMPARE(suggested,
        QStringLiteral("kalkulace-%1.pdf")
            .arg(QString::fromStdString(program.mainWindow.currentQuote().number)));
    const QString pdf = path + QStringLiteral(".pdf");
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"))->text(),
        QStringLiteral("PDF uloženo: kalkulace.pdf"));

    // A missing tool makes the test fail instead of skipping it, so a machine that is not set up
    // cannot pass for one where the PDF was checked.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is missing; scripts/install-deps installs it");
    // simplified() turns each run of white space into one plain space, and the no-break spaces in
    // the amounts as well. The phrases below are therefore written with ordinary spaces, even
    // where a line breaks in the PDF.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    // The inputs are a table of two columns, which the text extraction may give column by column.
    for (const QString &phrase :
        {QStringLiteral("Orientační kalkulace plošného spoje"), QStringLiteral("Rozměr:"),
            QStringLiteral("10 × 8 cm"), QStringLiteral("Deska:"), QStringLiteral("oboustranná"),
            QStringLiteral("Povrchová úprava:"), QStringLiteral("cínování (HAL)"),
            QStringLiteral("návrhový systém EAGLE"), QStringLiteral("Plošný spoj 12 ks ×"),
            QStringLiteral("Celkem s DPH 5 762,00 Kč"), QStringLiteral("Ceny jsou orientační"),
            QString::fromStdString(BuildFirmContact().business)})
        QVERIFY2(text.contains(phrase), qPrintable(phrase + QStringLiteral(" not in: ") + text));

    // Every font is embedded: the last but one column of pdffonts says so.
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
    // The first two lines of pdffonts are the headings and a row of dashes, so a third line is the
    // first font. Without this check a PDF with no fonts would pass the loop below.
    QVERIFY2(fonts.size() > 2, qPrintable(fonts.join('\n')));
    for (const QString &font : fonts.mid(2)) {
        // Counted from the end, because the type of a font, such as "CID TrueType", may itself
        // contain a space. A line that ends in "yes yes yes 8 0" has embedded, subset and unicode,
        // then the two numbers of the object, so the fifth from the end is the embedded column.
        const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QStringLiteral("yes"),
            qPrintable(font));
    }
    // With -singlefile, pdftoppm adds .png but no page number to the given name. That is why the
    // name is passed without a suffix and looked for with one.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
            QStringLiteral("-singlefile"), pdf,
            ScreenshotPath(QStringLiteral("tessaroquint-quote-pdf"))});
    QVERIFY(QFile::exists(ScreenshotPath(QStringLiteral("tessaroquint-quote-pdf.png"))));

    // Below the quote, a QR code of the link that opens this very order on the web page.
    QVERIFY2(
        text.contains(QStringLiteral("Zakázku otevřete v kalkulačce na webu")), qPrintable(text));
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QFAIL("zbarimg (zbar-tools) is missing; scripts/install-deps installs it");
    const QString pages = dir.filePath(QStringLiteral("strana"));
    // Rendered at 150 dpi, against 60 for the screenshot, so that the squares of the code are
    // large enough to be read. Without -singlefile each page gets a picture with its number after
    // "strana".
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf, pages});
    // zbarimg fails on a page without a code: the link is what the one page with it gives.
    QStringList found;
    const QStringList pictures = QDir(dir.path()).entryList({QStringLiteral("strana*.png")});
    QVERIFY(!pictures.isEmpty());
    for (const QString &name : pictures) {
        const QString read = run(QStringLiteral("zbarimg"),
            {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(name)});
        // The beginning comes from run(), which reports a failed program in its result. Such a
        // page is simply not counted.
        if (!read.startsWith(QStringLiteral("<zbarimg failed")))
            found << read.trimmed();
    }
    // Exactly one page of the PDF may carry a code that can be read.
    QCOMPARE(found.size(), 1);
    const QString link = found.constFirst();
    QCOMPARE(link, QString::fromStdString(program.mainWindow.orderLink()));
    QVERIFY2(link.startsWith(QStringLiteral("http")), qPrintable(link));
    // The order travels in the fragment of the link, after the #. A position of 0 or -1 would mean
    // that there is no address before it or no fragment at all.
    const qsizetype hash = link.indexOf('#');
    QVERIFY2(hash > 0, qPrintable(link));
    const OrderFromLine read =
        ReadOrderFragment(link.mid(hash + 1).toStdString(), program.konfigurace.prices());
    QVERIFY2(read.order.has_value(), read.error.c_str());
    // Goes the whole way round: window to link, link to picture, picture to text and text to
    // order, which must write the same line as the window's inputs do.
    QCOMPARE(WriteOrderLine(*read.order, program.konfigurace.prices()),
        WriteOrderLine(program.window.readInputs(), program.konfigurace.prices()));
}

// The PDF of an order whose link no QR code holds (size, count and milling travel pasted with
// trailing zeros to the fields' full length): the page says where the code would be that it is
// missing, rather than leaving the reader to look.
void OrderMenuTest::linkTooLongForACodeIsSaidOnThePage()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Milling is ticked before the loop, so that its fields FR1 to FR3 take the pasted text.
    click(program.control<QCheckBox>("Frezovani"));
    for (const char *name : {"X", "Y", "Pocet", "PocetMotivu", "FR1", "FR2", "FR3"}) {
        QLineEdit *field = program.control<QLineEdit>(name);
        // A comma and zeros lengthen the number without changing its value: "12" becomes "12," and
        // MaxFieldLength - 3 zeros, still 12 pieces. The order stays priced while its link grows.
        const QString text = field->text() + QStringLiteral(",");
        QApplication::clipboard()->setText(text + QString(MaxFieldLength - text.size(), u'0'));
        // The click at the left edge gives the field the focus, then its content is selected and
        // replaced by the pasted text.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text().size(), MaxFieldLength);
    }
    const QString total = czech(program.text("CenaCelkem"));
    // A QR code holds at most 2953 bytes in byte mode, so a link of more than 3000 characters is
    // beyond it.
    QVERIFY(program.mainWindow.orderLink().size() > 3000);
    // The quote must not be refused, since the missing code is to be seen on a page that has a
    // price.
    QVERIFY2(program.mainWindow.currentQuote().refusal.empty(),
        program.mainWindow.currentQuote().refusal.c_str());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kalkulace.pdf"));
    {
        ModalCloser closer([&](QWidget *box) {
            auto *dialog = qobject_cast<QFileDialog *>(box);
            if (!dialog) {
                box->close();
                return;
            }
            dialog->selectFile(pdf);
            static_cast<QDialog *>(dialog)->accept();
        });
        pickFromMenu(program, Qt::Key_A, Qt::Key_I);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("QFileDialog"));
    }
    QVERIFY(QFile::exists(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    // The total from the label's Czech form has no-break spaces, while simplified() left plain
    // ones in the extracted text, so they are replaced before the comparison.
    QVERIFY2(text.contains(QStringLiteral("Celkem s DPH ")
                 + QString(total).replace(QChar(0xA0), ' ') + QStringLiteral(" Kč")),
        qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf16(OrderLinkCode::TooLongForCode)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Zakázku otevřete v kalkulačce na webu")));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
            QStringLiteral("-singlefile"), pdf,
            ScreenshotPath(QStringLiteral("tessaroquint-quote-without-code"))});
    QVERIFY(QFile::exists(ScreenshotPath(QStringLiteral("tessaroquint-quote-without-code.png"))));
}

void OrderMenuTest::printDialogAndContactOpenFromTheKeyboard()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    {
        // Escape cancels the print dialog, so nothing is sent to a printer.
        ModalCloser closer(ModalCloser::pressKey(Qt::Key_Escape));
        // Ctrl+P from inside a field: the field leaves the key to the menu.
        QLineEdit *x = program.control<QLineEdit>("X");
        x->setFocus();
        QTest::keyClick(x, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("QPrintDialog"));
        QCOMPARE(closer.box().title, QStringLiteral("Tisk kalkulace"));
        // The field still holds what the order typed into it, so Ctrl+P neither changed it nor put
        // a letter there.
        QCOMPARE(x->text(), QStringLiteral("10"));
    }
    // The window has to be active again after the dialog, because the keys for the menu go to the
    // active window.
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("&Zavřít")));
        pickFromMenu(program, Qt::Key_V, Qt::Key_T);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().title, QStringLiteral("O programu"));
    }
    // Closing the contact box must close that box alone and not the program's window.
    QVERIFY(program.mainWindow.isVisible());
}

void OrderMenuTest::quitAndKonecCloseTheWindow()
{
    {
        // Each way of closing gets a window of its own, as the first one is gone after the key.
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

void OrderMenuTest::savedOrderReopensAndPricesAlikeInTheBatchCalculator()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // The last double-sided material, whose name has Czech letters, picked from the keyboard.
    auto *material = program.control<QComboBox>("Material");
    material->setFocus();
    QTest::keyClick(material, Qt::Key_End);
    // End must have reached the last item. Its name has Czech letters, which the check of the
    // file's bytes needs.
    QCOMPARE(material->currentIndex(), material->count() - 1);
    // The box is ticked first, then the count that belongs to it is typed.
    click(program.control<QCheckBox>("DigitalizaceVrtacky"));
    retype(program.control<QLineEdit>("DigitalizacePocet"), QStringLiteral("85"));
    retype(program.control<QLineEdit>("X"), QStringLiteral("10,3"));
    // Taken after the last change, as the reference for the state after saving, after opening, and
    // in a second window.
    const QStringList saved = windowState(program);

    const QString statusBefore = program.statusText();
    const QString caption = program.mainWindow.windowTitle();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zakázka"));
    {
        ModalCloser closer(chooseFile(path));
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.count(), 1);
    }
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    // Saved under the type the desktop knows, said beside the menus, named in the title.
    const QString savedPath = path + QStringLiteral(".tqz.json");
    // The suffix .tqz.json is added to the typed name, and the title puts the file's name before
    // the caption the window had at start.
    QCOMPARE(program.mainWindow.windowTitle(), QStringLiteral("zakázka.tqz.json – ") + caption);
    auto *note = program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Zakázka uložena."));
    // The note has its own label beside the menus, so the status text, which belongs to the
    // calculation, stays as it was.
    QCOMPARE(program.statusText(), statusBefore);
    QFile file(savedPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray line = file.readAll();
    file.close();
    // One line with its newline at the end is the form the batch calculator reads, one order to a
    // line.
    QVERIFY(line.endsWith('\n') && line.count('\n') == 1);
    QVERIFY2(line.contains(material->currentText().toUtf8()), line.constData());
    QCOMPARE(windowState(program), saved);

    // The file is one order line for the batch calculator, which prices it as the window did.
    QProcess quote;
    quote.start(QString::fromStdString(BuildProgram("tessaroquint-quote")),
        {QStringLiteral("--data"), QString::fromStdString(DefaultDataFile())});
    QVERIFY(quote.waitForStarted());
    quote.write(line);
    // Closing the input tells the calculator that no more orders follow. Without it the program
    // could go on reading and the wait below would run out.
    quote.closeWriteChannel();
    QVERIFY(quote.waitForFinished(30000));
    QCOMPARE(quote.exitCode(), 0);
    const QJsonObject answer = QJsonDocument::fromJson(quote.readAllStandardOutput()).object();
    QVERIFY(!answer.isEmpty());
    QVERIFY(!answer.contains(QStringLiteral("error")));
    // The names of the results are the keys of the JSON answer, so each is compared with the label
    // of the same name, or with the status text when the result is not shown in a label.
    for (const auto &label : OrderResult::labelEntries()) {
        const QString name = QString::fromLatin1(label.name.data());
        const QString shown = label.place == OrderResult::Place::Label
            ? program.text(label.name.data())
            : program.statusText();
        QCOMPARE(answer.value(name).toString(), shown);
    }
    QCOMPARE(answer.value(QStringLiteral("Material")).toString(), material->currentText());

    // Changed in every group, then opened again: the window is back where it was saved.
    retype(program.control<QLineEdit>("X"), QStringLiteral("3"));
    retype(program.control<QLineEdit>("Pocet"), QStringLiteral("7"));
    for (const char *button : {"Jednostranna", "BezMasky", "Pasivace", "NaPapire"})
        click(program.control<QRadioButton>(button));
    // The box was ticked before saving, so this click clears it.
    click(program.control<QCheckBox>("DigitalizaceVrtacky"));
    // Makes sure that the changes are visible in the state, since the comparison after opening
    // would otherwise hold even if nothing was loaded.
    QVERIFY(windowState(program) != saved);
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    QString startedIn;
    {
        ModalCloser closer(chooseFile(savedPath, &startedIn));
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("QFileDialog"));
        QCOMPARE(closer.count(), 1);
    }
    QCOMPARE(windowState(program), saved);
    // The opened order has to be calculated at least once. The number of runs is left open.
    QVERIFY(runs.count() >= 1);
    // The dialog opened where the order was saved.
    QCOMPARE(startedIn, QDir(dir.path()).absolutePath());

    // As from the command line: a window just started opens the same file.
    ProgramUnderTest fresh(DefaultDataFile());
    QVERIFY(fresh.start());
    // The state before any input, kept as the reference for "Nová zakázka" at the end.
    const QStringList freshState = windowState(fresh);
    QVERIFY(fresh.mainWindow.openOrderFile(savedPath));
    QCOMPARE(windowState(fresh), saved);
    QCOMPARE(fresh.mainWindow.windowTitle(), QStringLiteral("zakázka.tqz.json – ") + caption);

    // "Nová zakázka" brings back the order a window starts with.
    QTest::keyClick(fresh.control<QLineEdit>("X"), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(windowState(fresh), freshState);
    // The name of the file has left the title, so the new order is not tied to the one opened
    // before.
    QCOMPARE(fresh.mainWindow.windowTitle(), caption);
}

// A field takes no more than a saved order may hold: pasted into every field, a long text is cut
// to what the file takes, and the order saved opens again as it was.
void OrderMenuTest::fieldsFullOfPastedTextSaveAndOpenAgain()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    click(program.control<QCheckBox>("Frezovani"));
    click(program.control<QCheckBox>("Drazkovani"));
    // 40001 characters are more than a field takes, and ř needs two bytes in UTF-8, so the file is
    // longer than the count of characters suggests.
    QApplication::clipboard()->setText(QString(40001, u'ř'));
    for (const OrderInputs::TextEntry &entry : OrderInputs::textEntries()) {
        auto *field = program.control<QLineEdit>(std::string(entry.name).c_str());
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // Fields for free text must hold exactly MaxFieldLength characters. For the other kinds
        // nothing is said here about what remains of the pasted letters, and the comparison of the
        // states below covers them.
        if (entry.kind == OrderInputs::TextKind::Text)
            QCOMPARE(field->text(), QString(MaxFieldLength, u'ř'));
    }
    const QStringList saved = windowState(program);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plna.tqz.json"));
    {
        ModalCloser closer(chooseFile(path));
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(closer.box().seen);
    }
    ProgramUnderTest fresh(DefaultDataFile());
    QVERIFY(fresh.start());
    // Needed although no box is expected: an error box is modal and would keep openOrderFile from
    // returning. Its text then serves as the message of the failed check.
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    const bool opened = fresh.mainWindow.openOrderFile(path);
    QVERIFY2(opened, qPrintable(closer.box().text));
    QCOMPARE(windowState(fresh), saved);
}

// The web page's browser test opens this file and saves it again, byte for byte: so a file the
// window saves opens on the page, and back.
void OrderMenuTest::orderFileOfThePageIsTheWindowsOwn()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const QString path =
        QString::fromStdString(SourceFile("tests/support/zakazka.tqz.json").string());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are read before the order is opened and compared at the end with the line the
    // window's inputs give, including its newline.
    const QByteArray bytes = file.readAll();
    QVERIFY(program.mainWindow.openOrderFile(path));
    QCOMPARE(program.control<QComboBox>("Material")->currentText(),
        QStringLiteral("Polyimidová fólie 0,1 mm"));
    QCOMPARE(program.control<QLineEdit>("FR2")->text(), QStringLiteral("30"));
    QVERIFY(program.control<QLineEdit>("FR2")->isEnabled());
    QCOMPARE(QByteArray::fromStdString(
                 WriteOrderLine(program.window.readInputs(), program.konfigurace.prices())),
        bytes);
}

// Two terms of one name, the later one chosen: the file keeps it by its position, and the window
// opens on that very item, at its price, rather than on the first item of the name.
void OrderMenuTest::orderOpensOnTheItemItWasSavedOn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PriceDataSet prices = DefaultPriceData();
    // Copies the name in row 2 to row 3 and leaves their other columns alone. The list of terms
    // then has the same name at index 1 and index 2.
    prices.ExJ.setCell(0, 3, prices.ExJ.cell(0, 2));
    const std::filesystem::path list =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    SavePriceData(prices, list);
    OrderInputs order = NewOrder(prices);
    order.X = "10";
    order.Y = "8";
    const std::vector<std::string> terms = FillListFromTable(prices.ExJ);
    order.Termin = PickFromList(terms, 2);
    const QString path = dir.filePath(QStringLiteral("zakazka.tqz.json"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The order is written directly, not through the window, so the test depends on how the
        // window opens a file and not on how it saves one.
        file.write(QByteArray::fromStdString(WriteOrderLine(order, prices)));
    }
    // The window loads the changed list too, otherwise the file and the window would disagree
    // about the terms.
    ProgramUnderTest program(list);
    QVERIFY(program.start());
    QVERIFY(program.mainWindow.openOrderFile(path));
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
    const OrderResult priced = Calculate(order, prices);
    QCOMPARE(program.text("CenaCelkem"), QString::fromStdString(priced.CenaCelkem));
    // The first item of the name has a price of its own.
    OrderInputs first = order;
    first.Termin = PickFromList(terms, 1);
    // The two terms of one name must differ in price. If they did not, the total checked above
    // could not tell which of them was opened.
    QVERIFY(Calculate(first, prices).CenaCelkem != priced.CenaCelkem);
}

void OrderMenuTest::badOrderFileLeavesTheWindowAsItWas_data()
{
    // content is what the file holds and said is a part of the expected message. An empty content
    // means that no file is created, which is how the row for the missing file works.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");

    QTest::newRow("not JSON") << QByteArray("Rozměr 10 x 8\n")
                              << QStringLiteral("není uložená zakázka");
    QTest::newRow("unknown field")
        << QByteArray("{\"X\": \"5\", \"Sirka\": 4}\n") << QStringLiteral("Chybná položka: Sirka");
    QTest::newRow("material not in the price list")
        << QByteArray("{\"Deska\": \"Oboustranna\", \"Material\": \"Zlato 2 mm\"}\n")
        << QStringLiteral("Chybná položka: Material");
    // The term exists, but in the list of the other board, so it must be looked up for the board
    // named in the same file.
    QTest::newRow("term of the other board type")
        << QByteArray("{\"Deska\": \"Jednostranna\", \"Termin\": \"Standard 12 dnů\"}\n")
        << QStringLiteral("Chybná položka: Termin");
    QTest::newRow("wrong type") << QByteArray("{\"Frezovani\": \"ano\"}\n")
                                << QStringLiteral("Chybná položka: Frezovani");
    QTest::newRow("missing file") << QByteArray()
                                  << QStringLiteral("nelze otevřít.\nSoubor neexistuje.");
    // The batch calculator prices it; the field would cut it short and price it otherwise.
    QTest::newRow("text longer than its field")
        << "{\"X\": \"" + QByteArray(40001, 'X') + "\"}\n"
        << QStringLiteral("Chybná položka: X\n(X: text má 40001 znaků, pole jich pojme nejvýše %1)")
               .arg(MaxFieldLength);
}

void OrderMenuTest::whatIsNoSavedOrderIsRefusedUnread_data()
{
    // kind is either a word that tells the test what to create, or the path of a device to be
    // opened as it stands.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("folder") << QStringLiteral("folder")
                            << QStringLiteral("Je to složka, ne soubor.");
    QTest::newRow("FIFO without a writer")
        << QStringLiteral("fifo") << QStringLiteral("Není to obyčejný soubor.");
    QTest::newRow("endless device")
        << QStringLiteral("/dev/zero") << QStringLiteral("Není to obyčejný soubor.");
    QTest::newRow("one byte over the limit")
        << QStringLiteral("large") << QStringLiteral("příliš velký");
}

// Refused at once, before the window waits for a writer or reads without end.
void OrderMenuTest::whatIsNoSavedOrderIsRefusedUnread()
{
#ifndef Q_OS_UNIX
    // This is the whole test on other systems. The part for Unix is left out at compile time,
    // since mkfifo does not exist there.
    QSKIP("FIFOs and /dev/zero are POSIX's");
#else
    QFETCH(QString, kind);
    QFETCH(QString, said);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    const QStringList before = windowState(program);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zakazka.json"));
    if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zakazka.json")));
    } else if (kind == QStringLiteral("fifo")) {
        // The name is encoded as QFile would encode it, so that mkfifo creates the very path that
        // is opened later.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QStringLiteral("large")) {
        // A valid order padded with blanks past 64 KiB: the size alone refuses it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The order has 10 bytes and gets 65527 blanks, which makes 65537, one more than 64 KiB.
        // Blanks after a JSON value are allowed, so nothing but the size is wrong.
        const QByteArray order = "{\"X\": \"5\"}";
        file.write(order + QByteArray(64 * 1024 + 1 - order.size(), ' '));
    } else {
        path = kind;
    }
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    // In place before the call, because openOrderFile shows its error in a modal box and returns
    // only after that is answered.
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(!program.mainWindow.openOrderFile(path));
    QTRY_VERIFY(closer.box().seen);
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Critical));
    QVERIFY2(closer.box().text.contains(said), qPrintable(closer.box().text));
    // No calculation ran at all. The equal state alone would also hold if the order had been
    // applied and then taken back.
    QCOMPARE(runs.count(), 0);
    QCOMPARE(windowState(program), before);
#endif
}

void OrderMenuTest::badOrderFileLeavesTheWindowAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    const QStringList before = windowState(program);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zakazka.json"));
    // With no content the path stays free, and the window is asked to open a file that does not
    // exist.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(!program.mainWindow.openOrderFile(path));
    QTRY_VERIFY(closer.box().seen);
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Critical));
    QVERIFY2(closer.box().text.contains(said), qPrintable(closer.box().text));
    // The box shows the path as the platform writes it, hence the native separators.
    QVERIFY(closer.box().text.contains(QDir::toNativeSeparators(path)));
    // In Czech throughout: no words of the system's or the batch reader's English.
    for (const QString &english :
        {QStringLiteral("No such"), QStringLiteral(" the "), QStringLiteral("expected"),
            QStringLiteral(" not "), QStringLiteral("JSON object (at")})
        QVERIFY2(!closer.box().text.contains(english), qPrintable(closer.box().text));
    QCOMPARE(runs.count(), 0);
    QCOMPARE(windowState(program), before);
}

// The two saves of the menu: Ctrl+S for the order, Alt+A I for the PDF.
void addSaveRows()
{
    // Both tests of failed or questioned saves use these rows, so an order and a PDF are held to
    // the same rules. A menuKey of 0 stands for the Ctrl shortcut, and the suffix is given without
    // its point.
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("itemKey");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("said");
    QTest::newRow("order") << 0 << static_cast<int>(Qt::Key_S) << QStringLiteral("tqz.json")
                           << QStringLiteral("Zakázku nelze uložit do souboru");
    QTest::newRow("PDF") << static_cast<int>(Qt::Key_A) << static_cast<int>(Qt::Key_I)
                         << QStringLiteral("pdf")
                         << QStringLiteral("Kalkulaci nelze uložit do souboru");
}

void startSave(ProgramUnderTest &program, int menuKey, int itemKey)
{
    // For menuKey 0 the shortcut is sent to a field of the form, and itemKey is not used.
    // Otherwise the two keys open the menu and pick its item.
    if (menuKey == 0)
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_S, Qt::ControlModifier);
    else
        pickFromMenu(program, static_cast<Qt::Key>(menuKey), static_cast<Qt::Key>(itemKey));
}

void OrderMenuTest::saveAsksBeforeReplacingANameTypedWithoutSuffix_data()
{
    addSaveRows();
}

void OrderMenuTest::saveAsksBeforeReplacingANameTypedWithoutSuffix()
{
    QFETCH(int, menuKey);
    QFETCH(int, itemKey);
    QFETCH(QString, suffix);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QTemporaryDir dir;
    const QString typed = dir.filePath(QStringLiteral("objednavka"));
    // The user types "objednavka" while "objednavka.tqz.json" already exists. The question has to
    // be about the second name, which is the one that would be overwritten.
    const QString existing = typed + QLatin1Char('.') + suffix;
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    ModalCloser closer(typeFileName(typed, QMessageBox::No));
    startSave(program, menuKey, itemKey);
    // Waits until three boxes have come, and the exact count is checked afterwards, so a fourth
    // would be noticed.
    QTRY_VERIFY(closer.count() >= 3);
    // The dialog, its question about the file with the suffix, and the dialog again, cancelled.
    QCOMPARE(closer.all().at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(closer.all().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY2(closer.all().at(1).text.contains(QStringLiteral("objednavka.") + suffix),
        qPrintable(closer.all().at(1).text));
    QCOMPARE(closer.count(), 3);
    QCOMPARE(fileBytes(existing), QByteArray("kept\n"));
    // No file was created under the name without the suffix either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(existing).fileName()});
}

void OrderMenuTest::failedSaveKeepsTheOldFileAndSaysSo_data()
{
    addSaveRows();
}

// A full disk, as a file size limit of nothing: the file already there stays byte for byte, no
// other file is left beside it, and a box says why.
void OrderMenuTest::failedSaveKeepsTheOldFileAndSaysSo()
{
#ifndef Q_OS_UNIX
    QSKIP("no file size limit for a process on this system");
#else
    QFETCH(int, menuKey);
    QFETCH(int, itemKey);
    QFETCH(QString, suffix);
    QFETCH(QString, said);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zakazka.") + suffix);
    // Written before the limit is set, since from then on the process cannot write a single byte
    // to a file.
    const QByteArray old = "{\"X\": \"5\"}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    {
        ModalCloser closer(typeFileName(path, QMessageBox::Yes));
        // Declared after the closer, so the limit is lifted first when the scope ends. The limit
        // counts for the whole process, and the checks of the folder come after it.
        ScopedFileSizeLimit full(0);
        QVERIFY(full.isSet());
        startSave(program, menuKey, itemKey);
        QTRY_VERIFY(closer.count() >= 3);
        QCOMPARE(closer.count(), 3);
        // The third box, after the file dialog and the question answered with Yes, is the one that
        // reports the failure. The limit makes the write fail with the system's "File too large",
        // which the box passes on.
        const SeenBox box = closer.all().at(2);
        QCOMPARE(box.icon, static_cast<int>(QMessageBox::Critical));
        QVERIFY2(box.text.contains(said) && box.text.contains(QDir::toNativeSeparators(path))
                && box.text.contains(QStringLiteral("File too large")),
            qPrintable(box.text));
    }
    QCOMPARE(fileBytes(path), old);
    // Hidden files are listed too, so that a temporary file left behind under a name with a
    // leading point would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList{QFileInfo(path).fileName()});
#endif
}

// Markup in a file name is part of the name: the box shows it as typed, in its own colours.
void OrderMenuTest::fileNameInABoxIsShownAsItStands()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QTemporaryDir dir;
    // Nothing exists at this path, so opening it fails and brings up a box that names it.
    const QString path = dir.filePath(QStringLiteral("<b>zak</b><font color=red>ázka.json"));
    bool plain = false;
    QString shown;
    ModalCloser closer([&](QWidget *box) {
        // qt_msgbox_label is the name Qt gives to the text label inside a QMessageBox.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            // Plain either by the format set on the label, or because the format is automatic and
            // Qt finds no markup in the text. An automatic label with the bare name in it could be
            // drawn as rich text, with the tags gone from view.
            plain = label->textFormat() == Qt::PlainText
                || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
        }
        box->close();
    });
    QVERIFY(!program.mainWindow.openOrderFile(path));
    QTRY_VERIFY(closer.box().seen);
    QVERIFY2(shown.contains(path), qPrintable(shown));
    QVERIFY2(plain, qPrintable(shown));
}

// Provides main() with a QApplication. The .moc file is included below because the classes with
// Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(OrderMenuTest)
#include "order_menu_test.moc"
