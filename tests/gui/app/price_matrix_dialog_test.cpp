// The table of prices by quantity and term as the Kalkulace menu opens it over the order in the
// window: its hints, and the cell chosen by mouse or keyboard set into the window.

#include "tests/gui/app/window_harness.h"

#include "app/price_matrix_dialog.h"
#include "data/price_data_file.h"
#include "pricing/calculation.h"
#include "tests/support/qt/screenshot_path.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

// Both tests read the dialog inside a ModalCloser callback, while it is open over the window, and
// check the window after the menu pick. What the callback learns goes into locals.
class PriceMatrixDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void priceTableShowsHintsAndSetsTheChosenCell();
    void enterInThePriceTableAppliesTheSelectedCell();
};

void PriceMatrixDialogTest::priceTableShowsHintsAndSetsTheChosenCell()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));

    // Filled by the callback and compared after it. A QVERIFY that fails inside the lambda leaves
    // the lambda alone, not the test, so the deciding checks stand below. The -1 means that no row
    // for 20 pieces was found.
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
        // A box of another class is closed at once so that it cannot hold up the test; the
        // className comparison below then fails and names it.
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
        // Row 0 is the counter-check: bold has to mark the typed row, not the whole table.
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
                // The matrix and the table share row and column numbers. The last impossible cell
                // found is kept; if there were none, the text would stay empty and the comparison
                // below would fail.
                if (!dialog->matrix()
                         .cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                         .possible) {
                    impossibleText = table->item(row, column)->text();
                    impossibleTip = table->item(row, column)->toolTip();
                }
            }
        }
        // Without this exit the -1 would be cast to a huge index into the cells.
        if (twentyRow < 0) {
            box->close();
            return;
        }
        cellTotal = QString::fromStdString(
            dialog->matrix().cells[static_cast<std::size_t>(twentyRow)][2].total);
        box->grab().save(ScreenshotPath(QStringLiteral("tessaroquint-price-table.png")));
        QTableWidgetItem *cell = table->item(twentyRow, 2);
        // Scrolling comes first, because visualItemRect gives the place in the viewport as it is
        // scrolled now. The clicks go to the viewport for the same reason: the point is in its
        // coordinates.
        table->scrollToItem(cell);
        const QPoint centre = table->visualItemRect(cell).center();
        // A double click is a press and release, then a second press that the platform reports
        // as a double click; QTest's mouseDClick sends only the second half.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    });
    pickFromMenu(program, Qt::Key_A, Qt::Key_U);
    QTRY_VERIFY(closer.box().seen);
    QVERIFY(!closer.stuck());
    QCOMPARE(closer.box().className, QStringLiteral("PriceMatrixDialog"));

    // The table has one column for each entry of the Termin box, so a column number serves as the
    // box's index.
    QCOMPARE(columns, program.control<QComboBox>("Termin")->count());
    QCOMPARE(header, QStringLiteral("12 ks (zadáno)"));
    QVERIFY(typedBold);
    QVERIFY2(hints.startsWith(QStringLiteral("13 ks vyjde levněji než 12 ks")), qPrintable(hints));
    // Thirteen pieces cost 588 Kč less than twelve: 5762 - 5174. The thousands are parted by a
    // no-break space.
    QVERIFY2(hints.contains(QStringLiteral("5\u00A0174,00 Kč místo 5\u00A0762,00 Kč")),
        qPrintable(hints));
    QVERIFY2(
        termHeading.contains(QStringLiteral("\nexpedice nejpozději ")), qPrintable(termHeading));
    QCOMPARE(impossibleText, QStringLiteral("nelze – na dotaz"));
    QVERIFY2(
        !impossibleTip.isEmpty() && impossibleTip != impossibleText, qPrintable(impossibleTip));
    QVERIFY(thirteenRow);

    // The double click set the count and the term in the window, which priced them.
    QVERIFY(twentyRow >= 0);
    QCOMPARE(program.control<QLineEdit>("Pocet")->text(), QStringLiteral("20"));
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
    QCOMPARE(program.text("CenaCelkem"), cellTotal);
    // The total is reached three ways that must agree: the table's cell, the window's label and a
    // fresh calculation from the window's inputs.
    const OrderResult single = Calculate(program.window.readInputs(), program.konfigurace.prices());
    QCOMPARE(program.text("CenaCelkem"), QString::fromStdString(single.CenaCelkem));
}

void PriceMatrixDialogTest::enterInThePriceTableAppliesTheSelectedCell()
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
        // From row 0, column 1 the two keys lead to row 1, column 2. Hence rows[1] is read for the
        // count and index 2 is expected for the term.
        table->setCurrentCell(0, 1);
        // One row down and one column right, then Enter.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Right);
        chosenCount = QString::fromStdString(dialog->matrix().rows[1].count);
        QTest::keyClick(table, Qt::Key_Return);
    });
    pickFromMenu(program, Qt::Key_A, Qt::Key_U);
    QTRY_VERIFY(closer.box().seen);
    // The expected count comes from the matrix, so the test does not depend on which quantities
    // the table offers.
    QTRY_COMPARE(program.control<QLineEdit>("Pocet")->text(), chosenCount);
    // One box in all: Enter applied the cell without opening a second one.
    QCOMPARE(closer.count(), 1);
    QVERIFY(!closer.stuck());
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
}

QTEST_MAIN(PriceMatrixDialogTest)
#include "price_matrix_dialog_test.moc"
