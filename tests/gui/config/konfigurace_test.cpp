// The configuration dialog driven with real keys and clicks: Enter in the grids, typed text at the
// grid's edge, and the four ways of closing with what each does to the data set and the file.

#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "data/cp1250.h"
#include "data/price_data_file.h"
#include "data/price_data_file_testing.h"
#include "tests/support/qt/accessibility.h"
#include "tests/support/qt/modal_closer.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::string cp1250(const char *utf8)
{
    return Utf8ToCp1250(utf8).value();
}

// One key event per character, so that letters beyond Latin-1 arrive as typed.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A small price list that the tests can tell apart from their edits.
PriceDataSet filePrices()
{
    PriceDataSet prices;
    prices.CenikJednostranne.setCell(0, 1, "0");
    prices.CenikJednostranne.setCell(0, 2, "1");
    prices.CenikJednostranne.setCell(1, 1, "10.00");
    prices.MaterialyJ.setCell(0, 1, cp1250("Sklotextit 1,5 mm"));
    prices.MaterialyJ.setCell(1, 1, "1.00000");
    prices.MaterialyJ.setCell(2, 1, "1");
    prices.ExJ.setCell(0, 1, cp1250("Standardní"));
    prices.ExJ.setCell(1, 1, "0");
    prices.SazbaDPS = "21";
    prices.ZaokrDesky.setIndex(3);
    return prices;
}

} // namespace

class TestKonfigurace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterInGrid_data();
    void enterInGrid();
    void typedTextThenEnter();
    void typingEditsOnlyTheCurrentCell();
    void headingCornerShowsItsCell();
    void textTheFileCannotHoldIsRefused();
    void settingsGoStraightIntoDataSet();
    void closeBoxKeepsEditsUnsaved();
    void gridsKeepTheirPlaceWhileHidden();
    void cancelReloadsFile_data();
    void cancelReloadsFile();
    void escapeInACellDropsOnlyThatCell();
    void saveOverAListNotLoadedWholeAsksFirst_data();
    void saveOverAListNotLoadedWholeAsksFirst();
    void packagesListIsSavedAsTheFirmsOwn();
    void saveWritesFileThatLoadsBackEqual();
    void cellBeingEditedCountsOnSaveAndCloseBox_data();
    void cellBeingEditedCountsOnSaveAndCloseBox();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void failedSaveKeepsOldFileAndStillCloses();
    void failedCancelReportsAndStillCloses();
    void everyInputIsNamedByItsCaption();

private:
    PriceGrid *grid(const char *name) const;
    // Brings the grid's page to the front and makes (column, row) its current cell.
    void selectCell(PriceGrid *grid, int column, int row);
    // Types 55 over the first board price and confirms it with Enter.
    void editFirstPriceCell();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_file;
    std::unique_ptr<TKonfiguraceForm> m_form;
};

void TestKonfigurace::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = std::filesystem::path(m_dir->path().toStdString()) / DataFileName;
    SavePriceData(filePrices(), m_file);

    m_form = std::make_unique<TKonfiguraceForm>();
    m_form->setDataFilePath(m_file);
    m_form->LoadPriceData();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestKonfigurace::cleanup()
{
    m_form.reset();
    m_dir.reset();
}

PriceGrid *TestKonfigurace::grid(const char *name) const
{
    auto *found = m_form->findChild<PriceGrid *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no grid %s", name);
    return found;
}

