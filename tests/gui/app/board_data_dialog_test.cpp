// "Zakázka → Načíst data desky…" and files dropped onto the form: the customer's data read beside
// the order window, each value put into the form as a click on it would, the differences from
// the order said, a broken archive named in Czech. Its screenshot lands in the build folder.

#include "tests/gui/app/window_harness.h"

#include "app/Tessaroquint_HlavniOkno.h"
#include "app/board_data_dialog.h"
#include "app/order_menu.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "tests/board_data/board_fixtures.h"
#include "tests/board_data/zip_writer.h"
#include "tests/support/qt/screenshot_path.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>
#include <QUrl>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The fixture's board without vias, so that every field it offers can go into the form: two
// copper layers with pads only and one component hole.
Entries doubleSidedBoard()
{
    Entries entries = BoardFixtures::DoubleSidedBoard();
    return entries;
}

QString path(const ScratchFolder &folder, const char *name)
{
    return QString::fromStdString(folder.path(name).string());
}

BoardDataDialog *boardDataDialog(ProgramUnderTest &program)
{
    return program.mainWindow.findChild<BoardDataDialog *>();
}

// Waits until the dialog has read what it was given.
bool readDone(ProgramUnderTest &program)
{
    return QTest::qWaitFor([&] {
        const BoardDataDialog *dialog = boardDataDialog(program);
        return dialog && dialog->isVisible() && !dialog->reading();
    });
}

QString cellText(const QTableWidget *table, const QString &field, int column)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == field)
            return table->item(row, column)->text();
    return QStringLiteral("<no row %1>").arg(field);
}

// Every label as the calculation gives it for the order the controls hold: the labels followed
// the values put into the form.
void labelsFollowTheControls(ProgramUnderTest &program)
{
    const OrderResult expected =
        Calculate(program.window.readInputs(), program.konfigurace.prices());
    for (const OrderResult::LabelEntry &entry : OrderResult::labelEntries()) {
        if (entry.place != OrderResult::Place::Label)
            continue;
        if (const std::string *text = entry.written(expected))
            QCOMPARE(program.text(entry.name.data()), QString::fromStdString(*text));
    }
}

// Drags local files onto `target` and drops them there, as the desktop does.
void dropFiles(QWidget *target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : paths)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    // File managers give the paths as text too, which a field would take.
    data.setText(paths.join(u'\n'));
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class BoardDataDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void menuReadsAZipAndUseFillsTheForm();
    void droppedFilesAreReadOffTheWindowsThread();
    void brokenZipIsSaidInCzech();
};

