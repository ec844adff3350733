// "Proč tato cena?" as a user opens it from the Kalkulace menu: the steps of the order in the
// window, by figure, following every change typed into the window while the dialog stays open.

#include "tests/gui/app/window_harness.h"

#include "app/Tessaroquint_HlavniOkno.h"
#include "app/explain_dialog.h"
#include "app/order_menu.h"
#include "tests/support/qt/screenshot_path.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Matches the name kept under Qt::UserRole in column 0, not the visible caption. Returns null when
// the figure has no top-level item, which the tests also use to show that a figure is absent.
QTreeWidgetItem *figure(QTreeWidget *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// The text of a PDF, as pdftotext gives it.
QString pdfText(const QString &pdf)
{
    // The "-" sends the text to standard output. simplified() turns line breaks and runs of spaces
    // into single spaces, so a phrase wrapped on the page can still be found as one string.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A failed run gives a marker text instead of an empty one, so the next check for an expected
    // phrase fails and prints the cause.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

QString label(const ProgramUnderTest &program, const char *name)
{
    return program.text(name);
}

} // namespace

// Both tests drive a started order window with keys and take the expected prices from its own
// labels, so a changed price list needs no new numbers here. The first follows one open dialog
// through an order as typed, a new count and an order that cannot be priced. The second prints the
// same order twice, without and with the steps, and compares the text of the two PDFs.
class ExplainDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsFollowTheOrderAsItIsTyped();
    void printedQuoteCarriesTheStepsOnlyWhenAskedFor();
};