namespace {

// Every tab page on the way up, outer and inner, comes to the front.
void bringToFront(QWidget *control)
{
    for (QWidget *w = control; w->parentWidget(); w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

} // namespace

void TestKonfigurace::selectCell(PriceGrid *grid, int column, int row)
{
    bringToFront(grid);
    QVERIFY(grid->isVisible());
    grid->setFocus();
    grid->setCurrentCell(column, row);
    QCOMPARE(grid->currentColumn(), column);
    QCOMPARE(grid->currentRow(), row);
}

void TestKonfigurace::editFirstPriceCell()
{
    PriceGrid *prices = grid("CenikJednostranne");
    selectCell(prices, 1, 1);
    typeText(prices, QStringLiteral("5"));
    auto *editor = prices->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    typeText(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), std::string("55.00"));
}

void TestKonfigurace::enterInGrid_data()
{
    QTest::addColumn<QString>("gridName");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("rowAfter");

    QTest::newRow("price, decimal comma") << "CenikJednostranne" << 3 << 5 << "12,5"
                                          << "12.50" << 6;
    QTest::newRow("price, empty cell") << "CenikOboustranne" << 1 << 7 << ""
                                       << "0.00" << 8;
    QTest::newRow("price, not a number") << "CenikFilmy" << 2 << 1 << "abc"
                                         << "0.00" << 2;
    QTest::newRow("price, last row stays") << "CenikFrezovani" << 3 << 49 << "7"
                                           << "7.00" << 49;
    QTest::newRow("purchase price") << "NCenikFolioveOboustranne" << 11 << 3 << "-150"
                                    << "-150.00" << 4;
    QTest::newRow("material coefficient") << "MaterialyJ" << 1 << 2 << "1,2"
                                          << "1.20000" << 3;
    QTest::newRow("material coefficient, last row") << "MaterialyP" << 1 << 49 << "0,95"
                                                    << "0.95000" << 49;
    QTest::newRow("material name untouched") << "MaterialyO" << 0 << 1 << "FR4 1,5"
                                             << "FR4 1,5" << 2;
    QTest::newRow("material price list index untouched") << "MaterialyJ" << 2 << 1 << "3,0"
                                                         << "3,0" << 2;
    QTest::newRow("term name untouched") << "ExJ" << 0 << 3 << "5 dnů"
                                         << "5 dnů" << 4;
    QTest::newRow("term surcharge untouched") << "ExJ" << 1 << 3 << "12,5"
                                              << "12,5" << 4;
    QTest::newRow("film term amount untouched") << "ExF" << 2 << 49 << "abc"
                                                << "abc" << 49;
    QTest::newRow("recommended count untouched") << "DoporucenePocty" << 4 << 2 << "2,5"
                                                 << "2,5" << 3;
}

void TestKonfigurace::enterInGrid()
{
    QFETCH(QString, gridName);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, rowAfter);

    PriceGrid *target = grid(gridName.toLatin1().constData());
    target->table().setCell(column, row, Utf8ToCp1250(before.toStdString()).value());
    selectCell(target, column, row);

    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(QString::fromStdString(Cp1250ToUtf8(target->table().cell(column, row))), after);
    QCOMPARE(target->model()->data(target->priceModel().cellIndex(column, row)).toString(), after);
    QCOMPARE(target->currentColumn(), column);
    QCOMPARE(target->currentRow(), rowAfter);
}

void TestKonfigurace::typedTextThenEnter()
{
    PriceGrid *prices = grid("CenikProkovene");
    selectCell(prices, 2, 10);
    typeText(prices, QStringLiteral("1"));
    auto *editor = prices->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    typeText(editor, QStringLiteral("2,5"));
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);

    QCOMPARE(m_form->prices().CenikProkovene.cell(2, 10), std::string("12.50"));
    QCOMPARE(prices->currentRow(), 11);
    QCOMPARE(QApplication::focusWidget(), prices);

    // Typing over a name keeps the Czech letters as Windows-1250 bytes.
    PriceGrid *materials = grid("MaterialyJ");
    selectCell(materials, 0, 1);
    QTest::keyClick(materials, Qt::Key_F2);
    editor = materials->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, QStringLiteral("Plošný"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_form->prices().MaterialyJ.cell(0, 1), cp1250("Plošný"));
    QCOMPARE(materials->currentRow(), 2);
}