void BoardDataDialogTest::menuReadsAZipAndUseFillsTheForm()
{
    ScratchFolder folder;
    Entries inFolder;
    for (const auto &[name, bytes] : doubleSidedBoard())
        inFolder.emplace_back("gerber/" + name, bytes);
    writeFile(folder.path("deska.zip"), MakeZip(inFolder));

    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const QSize windowSize = program.mainWindow.size();
    const QString before = program.text("Plocha");
    ModalCloser chooser([file = path(folder, "deska.zip")](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        dialog->selectFile(file);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::keyClick(&program.mainWindow, Qt::Key_Z, Qt::AltModifier);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no menu opened");
    QCOMPARE(menu->objectName(), QStringLiteral("ZakazkaMenu"));
    QTest::keyClick(menu, Qt::Key_A);
    QVERIFY(readDone(program));
    QCOMPARE(chooser.count(), 1);
    QCOMPARE(chooser.box().className, QStringLiteral("QFileDialog"));

    BoardDataDialog *dialog = boardDataDialog(program);
    const auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("BoardDataTable"));
    QCOMPARE(cellText(table, QStringLiteral("Rozměr X"), 1), QStringLiteral("5 cm"));
    QCOMPARE(cellText(table, QStringLiteral("Rozměr X"), 2),
        QStringLiteral("gerber/board-Edge_Cuts.gbr"));
    QCOMPARE(cellText(table, QStringLiteral("Deska"), 1), QStringLiteral("Oboustranná"));
    QCOMPARE(cellText(table, QStringLiteral("Pojezd frézy 2 mm"), 1), QStringLiteral("16.785 cm"));
    QCOMPARE(
        cellText(table, QStringLiteral("Potisk"), 3), QStringLiteral("potisk na jedné straně"));
    const auto *notes = dialog->findChild<QTextBrowser *>(QStringLiteral("BoardDataNotes"));
    QVERIFY2(notes->toPlainText().contains(
                 QStringLiteral("objednána jednostranná deska, data mají dvě vrstvy mědi")),
        qPrintable(notes->toPlainText()));
    QVERIFY(notes->toPlainText().contains(
        QStringLiteral("gerber/board-F_Cu.gbr: měď, strana součástek (atribut X2 .FileFunction)")));

    // One field, then the other: the area follows each as typing would.
    click(dialog->findChild<QPushButton *>(QStringLiteral("Pouzit_X")));
    QCOMPARE(program.control<QLineEdit>("X")->text(), QStringLiteral("5"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("Pouzit_Y")));
    QCOMPARE(program.control<QLineEdit>("Y")->text(), QStringLiteral("3.5"));
    QVERIFY(program.text("Plocha") != before);
    labelsFollowTheControls(program);

    click(dialog->findChild<QPushButton *>(QStringLiteral("PouzitVse")));
    QVERIFY(program.control<QRadioButton>("Oboustranna")->isChecked());
    // The lists are the double-sided board's, as its button fills them.
    const OrderInputs doubleSided = OrderForBoardType(program.konfigurace.prices(), true);
    for (const auto &[list, wanted] :
        {std::pair{"Material", doubleSided.Material}, std::pair{"Termin", doubleSided.Termin}}) {
        QCOMPARE(program.control<QComboBox>(list)->count(), wanted.count);
        QCOMPARE(program.control<QComboBox>(list)->currentIndex(), wanted.index);
    }
    QVERIFY(program.control<QRadioButton>("Smaskou")->isChecked());
    QVERIFY(program.control<QRadioButton>("JednostranyPotisk")->isChecked());
    QVERIFY(program.control<QRadioButton>("StrojneVrtana")->isChecked());
    QVERIFY(program.control<QRadioButton>("Jiny")->isChecked());
    QVERIFY(program.control<QCheckBox>("Frezovani")->isChecked());
    QVERIFY(program.control<QLineEdit>("FR2")->isEnabled());
    QCOMPARE(program.control<QLineEdit>("FR2")->text(), QStringLiteral("16.785"));
    QCOMPARE(program.control<QLineEdit>("DigitalizacePocet")->text(), QStringLiteral("1"));
    QCOMPARE(program.control<QLineEdit>("RucneVrtanaOtvoru")->text(), QStringLiteral("1"));
    labelsFollowTheControls(program);
    // The order now says what the data say.
    QVERIFY2(!notes->toPlainText().contains(QStringLiteral("Rozdíly proti zakázce")),
        qPrintable(notes->toPlainText()));
    QCOMPARE(program.mainWindow.size(), windowSize);

    // Beside the order window on a screen of 1366 × 768, and a picture of both to look at.
    const QRect window = program.mainWindow.frameGeometry();
    const QRect beside = dialog->frameGeometry();
    QVERIFY2(window.width() + beside.width() <= 1366,
        qPrintable(QStringLiteral("%1 + %2").arg(window.width()).arg(beside.width())));
    QVERIFY2(std::max(window.height(), beside.height()) <= 768 - 40, // a task bar
        qPrintable(QString::number(beside.height())));
    // Every field's row in sight at once, beside the notes.
    // What a person sees once the window has laid itself out.
    QApplication::processEvents();
    const int last = table->rowCount() - 1;
    QCOMPARE(cellText(table, QStringLiteral("Typ předlohy"), 1),
        QStringLiteral("Jiný elektronický formát"));
    QVERIFY2(
        table->rowViewportPosition(last) + table->rowHeight(last) <= table->viewport()->height(),
        qPrintable(QStringLiteral("%1 + %2 > %3")
                       .arg(table->rowViewportPosition(last))
                       .arg(table->rowHeight(last))
                       .arg(table->viewport()->height())));
    QPixmap screen(1366, 768);
    screen.fill(Qt::darkGray);
    {
        QPainter painter(&screen);
        painter.drawPixmap(0, 0, program.mainWindow.grab());
        painter.drawPixmap(window.width(), 0, dialog->grab());
    }
    QVERIFY(screen.save(ScreenshotPath(QStringLiteral("tessaroquint-board-data.png"))));
}

void BoardDataDialogTest::droppedFilesAreReadOffTheWindowsThread()
{
    ScratchFolder folder;
    QStringList files;
    for (const auto &[name, bytes] : BoardFixtures::TwoLayerBoard()) {
        writeFile(folder.path(name), bytes);
        files << QString::fromStdString(folder.path(name).string());
    }
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const QSize windowSize = program.mainWindow.size();
    auto *x = program.control<QLineEdit>("X");
    const QString typed = x->text();

    // Onto a field, which takes dropped text but not these files.
    dropFiles(x, files);
    BoardDataDialog *dialog = boardDataDialog(program);
    QVERIFY(dialog);
    QVERIFY(readDone(program));

    // Again, the reading now waiting behind a task that holds the dialog's reader until the test
    // lets it go: the window must take input all that time.
    auto *readers = dialog->findChild<QThreadPool *>(QStringLiteral("BoardDataReaders"));
    QVERIFY(readers);
    QSemaphore hold;
    struct Release
    {
        QSemaphore &hold;
        QThreadPool &readers;
        ~Release()
        {
            hold.release();
            readers.waitForDone();
        }
    } release{hold, *readers};
    readers->start([&hold] { hold.acquire(); });
    dropFiles(program.window.findChild<QGroupBox *>(), files);
    QVERIFY(dialog->isVisible());
    QCOMPARE(x->text(), typed);
    for (const char *field : {"X", "Y"}) {
        auto *edit = program.control<QLineEdit>(field);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("10"));
    }
    QApplication::processEvents();
    QCOMPARE(program.text("Plocha"), QStringLiteral("1.00 dm2"));
    // Still reading, and the dialog says so.
    QVERIFY(dialog->reading());
    QVERIFY(dialog->findChild<QProgressBar *>(QStringLiteral("BoardDataBusy"))->isVisible());
    hold.release();
    QVERIFY(readDone(program));
    QVERIFY(!dialog->findChild<QProgressBar *>(QStringLiteral("BoardDataBusy"))->isVisible());
    QCOMPARE(program.mainWindow.size(), windowSize);
    QCOMPARE(program.window.size(), QSize(594, 387));

    // Vias: the plated board is no choice of this price list, so it is not offered.
    const auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("BoardDataTable"));
    QCOMPARE(
        cellText(table, QStringLiteral("Deska"), 1), QStringLiteral("Prokovená (cena na dotaz)"));
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("Pouzit_Deska"))->isEnabled());
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("BoardDataCounts"))
                ->text()
                .contains(QStringLiteral("prokovy 2")));
    click(dialog->findChild<QPushButton *>(QStringLiteral("PouzitVse")));
    QVERIFY(program.control<QRadioButton>("Jednostranna")->isChecked());
    QCOMPARE(program.control<QLineEdit>("X")->text(), QStringLiteral("5"));
    QCOMPARE(program.watchdog.count(), 0); // no plated-board box on the way
    labelsFollowTheControls(program);
}