void ExplainDialogTest::stepsFollowTheOrderAsItIsTyped()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
    retype(program.control<QLineEdit>("Y"), QStringLiteral("8"));
    retype(program.control<QLineEdit>("Pocet"), QStringLiteral("12"));

    // Kalkulace, then the item's letter, as a keyboard user opens it.
    QTest::keyClick(&program.mainWindow, Qt::Key_A, Qt::AltModifier);
    // The open menu is a popup of its own, so the item's letter has to be sent to it and not to
    // the main window.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_A);
    // The key click has returned with the dialog still open, so the dialog does not block the
    // window; the later typing depends on that.
    auto *dialog = program.mainWindow.findChild<ExplainDialog *>(QStringLiteral("ExplainDialog"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Proč tato cena?"));
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("ExplainTree"));

    // Each figure ends at the window's label; the board's rate names its cell as the editor does.
    for (const char *name :
        {"Plocha", "PlochaCelkem", "Cena", "CenaBD", "CenaFilm", "CenaCelkem"}) {
        QTreeWidgetItem *item = figure(tree, QString::fromLatin1(name));
        QVERIFY2(item && item->childCount() > 0, name);
        QCOMPARE(item->text(1), label(program, name));
        // The last step must show the same value as the figure's own row, so the steps really lead
        // to the price they explain.
        QCOMPARE(item->child(item->childCount() - 1)->text(1), label(program, name));
    }
    QTreeWidgetItem *board = figure(tree, QStringLiteral("Cena"));
    // Stays false if no step begins with the rate's caption, so a missing step fails just like a
    // wrong cell name.
    bool rateCell = false;
    for (int i = 0; i < board->childCount(); ++i) {
        QTreeWidgetItem *step = board->child(i);
        if (step->text(0).startsWith(QStringLiteral("sazba za dm2")))
            rateCell = step->text(2) == QStringLiteral("Prodejní ceny, Jednostranné")
                && step->text(3).startsWith(QStringLiteral("řádek "))
                && step->text(4).endsWith(QStringLiteral("nevrtaná")) && !step->text(5).isEmpty();
    }
    QVERIFY(rateCell);
    QVERIFY(dialog->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-explain.png"))));

    // Folded from the keyboard, the area stays folded while the steps follow a new count.
    QTreeWidgetItem *area = figure(tree, QStringLiteral("Plocha"));
    tree->setFocus();
    // Left folds the current item, so the area has to be made current first.
    tree->setCurrentItem(area);
    QTest::keyClick(tree, Qt::Key_Left);
    QVERIFY(!area->isExpanded());
    // Kept to prove that the new count changed the total; without it, the dialog and the label
    // could agree simply because neither had moved.
    const QString before = label(program, "CenaCelkem");
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    retype(program.control<QLineEdit>("Pocet"), QStringLiteral("40"));
    QVERIFY(label(program, "CenaCelkem") != before);
    QVERIFY(dialog->isVisible());
    QCOMPARE(figure(tree, QStringLiteral("CenaCelkem"))->text(1), label(program, "CenaCelkem"));
    QVERIFY(!figure(tree, QStringLiteral("Plocha"))->isExpanded());
    // The board was not folded and must still be open, so the fold is kept for each figure and not
    // spread over the whole tree.
    QVERIFY(figure(tree, QStringLiteral("Cena"))->isExpanded());

    // An order without a price ends with the check that failed and the window's message.
    QTest::mouseClick(
        program.control<QRadioButton>("StrojneVrtana"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(label(program, "Cena"), QStringLiteral("Chyba! "));
    // Looked up again, so that the check does not rest on an item from before the change.
    board = figure(tree, QStringLiteral("Cena"));
    QCOMPARE(board->text(1), QStringLiteral("Chyba! "));
    QCOMPARE(board->child(board->childCount() - 1)->text(0), program.statusText());
    // With no board price there is no total to explain, so null is the right answer here.
    QVERIFY(!figure(tree, QStringLiteral("CenaCelkem")));
}

void ExplainDialogTest::printedQuoteCarriesTheStepsOnlyWhenAskedFor()
{
    // A missing tool fails the test instead of skipping it, so the printed steps cannot go
    // unchecked unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is missing; scripts/install-deps installs it");
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    retype(program.control<QLineEdit>("X"), QStringLiteral("10"));
    retype(program.control<QLineEdit>("Y"), QStringLiteral("8"));
    QTemporaryDir folder;
    const auto print = [&](const QString &name) {
        const QString path = folder.filePath(name);
        {
            // The inner block ends the writer before the path is handed out, so pdftotext does not
            // read a file that is still being written.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            program.mainWindow.printQuote(writer);
        }
        return path;
    };
    auto *choice = program.mainWindow.findChild<QAction *>(QStringLiteral("StepsAppendixAction"));
    // The choice must start switched off, as the first print relies on it.
    QVERIFY(choice && choice->isCheckable() && !choice->isChecked());
    const QString plain = pdfText(print(QStringLiteral("plain.pdf")));
    // Comes before the check for absence: a failed extraction would lack the appendix title too,
    // and that check alone would pass.
    QVERIFY2(plain.contains(QStringLiteral("Celkem s DPH")), qPrintable(plain));
    QVERIFY(!plain.contains(QStringLiteral("Proč tato cena?")));

    // Chosen from the keyboard in the Kalkulace menu.
    QTest::keyClick(&program.mainWindow, Qt::Key_A, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_V);
    QVERIFY(choice->isChecked());
    const QString pdf = print(QStringLiteral("steps.pdf"));
    const QString steps = pdfText(pdf);
    // The first 200 characters must be the same in both prints, so the steps come after the start
    // of the quote and do not push it down.
    QVERIFY2(steps.startsWith(plain.left(200)), qPrintable(steps.left(400)));
    for (const QString &part : {QStringLiteral("Příloha: Proč tato cena?"),
             QStringLiteral("Plošný spoj / ks s DPH: ") + label(program, "Cena"),
             QStringLiteral("Prodejní ceny, Jednostranné"),
             QStringLiteral("Cena celkem s DPH: ") + label(program, "CenaCelkem")})
        QVERIFY2(steps.contains(part), qPrintable(part));
    // QFile::copy does not overwrite, so a copy from an earlier run has to go first. The original
    // disappears with the temporary folder.
    QFile::remove(ScreenshotPath(QStringLiteral("tessaroquint-quote-steps.pdf")));
    QFile::copy(pdf, ScreenshotPath(QStringLiteral("tessaroquint-quote-steps.pdf")));
}

QTEST_MAIN(ExplainDialogTest)
#include "explain_dialog_test.moc"