void TestKonfigurace::typingEditsOnlyTheCurrentCell()
{
    // A grid without a current cell, clicked on a band limit, which is a heading and takes no
    // edit; one of its cells starts with the digit typed.
    PriceGrid *prices = grid("CenikOboustranne");
    prices->table().setCell(1, 3, "5,5");
    prices->priceModel().reload();
    bringToFront(prices);
    QVERIFY(prices->isVisible());
    QTest::mouseClick(prices->verticalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(4, prices->verticalHeader()->sectionViewportPosition(2) + 4));
    prices->setFocus(Qt::MouseFocusReason);
    const PriceTable before = m_form->prices().CenikOboustranne;
    typeText(prices, QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(m_form->prices().CenikOboustranne == before);
    QCOMPARE(m_form->prices().CenikOboustranne.cell(1, 3), std::string("5,5"));

    // With a current cell, a digit starts editing that cell, whatever other cells begin with.
    selectCell(prices, 2, 7);
    typeText(prices, QStringLiteral("5"));
    auto *editor = prices->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_form->prices().CenikOboustranne.cell(2, 7), std::string("5.00"));
    QCOMPARE(m_form->prices().CenikOboustranne.cell(1, 3), std::string("5,5"));
    QCOMPARE(prices->currentColumn(), 2);
    QCOMPARE(prices->currentRow(), 8);
}

void TestKonfigurace::headingCornerShowsItsCell()
{
    // The recommended counts keep a text where their heading row meets the piece count column; it
    // is part of the file and must show, over the heading row's left end.
    PriceDataSet prices = filePrices();
    prices.DoporucenePocty.setCell(0, 0, cp1250("ks \\ dm2"));
    SavePriceData(prices, m_file);
    m_form->LoadPriceData();

    PriceGrid *counts = grid("DoporucenePocty");
    selectCell(counts, 1, 1);
    auto *corner = counts->findChild<QLabel *>(QStringLiteral("corner"));
    QVERIFY(corner);
    QVERIFY(corner->isVisible());
    QCOMPARE(corner->text(), QStringLiteral("ks \\ dm2"));
    const QRect headingRow = counts->horizontalHeader()->geometry();
    const QRect bandColumn = counts->verticalHeader()->geometry();
    QCOMPARE(corner->geometry(),
        QRect(bandColumn.left(), headingRow.top(), bandColumn.width(), headingRow.height()));
    // It is a heading: a click there neither selects nor edits anything.
    QTest::mouseDClick(corner, Qt::LeftButton);
    QCOMPARE(counts->currentColumn(), 1);
    QCOMPARE(counts->currentRow(), 1);
    QVERIFY(!counts->viewport()->findChild<QLineEdit *>()
        || !counts->viewport()->findChild<QLineEdit *>()->isVisible());

    // A cancel that reloads another text shows that one.
    prices.DoporucenePocty.setCell(0, 0, "kusy");
    SavePriceData(prices, m_file);
    m_form->LoadPriceData();
    QCOMPARE(corner->text(), QStringLiteral("kusy"));

    // Grids without a band column have no corner.
    QVERIFY(!grid("ExJ")->findChild<QLabel *>(QStringLiteral("corner")));
}

void TestKonfigurace::textTheFileCannotHoldIsRefused()
{
    // Cyrillic and CJK letters have no Windows-1250 byte; they must not get in to be lost later.
    PriceGrid *terms = grid("ExO");
    selectCell(terms, 0, 1);
    QTest::keyClick(terms, Qt::Key_F2);
    auto *editor = terms->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    typeText(editor, QStringLiteral("Expres ж中 24h"));
    QCOMPARE(editor->text(), QStringLiteral("Expres  24h"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_form->prices().ExO.cell(0, 1), std::string("Expres  24h"));

    // The model itself refuses such text too, for any other way in, and so it does a line break
    // or byte 0x1A, which would split the one-value-per-line file.
    PriceTableModel &model = terms->priceModel();
    for (const QString &refused : {QStringLiteral("Срочно"), QStringLiteral("Expres\n24h"),
             QStringLiteral("5\r"), QStringLiteral("5\x1A")}) {
        QVERIFY(!model.setData(model.cellIndex(0, 1), refused));
        QCOMPARE(m_form->prices().ExO.cell(0, 1), std::string("Expres  24h"));
    }

    // A setting field takes nothing of a paste that holds such text.
    m_form->findChild<QTabWidget *>(QStringLiteral("pages"))->setCurrentIndex(7);
    auto *rate = m_form->findChild<QLineEdit *>(QStringLiteral("SazbaTech"));
    QVERIFY(rate);
    rate->setFocus();
    for (const QString &refused : {QStringLiteral("2ж1"), QStringLiteral("2\n1")}) {
        QApplication::clipboard()->setText(refused);
        rate->selectAll();
        QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_form->prices().SazbaTech, std::string("Edit1"));
        QCOMPARE(rate->text(), QStringLiteral("Edit1"));
    }
    QApplication::clipboard()->setText(QStringLiteral("15"));
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->prices().SazbaTech, std::string("15"));
}