void BoardDataDialogTest::brokenZipIsSaidInCzech()
{
    ScratchFolder folder;
    std::string zip = MakeZip(doubleSidedBoard());
    zip.resize(zip.size() / 2);
    writeFile(folder.path("deska.zip"), zip);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());

    // Onto a box of the form, which takes no text.
    dropFiles(program.window.findChild<QGroupBox *>(), {path(folder, "deska.zip")});
    QVERIFY(readDone(program));
    BoardDataDialog *dialog = boardDataDialog(program);
    const auto *error = dialog->findChild<QLabel *>(QStringLiteral("BoardDataError"));
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().startsWith(QStringLiteral("Data desky nelze načíst: archiv deska.zip")),
        qPrintable(error->text()));
    QCOMPARE(dialog->findChild<QTableWidget *>(QStringLiteral("BoardDataTable"))->rowCount(), 0);
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("PouzitVse"))->isEnabled());

    // The same dialog reads the next files in place of these.
    dropFiles(dialog, {path(folder, "deska.zip") + QStringLiteral(".chybí")});
    QVERIFY(readDone(program));
    QVERIFY2(
        error->text().contains(QStringLiteral("soubor neexistuje")), qPrintable(error->text()));
}

QTEST_MAIN(BoardDataDialogTest)
#include "board_data_dialog_test.moc"