void TestKonfigurace::settingsGoStraightIntoDataSet()
{
    const std::string before = readFile(m_file);
    m_form->findChild<QTabWidget *>(QStringLiteral("pages"))->setCurrentIndex(7);

    auto *rate = m_form->findChild<QLineEdit *>(QStringLiteral("SazbaDPS"));
    QVERIFY(rate);
    QCOMPARE(rate->text(), QStringLiteral("21"));
    rate->setFocus();
    rate->selectAll();
    typeText(rate, QStringLiteral("15,5"));
    QCOMPARE(m_form->prices().SazbaDPS, std::string("15,5"));
    // Enter in a field neither saves nor closes.
    QTest::keyClick(rate, Qt::Key_Return);
    QVERIFY(m_form->isVisible());

    auto *rounding = m_form->findChild<QComboBox *>(QStringLiteral("ZaokrDesky"));
    QVERIFY(rounding);
    QVERIFY(!rounding->isEditable());
    QCOMPARE(rounding->currentText(), QStringLiteral("Koruny"));
    rounding->setFocus();
    QTest::keyClick(rounding, Qt::Key_Down);
    QCOMPARE(m_form->prices().ZaokrDesky.index(), 4);

    auto *unset = m_form->findChild<QComboBox *>(QStringLiteral("NZaokrDesky"));
    QVERIFY(unset);
    QCOMPARE(unset->currentIndex(), -1);
    QCOMPARE(unset->count(), 5);

    QTest::mouseClick(
        m_form->findChild<QPushButton *>(QStringLiteral("UvolniBtn")), Qt::LeftButton);
    QVERIFY(m_form->isVisible());
    QCOMPARE(readFile(m_file), before);
}

void TestKonfigurace::closeBoxKeepsEditsUnsaved()
{
    const std::string before = readFile(m_file);
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();

    m_form->close();

    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), std::string("55.00"));
    QCOMPARE(readFile(m_file), before);

    // Shown again, the dialog shows what the data set holds, the edit included.
    m_form->show();
    PriceGrid *prices = grid("CenikJednostranne");
    QCOMPARE(prices->model()->data(prices->priceModel().cellIndex(1, 1)).toString(),
        QStringLiteral("55.00"));
}

void TestKonfigurace::gridsKeepTheirPlaceWhileHidden()
{
    // The dialog is only hidden between showings, so it comes back as it was left: the page, and in
    // each grid the current cell, also after a cancel has reloaded the file.
    PriceGrid *prices = grid("CenikOboustranne");
    selectCell(prices, 7, 40);
    auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("pages"));
    const int page = pages->currentIndex();

    for (const char *how : {"close box", "cancel"}) {
        if (qstrcmp(how, "cancel") == 0)
            QTest::keyClick(prices, Qt::Key_Escape);
        else
            m_form->close();
        QVERIFY(!m_form->isVisible());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        QCOMPARE(pages->currentIndex(), page);
        QCOMPARE(prices->currentColumn(), 7);
        QCOMPARE(prices->currentRow(), 40);
        QVERIFY(prices->viewport()->rect().intersects(
            prices->visualRect(prices->priceModel().cellIndex(7, 40))));
    }
}

void TestKonfigurace::cancelReloadsFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Zruš button") << "button";
    QTest::newRow("Esc key") << "escape";
    QTest::newRow("Zruš while editing a cell, focus kept") << "button in cell";
}

void TestKonfigurace::cancelReloadsFile()
{
    QFETCH(QString, how);
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();
    m_form->prices().SazbaDPS = "0";
    m_form->prices().ZaokrDesky.setIndex(-1);
    m_form->prices().MaterialyP.setCell(0, 5, "new");

    if (how == "escape") {
        QTest::keyClick(grid("CenikJednostranne"), Qt::Key_Escape);
    } else if (how == "button in cell") {
        // The cell's edit is dropped with the rest, also when the editor keeps the focus.
        PriceGrid *terms = grid("ExJ");
        selectCell(terms, 0, 1);
        typeText(terms, QStringLiteral("Z"));
        QVERIFY(terms->viewport()->findChild<QLineEdit *>());
        m_form->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    } else
        QTest::mouseClick(
            m_form->findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);

    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_form->prices() == filePrices());
    // Shown again, no cell is still being edited with text the cancel dropped.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    for (PriceGrid *each : m_form->findChildren<PriceGrid *>()) {
        for (QLineEdit *editor : each->viewport()->findChildren<QLineEdit *>())
            QVERIFY2(!editor->isVisible(), qPrintable(each->objectName()));
    }
    m_form->close();
    QVERIFY(m_form->prices() == filePrices());
}

void TestKonfigurace::escapeInACellDropsOnlyThatCell()
{
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();
    PriceGrid *terms = grid("ExJ");
    selectCell(terms, 0, 1);
    typeText(terms, QStringLiteral("Z"));
    QPointer<QLineEdit> editor = terms->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    typeText(editor, QStringLiteral("rychlený"));

    QTest::keyClick(editor, Qt::Key_Escape);

    QVERIFY(m_form->isVisible());
    QCOMPARE(closed.count(), 0);
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(terms->model()->data(terms->priceModel().cellIndex(0, 1)).toString(),
        QStringLiteral("Standardní"));
    QCOMPARE(m_form->prices().ExJ.cell(0, 1), cp1250("Standardní"));
    QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), std::string("55.00"));

    // With no cell being edited, Esc cancels the dialog.
    QTest::keyClick(terms, Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_form->prices() == filePrices());
}

void TestKonfigurace::saveOverAListNotLoadedWholeAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("overwrite") << QStringLiteral("Přepsat");
    QTest::newRow("back to editing") << QStringLiteral("Zpět k úpravám");
}

// A reload that failed part-way left a half-read list; "Ulož" writes it over the file only when
// asked to.
void TestKonfigurace::saveOverAListNotLoadedWholeAsksFirst()
{
    QFETCH(QString, answer);
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    std::string bytes = readFile(m_file);
    // Line 8119, the board rounding, holds no number.
    std::size_t start = 0;
    for (int line = 1; line < 8119; ++line)
        start = bytes.find("\r\n", start) + 2;
    bytes.replace(start, bytes.find("\r\n", start) - start, "x");
    writeFile(m_file, bytes);
    QVERIFY_THROWS_EXCEPTION(DataFileError, m_form->LoadPriceData());
    const std::string held = PriceDataFileBytes(m_form->prices());

    ModalCloser closer(ModalCloser::clickButton(answer));
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);

    QCOMPARE(closer.count(), 1);
    QVERIFY2(closer.box().text.startsWith(
                 QStringLiteral("Ceník ze souboru %1 se nenačetl celý (řádek 8119 nemá celé číslo "
                                "zaokrouhlení)")
                     .arg(QString::fromStdString(m_file.string()))),
        qPrintable(closer.box().text));
    const bool overwrite = answer == QStringLiteral("Přepsat");
    QCOMPARE(m_form->isVisible(), !overwrite);
    QCOMPARE(closed.count(), overwrite ? 1 : 0);
    QCOMPARE(readFile(m_file), overwrite ? held : bytes);
}

// Opened on the package's list, which the next upgrade replaces, "Ulož" writes the firm's own list
// and says so; later saves and reloads use that.
void TestKonfigurace::packagesListIsSavedAsTheFirmsOwn()
{
    const std::filesystem::path root(m_dir->path().toStdString());
    const std::filesystem::path firm = root / "etc" / "tessaroquint" / DataFileName;
    const std::filesystem::path package = root / "share" / "tessaroquint" / DataFileName;
    ScopedDataFolders folders(firm.parent_path(), package.parent_path());
    std::filesystem::create_directories(package.parent_path());
    SavePriceData(filePrices(), package);
    const std::string packageBytes = readFile(package);
    m_form->setDataFilePath(package);
    m_form->LoadPriceData();
    editFirstPriceCell();

    ModalCloser closer(ModalCloser::pressKey(Qt::Key_Return));
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);

    QCOMPARE(closer.count(), 1);
    QVERIFY2(closer.box().text.startsWith(
                 QStringLiteral("Ceník je uložen do %1 jako vlastní ceník firmy.")
                     .arg(QString::fromStdString(firm.string()))),
        qPrintable(closer.box().text));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(readFile(package), packageBytes);
    PriceDataSet saved;
    LoadPriceData(saved, firm);
    QCOMPARE(saved.CenikJednostranne.cell(1, 1), std::string("55.00"));
    QCOMPARE(m_form->dataFilePath(), firm);
}

void TestKonfigurace::saveWritesFileThatLoadsBackEqual()
{
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();
    m_form->prices().MaterialyJ.setCell(0, 2, cp1250("Fólie žlutá"));
    auto *rounding = m_form->findChild<QComboBox *>(QStringLiteral("ZaokrFreza"));
    rounding->setFocus();
    QTest::keyClick(rounding, Qt::Key_Down);

    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);

    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    PriceDataSet loaded;
    LoadPriceData(loaded, m_file);
    QVERIFY(loaded == m_form->prices());
    QCOMPARE(loaded.CenikJednostranne.cell(1, 1), std::string("55.00"));
    QCOMPARE(loaded.ZaokrFreza.index(), 0);
}

void TestKonfigurace::cellBeingEditedCountsOnSaveAndCloseBox_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save without a focus change") << true;
    QTest::newRow("close box") << false;
}

void TestKonfigurace::cellBeingEditedCountsOnSaveAndCloseBox()
{
    // The text in an open cell editor is part of the data set already, as the user sees it; a
    // shortcut or the close box that never moves the focus must not drop it.
    QFETCH(bool, save);
    PriceGrid *prices = grid("CenikDigitalizace");
    selectCell(prices, 1, 4);
    typeText(prices, QStringLiteral("3"));
    auto *editor = prices->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    typeText(editor, QStringLiteral(",75"));

    // A mnemonic (Alt+U) clicks the button without taking the focus from the editor.
    if (save)
        m_form->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    else
        m_form->close();

    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->prices().CenikDigitalizace.cell(1, 4), std::string("3,75"));
    PriceDataSet loaded;
    LoadPriceData(loaded, m_file);
    QCOMPARE(loaded.CenikDigitalizace.cell(1, 4), std::string(save ? "3,75" : ""));
}

void TestKonfigurace::enterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("priceAfter"); // empty: the dialog stays open
    QTest::addColumn<QString>("savedPrice");

    QTest::newRow("Ulož saves") << "BitBtn2"
                                << "55.00"
                                << "55.00";
    QTest::newRow("Zruš reloads") << "BitBtn3"
                                  << "10.00"
                                  << "10.00";
    QTest::newRow("Uvolni levé sloupce does nothing") << "UvolniBtn" << QString() << "10.00";
}

void TestKonfigurace::enterPressesFocusedButton()
{
    // None of the buttons is the default one, yet Enter presses the one tabbed to, as Space does.
    QFETCH(QString, button);
    QFETCH(QString, priceAfter);
    QFETCH(QString, savedPrice);
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();

    auto *pressed = m_form->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    // Tab walks the grid's cells, so the button gets the focus the way Tab would give it.
    pressed->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), pressed);
    QTest::keyClick(pressed, Qt::Key_Return);

    QCOMPARE(m_form->isVisible(), priceAfter.isEmpty());
    QCOMPARE(closed.count(), priceAfter.isEmpty() ? 0 : 1);
    if (!priceAfter.isEmpty())
        QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), priceAfter.toStdString());
    PriceDataSet loaded;
    LoadPriceData(loaded, m_file);
    QCOMPARE(loaded.CenikJednostranne.cell(1, 1), savedPrice.toStdString());
}

void TestKonfigurace::failedSaveKeepsOldFileAndStillCloses()
{
    const std::string before = readFile(m_file);
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();

    DataFileSaveFaults faults;
    faults.failAtLine = DataFileLineCount / 2;
    faults.error = ENOSPC;
    {
        ScopedDataFileSaveFaults failing(faults);
        ModalCloser closer(ModalCloser::pressKey(Qt::Key_Return));
        QTest::mouseClick(
            m_form->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QCOMPARE(closer.count(), 1);
        QVERIFY(closer.box().text.endsWith(QLatin1Char('.')));
        QVERIFY(closer.box().text.size() > 1);
    }

    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(readFile(m_file), before);
    QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), std::string("55.00"));
}

void TestKonfigurace::failedCancelReportsAndStillCloses()
{
    QSignalSpy closed(m_form.get(), &TKonfiguraceForm::closed);
    editFirstPriceCell();
    std::filesystem::remove(m_file);

    ModalCloser closer(ModalCloser::pressKey(Qt::Key_Return));
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);

    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().text, QStringLiteral("File not found."));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    // A missing file changes nothing, so the edit is still there.
    QCOMPARE(m_form->prices().CenikJednostranne.cell(1, 1), std::string("55.00"));
}

void TestKonfigurace::everyInputIsNamedByItsCaption()
{
    // A setting by the caption before it, as a sighted user reads it.
    m_form->findChild<QTabWidget *>(QStringLiteral("pages"))->setCurrentIndex(7);
    QList<QWidget *> settings;
    for (QLineEdit *edit : m_form->findChildren<QLineEdit *>())
        settings << edit;
    for (QComboBox *list : m_form->findChildren<QComboBox *>())
        settings << list;
    QCOMPARE(settings.size(),
        int(PriceDataSet::textEntries().size() + PriceDataSet::roundingEntries().size()));
    for (QWidget *setting : settings) {
        const QString caption = CaptionBefore(setting);
        QVERIFY2(!caption.isEmpty(), qPrintable(setting->objectName()));
        QCOMPARE(AccessibleCaption(setting), caption);
        if (qobject_cast<QLineEdit *>(setting))
            QCOMPARE(AccessibleName(setting), caption);
    }
    QCOMPARE(AccessibleName(m_form->findChild<QWidget *>(QStringLiteral("Plus2"))),
        QStringLiteral("dm2  přičíst"));

    // A grid by the captions of the tabs and the frame it sits in.
    const struct
    {
        const char *grid;
        const char *name;
    } grids[] = {
        {"CenikJednostranne", "Prodejní ceny, Jednostranné"},
        {"NCenikFolioveOboustranne", "Nákupní ceny, Fóliové, Oboustranné"},
        {"ExF", "Termíny, Filmové přelohy"},
        {"CenikFrezovani", "Drážkování/Frézování, Frézování"},
    };
    for (const auto &expected : grids)
        QCOMPARE(AccessibleName(grid(expected.grid)), QString::fromUtf8(expected.name));
    for (PriceGrid *each : m_form->findChildren<PriceGrid *>())
        QVERIFY2(
            AccessibleName(each).contains(QLatin1String(", ")), qPrintable(each->objectName()));
}

QTEST_MAIN(TestKonfigurace)
#include "konfigurace_test.moc"
