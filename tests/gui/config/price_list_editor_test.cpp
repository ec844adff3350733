// The price list editor as its program runs it: the data file's load or its error box, then the
// configuration dialog until it closes.

#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "data/price_data_file_testing.h"
#include "tests/support/qt/modal_closer.h"
#include "tests/support/scratch_folder.h"
#include "ui/window_setup.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iterator>

// Runs the price list editor on files in temporary folders and checks which modal windows it
// brings up, in what order, and what is on disk afterwards. RunPriceListEditor returns once its
// dialogs are closed, so a test sets up a ModalCloser first, whose handler plays the user while
// the call runs. The handler tells the configuration form, message boxes and file dialogs apart by
// their class, and stores what it sees in the test's local variables for the checks after the
// call. Where a form action leads to a further box, the handler posts the action with a zero
// timer, so that it has returned before that box needs an answer.
class TestPriceListEditor : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsReportedThenEmptyDataSetEdited();
    void fileIsLoadedAndSaveWritesIt();
    // Qt Test pairs a slot ending in _data with the test of the same name: it calls the first to
    // fill the table, then runs the second for each row. Renaming one of a pair without the other
    // would leave the test with no data to fetch.
    void boxesBeforeTheDialog_data();
    void boxesBeforeTheDialog();
    void opensCentredWithTheProgramIcon();
    void failedSaveKeepsTheEditorAndOffersAnotherFile();
    void fileChangedSinceLoadIsOverwrittenOnlyWhenAsked_data();
    void fileChangedSinceLoadIsOverwrittenOnlyWhenAsked();
    void listNotLoadedWholeIsOverwrittenOnlyWhenAsked_data();
    void listNotLoadedWholeIsOverwrittenOnlyWhenAsked();
    void closingWithUnsavedEditsAsks_data();
    void closingWithUnsavedEditsAsks();
    void packagesListIsSavedAsTheFirmsOwn_data();
    void packagesListIsSavedAsTheFirmsOwn();
};

namespace {

// Types over a setting's field key by key, as a user does.
void retypeSetting(TKonfiguraceForm *form, const char *name, const QString &text)
{
    auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name));
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("pages"));
    // The setting fields are looked for on the last page. It has to be in front before setFocus,
    // because a widget on a hidden page does not receive the focus until it is shown.
    pages->setCurrentIndex(pages->count() - 1);
    field->setFocus();
    // With the old text selected, the first character typed replaces it. Otherwise the typed text
    // would be inserted into the old value instead of taking its place.
    field->selectAll();
    // The line edit inserts the text carried by the key event, so no key code has to be found for
    // the character and Qt::Key_unknown is enough.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A save can bring up questions, errors or a file dialog, so the handlers call this from a zero
// timer and not directly.
void clickSave(TKonfiguraceForm *form)
{
    QTest::mouseClick(
        form->findChild<QAbstractButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
}

// Matches the whole label exactly, accents included: "Uložit jinam…" needs the single ellipsis
// character, and three dots would not match. When nothing matches, QFAIL marks the test as failed
// but returns from this helper alone; the caller carries on.
void clickButton(QWidget *box, const QString &text)
{
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Closes the file dialog as if the user had chosen `path` in it.
void chooseFile(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    QVERIFY(dialog);
    dialog->selectFile(path);
    // QFileDialog makes accept() protected while QDialog has it public. The cast gives access
    // through the base class, and since the function is virtual the file dialog's own accept still
    // runs.
    static_cast<QDialog *>(dialog)->accept();
}

// Binary mode keeps the line ends as they are on disk, so comparing two results compares the files
// byte for byte. A file that can't be opened gives an empty string and no error.
std::string fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A list whose terms, settings and roundings a half-read copy would lose.
PriceDataSet wholeList()
{
    PriceDataSet prices;
    prices.CenikFilmy.setCell(0, 1, "0");
    prices.CenikFilmy.setCell(1, 1, "45");
    prices.ExJ.setCell(0, 1, "Standard");
    prices.ExJ.setCell(1, 1, "0");
    prices.SazbaDPS = "21";
    // Other tests depend on these values: closingWithUnsavedEditsAsks types this same "100" to
    // stand for no edit, and packagesListIsSavedAsTheFirmsOwn expects the VAT rate "21" to come
    // through the save.
    prices.MinCenaFilmu = "100";
    prices.ZaokrDesky.setIndex(3);
    prices.NZaokrDesky.setIndex(1);
    return prices;
}

// The bytes with line `number` (from 1) replaced.
std::string withLine(std::string bytes, int number, std::string_view line)
{
    // Moves `start` past one line end for each line before the wanted one. For "a\r\nb\r\n" and
    // number 2, the first line end is found at 1, so `start` becomes 3, where "b" begins. The
    // bytes must hold at least `number` lines ended by "\r\n", as the search results are used
    // unchecked.
    std::size_t start = 0;
    for (int i = 1; i < number; ++i)
        start = bytes.find("\r\n", start) + 2;
    // Replaces the text up to the line end but not the line end itself, so the number of lines
    // stays the same and the following lines keep their numbers.
    return bytes.replace(start, bytes.find("\r\n", start) - start, line);
}

// The first `lines` lines of the bytes.
std::string firstLines(const std::string &bytes, int lines)
{
    // `cut` ends just past the last line end that is kept, so the result consists of complete
    // lines: one line of "a\r\nb\r\n" gives "a\r\n". Zero lines give an empty string. The bytes
    // must hold at least `lines` line ends.
    std::size_t cut = 0;
    for (int line = 0; line < lines; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    return bytes.substr(0, cut);
}

void writeBytes(const std::filesystem::path &path, const std::string &bytes)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the next statement already finds the bytes on disk.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

void TestPriceListEditor::missingFileIsReportedThenEmptyDataSetEdited()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder exists but the file is never created, which is what makes the load fail.
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;

    QMessageBox::StandardButtons buttons;
    bool dialogShown = false;
    bool emptyDataSet = false;
    QString shownRate;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            buttons = box->standardButtons();
            QTest::keyClick(box, Qt::Key_Return);
        } else if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            // The form's state is read here, while it is open, and checked after the call has
            // returned.
            dialogShown = form->isVisible();
            emptyDataSet = form->prices() == PriceDataSet();
            shownRate = form->findChild<QLineEdit *>(QStringLiteral("SazbaDPS"))->text();
            form->close();
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);

    QVERIFY(!closer.stuck());
    // Two windows in all: the error box at index 0, then the form at index 1. The failed load
    // therefore does not end the program, which also returns 0.
    QCOMPARE(closer.count(), 2);
    const SeenBox error = closer.all().at(0);
    QCOMPARE(error.className, QStringLiteral("QMessageBox"));
    QCOMPARE(closer.all().at(1).className, QStringLiteral("TKonfiguraceForm"));
    QCOMPARE(error.text, QStringLiteral("File not found."));
    QCOMPARE(error.title, QStringLiteral("Tessaroquint"));
    QCOMPARE(error.icon, static_cast<int>(QMessageBox::Critical));
    QCOMPARE(buttons, QMessageBox::Ok);
    QCOMPARE(error.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(dialogShown);
    QVERIFY(emptyDataSet);
    QCOMPARE(shownRate, QStringLiteral("Edit1"));
    // The close box writes nothing.
    QVERIFY(!std::filesystem::exists(file));
}

void TestPriceListEditor::fileIsLoadedAndSaveWritesIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    PriceDataSet prices;
    prices.CenikFilmy.setCell(0, 1, "0");
    prices.CenikFilmy.setCell(1, 1, "45");
    prices.SazbaFilm = "21";
    SavePriceData(prices, file);

    QString shownPrice;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            auto *films = form->findChild<PriceGrid *>(QStringLiteral("CenikFilmy"));
            shownPrice = films->model()->data(films->priceModel().cellIndex(1, 1)).toString();
            // Changes the data set behind the grid directly, so this test covers what the save
            // writes and not how a cell is typed in.
            form->prices().CenikFilmy.setCell(1, 1, "50");
            // No timer is needed here: the list was loaded whole and its file has not changed
            // since, so the save asks nothing. The count of one window below confirms it.
            form->findChild<QAbstractButton *>(QStringLiteral("BitBtn2"))->click();
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);

    QVERIFY(!closer.stuck());
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().className, QStringLiteral("TKonfiguraceForm"));
    QCOMPARE(shownPrice, QStringLiteral("45"));
    PriceDataSet saved;
    LoadPriceData(saved, file);
    QCOMPARE(saved.CenikFilmy.cell(1, 1), std::string("50"));
    // This rate was not touched in the dialog, so finding it again shows that the save writes the
    // loaded values along with the edited one.
    QCOMPARE(saved.SazbaFilm, std::string("21"));
}

void TestPriceListEditor::boxesBeforeTheDialog_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("boxes"); // the start of each box's text, in turn

    // An empty list means that the form is the first window to appear. In the other rows %1 stands
    // for the file's path, which is known only once the test has made its temporary folder.
    QTest::newRow("whole file") << DataFileLineCount << false << QStringList{};
    QTest::newRow("short file") << 8120 << false
                                << QStringList{
                                       QStringLiteral("Datový soubor %1 má jen 8120 úplných "
                                                      "řádků z 8583.")};
    QTest::newRow("read-only file")
        << DataFileLineCount << true << QStringList{QStringLiteral("Soubor %1 je jen pro čtení")};
    // With both conditions the order matters too: the notice about the line count has to come
    // before the one about the read-only file.
    QTest::newRow("short and read-only") << 100 << true
                                         << QStringList{QStringLiteral("Datový soubor %1 má jen "
                                                                       "100 úplných"),
                                                QStringLiteral("Soubor %1 je jen pro čtení")};
}

void TestPriceListEditor::boxesBeforeTheDialog()
{
    QFETCH(int, lines);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, boxes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    SavePriceData(PriceDataSet(), file);
    std::string bytes = readFile(file);
    // Cuts after a whole number of lines: for 100, `cut` stops just past the hundredth line end,
    // so the shortened file has no half line at its end.
    std::size_t cut = 0;
    for (int line = 0; line < lines; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    // Has to follow the rewriting above, which needs write access. The call replaces the
    // permissions, leaving the owner's read bit and nothing else.
    if (readOnly)
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);

    bool dialogShown = false;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            dialogShown = form->isVisible();
            form->close();
        } else {
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);
    QVERIFY(!closer.stuck());
    QVERIFY(dialogShown);
    const QList<SeenBox> &seen = closer.all();
    // One more than the expected boxes, for the form itself. In the row with two boxes, they are
    // at 0 and 1 and the form is last, at 2.
    QCOMPARE(seen.size(), boxes.size() + 1);
    QCOMPARE(seen.last().className, QStringLiteral("TKonfiguraceForm"));
    const QString path = QString::fromStdString(file.string());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QVERIFY2(seen[i].text.startsWith(boxes[i].arg(path)), qPrintable(seen[i].text));
        QCOMPARE(seen[i].icon, static_cast<int>(QMessageBox::Information));
    }
}

void TestPriceListEditor::opensCentredWithTheProgramIcon()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    SavePriceData(PriceDataSet(), file);

    QRect place;
    QRect screen;
    QIcon icon;
    // The handler takes the window for the form without a cast, since a whole, writable file
    // brings up no box before it. The single window counted below bears this out.
    ModalCloser closer([&](QWidget *form) {
        // The frame geometry includes the title bar and borders, so it is the whole window that
        // must be centred, on the screen area left free by panels.
        place = form->frameGeometry();
        screen = form->screen()->availableGeometry();
        icon = form->windowIcon();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    QCOMPARE(RunPriceListEditor(file), 0);

    QCOMPARE(closer.count(), 1);
    // Adds the horizontal and vertical distances and allows 2 pixels for whole-pixel rounding: one
    // pixel off both ways still passes, two one way and one the other makes 3 and fails.
    QVERIFY2((place.center() - screen.center()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("centre %1,%2 on a screen centred at %3,%4")
                       .arg(place.center().x())
                       .arg(place.center().y())
                       .arg(screen.center().x())
                       .arg(screen.center().y())));
    const QImage picture = icon.pixmap(32).toImage();
    QCOMPARE(picture, ProgramIcon().pixmap(32).toImage());
    // Two fully transparent pictures would also compare equal, so at least half of the pixels must
    // have an alpha above 128. For a picture of 32 x 32 that means 512 of 1024.
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 128;
    }
    QVERIFY2(drawn * 2 >= picture.width() * picture.height(),
        qPrintable(QStringLiteral("%1 pixels drawn").arg(drawn)));
}

// Saving a list this user may not write: the editor says so in Czech, stays open with every edit,
// and saves them to the file the user then chooses, whose name the title then shows.
void TestPriceListEditor::failedSaveKeepsTheEditorAndOffersAnotherFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    PriceDataSet prices;
    prices.MinCenaFilmu = "100";
    SavePriceData(prices, file);
    // Comes after the save that creates the file, which needs to write it. The folder keeps its
    // permissions, so the second file can still be created in it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const std::string before = fileBytes(file);
    const QString elsewhere = dir.filePath(QStringLiteral("jinde.DAT"));

    int formShown = 0;
    QStringList titles;
    QStringList failures;
    bool keptAfterFailure = false;
    // The expected course: the read-only notice, the form, a failed save answered with going back,
    // the form again with its edits, a second failed save answered with saving elsewhere, and then
    // the file dialog. That makes two showings of the form and two failures.
    ModalCloser closer([&](QWidget *modal) {
        auto *form = qobject_cast<TKonfiguraceForm *>(modal);
        if (form) {
            titles << form->windowTitle();
            ++formShown;
            if (formShown == 1) {
                QTimer::singleShot(0, form, [form] {
                    retypeSetting(form, "MinCenaFilmu", QStringLiteral("123"));
                    retypeSetting(form, "SazbaDPS", QStringLiteral("15"));
                    clickSave(form);
                });
            } else if (formShown == 2) {
                keptAfterFailure = form->isVisible() && form->prices().MinCenaFilmu == "123"
                    && form->prices().SazbaDPS == "15";
                QTimer::singleShot(0, form, [form] { clickSave(form); });
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box->icon() == QMessageBox::Information) {
                QTest::keyClick(box, Qt::Key_Return); // the start-up warning
                return;
            }
            failures << box->text();
            // The text was added just above, so the size is 1 during the first failure and 2
            // during the second.
            clickButton(box,
                failures.size() == 1 ? QStringLiteral("Zpět k úpravám")
                                     : QStringLiteral("Uložit jinam…"));
        } else {
            chooseFile(modal, elsewhere);
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);
    QVERIFY(!closer.stuck());
    QCOMPARE(formShown, 2);
    QVERIFY(keptAfterFailure);
    QCOMPARE(failures.size(), 2);
    const QString path = QString::fromStdString(file.string());
    for (const QString &failure : failures) {
        QVERIFY2(
            failure.startsWith(QStringLiteral("Ceník se nepodařilo uložit do souboru ") + path),
            qPrintable(failure));
        QVERIFY(failure.endsWith(
            QStringLiteral("Všechny úpravy zůstávají v editoru. Uložit je do jiného souboru?")));
        // The reason in Czech too, not the system's English.
        QVERIFY2(failure.contains(QStringLiteral("je jen pro čtení: chybí oprávnění).")),
            qPrintable(failure));
    }
    QCOMPARE(titles.first(), QStringLiteral("Konfigurace – ") + path);
    // Neither failed attempt may have changed the read-only list, not even by truncating it.
    QCOMPARE(fileBytes(file), before);
    PriceDataSet saved;
    LoadPriceData(saved, elsewhere.toStdString());
    QCOMPARE(saved.MinCenaFilmu, std::string("123"));
    QCOMPARE(saved.SazbaDPS, std::string("15"));
}

void TestPriceListEditor::fileChangedSinceLoadIsOverwrittenOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected"); // MinCenaFilmu in the file afterwards

    QTest::newRow("overwrite") << QStringLiteral("Přepsat") << QStringLiteral("mine");
    QTest::newRow("back to editing")
        << QStringLiteral("Zpět k úpravám") << QStringLiteral("theirs");
}

// Two editors on one list: the second save notices the first and asks before it overwrites it.
void TestPriceListEditor::fileChangedSinceLoadIsOverwrittenOnlyWhenAsked()
{
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    PriceDataSet prices;
    // Three different values are in play: "loaded", "theirs" and "mine". The file's final content
    // thus tells whether the other editor's save or this one came last.
    prices.MinCenaFilmu = "loaded";
    SavePriceData(prices, file);

    int formShown = 0;
    QStringList questions;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            ++formShown;
            if (formShown == 1) {
                // The other editor's save is put between this editor's load and its own save, so
                // the file on disk no longer matches what was loaded. The pointer `form` is
                // captured by value because that variable is gone when the timer fires.
                QTimer::singleShot(0, form, [form, &file] {
                    PriceDataSet theirs;
                    theirs.MinCenaFilmu = "theirs";
                    SavePriceData(theirs, file);
                    retypeSetting(form, "MinCenaFilmu", QStringLiteral("mine"));
                    clickSave(form);
                });
            } else {
                // Later, so that a question the close asks meets this handler anew.
                QTimer::singleShot(0, form, [form] { form->close(); });
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Closing after going back asks about the edit, which is then dropped.
            if (box->text().startsWith(QStringLiteral("V ceníku jsou neuložené úpravy"))) {
                clickButton(box, QStringLiteral("Zahodit"));
                return;
            }
            // Only the question about the changed file is collected. The one about unsaved edits,
            // which comes up after going back, has been answered above, so both rows expect
            // exactly one entry.
            questions << box->text();
            clickButton(box, answer);
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);
    QVERIFY(!closer.stuck());
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].startsWith(QStringLiteral("Soubor %1 se od načtení změnil")
                                         .arg(QString::fromStdString(file.string()))),
        qPrintable(questions[0]));
    // Overwriting closes as a save does; going back leaves the editor open until closed.
    QCOMPARE(formShown, answer == QStringLiteral("Přepsat") ? 1 : 2);
    PriceDataSet saved;
    LoadPriceData(saved, file);
    QCOMPARE(QString::fromStdString(saved.MinCenaFilmu), expected);
}

void TestPriceListEditor::listNotLoadedWholeIsOverwrittenOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("file"); // damaged, short, or appearing after the start
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question"); // how the question starts; %1 the file

    const QString damaged = QStringLiteral("Ceník ze souboru %1 se nenačetl celý (řádek 8119 nemá "
                                           "celé číslo zaokrouhlení), editor proto neukazuje vše");
    QTest::newRow("damaged line, back to editing")
        << "damaged" << QStringLiteral("Zpět k úpravám") << damaged;
    QTest::newRow("damaged line, overwrite") << "damaged" << QStringLiteral("Přepsat") << damaged;
    QTest::newRow("damaged line, elsewhere")
        << "damaged" << QStringLiteral("Uložit jinam…") << damaged;
    QTest::newRow("short file, back to editing")
        << "short" << QStringLiteral("Zpět k úpravám")
        << QStringLiteral("Soubor %1 má jen 8120 úplných řádků z 8583, ceník se tedy nenačetl");
    QTest::newRow("missing at the start, there at the save")
        << "appearing" << QStringLiteral("Zpět k úpravám")
        << QStringLiteral(
               "Ceník ze souboru %1 se nenačetl celý (soubor neexistuje), editor proto neukazuje");
}

// OK on the load's error, then "Ulož": what the editor never read is written over only by an
// explicit choice, after a question that says what would be lost.
void TestPriceListEditor::listNotLoadedWholeIsOverwrittenOnlyWhenAsked()
{
    QFETCH(QString, file);
    QFETCH(QString, answer);
    QFETCH(QString, question);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    const QString elsewhere = dir.filePath(QStringLiteral("jinde.DAT"));
    const std::string whole = PriceDataFileBytes(wholeList());
    // The board rounding, line 8119, ahead of the VAT rates and the terms.
    const std::string bytes = file == "damaged" ? withLine(whole, 8119, "x")
        : file == "short"                       ? firstLines(whole, 8120)
                                                : whole;
    // In the "appearing" row nothing is written yet, so the editor starts without a file. The
    // form's timer below writes it before the save, which then meets a list that was never loaded.
    if (file != "appearing")
        writeBytes(path, bytes);

    int formShown = 0;
    QStringList questions;
    std::string editorHeld;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            if (++formShown == 1) {
                QTimer::singleShot(0, form, [&, form] {
                    if (file == "appearing")
                        writeBytes(path, bytes);
                    // Taken before the save, as the exact bytes expected in whichever file the
                    // editor then writes, be it the original or the one chosen instead.
                    editorHeld = PriceDataFileBytes(form->prices());
                    clickSave(form);
                });
            } else {
                // Reached after going back to editing. Nothing was typed, so this close brings up
                // no question about unsaved edits; one would raise the count of questions above
                // the single one expected.
                form->close();
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box->icon() == QMessageBox::Question)
                questions << box->text();
            // The load's error or notice gets its OK, the question the answer, and when the file
            // is to stay, the offer of another file is taken.
            if (box->icon() == QMessageBox::Question || box->icon() == QMessageBox::Warning)
                clickButton(box,
                    box->icon() == QMessageBox::Question ? answer
                                                         : QStringLiteral("Uložit jinam…"));
            else
                QTest::keyClick(box, Qt::Key_Return);
        } else {
            chooseFile(modal, elsewhere);
        }
    });

    QCOMPARE(RunPriceListEditor(path), 0);
    QVERIFY(!closer.stuck());
    QCOMPARE(questions.size(), 1);
    const QString shownPath = QString::fromStdString(path.string());
    QVERIFY2(questions[0].startsWith(question.arg(shownPath)), qPrintable(questions[0]));
    QVERIFY2(questions[0].contains(QStringLiteral("ztratí")), qPrintable(questions[0]));
    // An explicit overwrite leaves what the editor held; both other answers must leave the bytes
    // on disk as they were, damage included.
    QCOMPARE(fileBytes(path), answer == QStringLiteral("Přepsat") ? editorHeld : bytes);
    QCOMPARE(formShown, answer == QStringLiteral("Zpět k úpravám") ? 2 : 1);
    if (answer == QStringLiteral("Uložit jinam…"))
        QCOMPARE(fileBytes(elsewhere.toStdString()), editorHeld);
}

void TestPriceListEditor::closingWithUnsavedEditsAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("answer"); // empty: no question expected

    // Three ways of closing times four cases give twelve rows. The plain strings are stored in the
    // QString column as UTF-8 text, so "Zruš" with its accent compares equal in the test.
    for (const char *how : {"close box", "Esc", "Zruš"}) {
        QTest::addRow("%s, no edits", how) << how << false << QString();
        QTest::addRow("%s, discard", how) << how << true << QStringLiteral("Zahodit");
        QTest::addRow("%s, save", how) << how << true << QStringLiteral("Uložit");
        QTest::addRow("%s, back to editing", how)
            << how << true << QStringLiteral("Zpět k úpravám");
    }
}

// The close box (and Alt+F4, which the window system turns into the same close), Esc and "Zruš"
// end the editor; with unsaved edits they ask first, without them they close at once.
void TestPriceListEditor::closingWithUnsavedEditsAsks()
{
    QFETCH(QString, how);
    QFETCH(bool, edit);
    QFETCH(QString, answer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    SavePriceData(wholeList(), file);
    const std::string before = fileBytes(file);

    int formShown = 0;
    QStringList questions;
    bool editKept = false;
    // With the answer "Zpět k úpravám" the form comes up twice: the first close is taken back, the
    // second showing is closed the same way without typing, and the second question is answered by
    // dropping the edits. With the other answers it comes up once.
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            ++formShown;
            if (formShown == 2)
                editKept = form->prices().MinCenaFilmu == "123";
            QTimer::singleShot(0, form, [&, form] {
                // Even the rows without edits type into the field, but they type the "100" it was
                // loaded with. Typing back the same value must therefore not count as an unsaved
                // edit.
                if (formShown == 1)
                    retypeSetting(
                        form, "MinCenaFilmu", edit ? QStringLiteral("123") : QStringLiteral("100"));
                // The key goes to the line edit, where the user's focus would be, so this also
                // checks that the field lets Esc through to the form.
                if (how == "Esc")
                    QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("MinCenaFilmu")),
                        Qt::Key_Escape);
                else if (how == "Zruš")
                    form->findChild<QAbstractButton *>(QStringLiteral("BitBtn3"))->click();
                else
                    form->close();
            });
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->text();
            // Back to editing once; the second time the edits are dropped.
            clickButton(box, questions.size() == 1 ? answer : QStringLiteral("Zahodit"));
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);
    QVERIFY(!closer.stuck());
    const bool back = answer == QStringLiteral("Zpět k úpravám");
    // No question without edits, two when the first close was taken back, and one when the edits
    // were saved or dropped at once.
    QCOMPARE(questions.size(), answer.isEmpty() ? 0 : back ? 2 : 1);
    for (const QString &question : questions)
        QCOMPARE(question,
            QStringLiteral("V ceníku jsou neuložené úpravy. Když editor zavřete bez uložení, "
                           "ztratí se."));
    QCOMPARE(formShown, back ? 2 : 1);
    if (back)
        QVERIFY(editKept);
    if (answer == QStringLiteral("Uložit")) {
        PriceDataSet saved;
        LoadPriceData(saved, file);
        QCOMPARE(saved.MinCenaFilmu, std::string("123"));
    } else {
        // Holds for a close without edits as well as for dropped ones: the file must stay the same
        // to the byte.
        QCOMPARE(fileBytes(file), before);
    }
}

void TestPriceListEditor::packagesListIsSavedAsTheFirmsOwn_data()
{
    QTest::addColumn<bool>("firmsListAppears");
    QTest::newRow("first save") << false;
    QTest::newRow("the firm's list appeared meanwhile") << true;
}

// Whoever runs it, the editor never saves into the package's folder, which the next upgrade
// replaces: the edits go to the firm's own list, whose folder it makes, and it says so.
void TestPriceListEditor::packagesListIsSavedAsTheFirmsOwn()
{
    QFETCH(bool, firmsListAppears);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path root(dir.path().toStdString());
    const std::filesystem::path firm = root / "etc" / "tessaroquint";
    const std::filesystem::path installed = root / "share" / "tessaroquint";
    // Points the editor to folders inside the temporary tree instead of the machine's own. It is a
    // named variable so that it lasts through the whole run.
    ScopedDataFolders folders(firm, installed);
    // Only the package's folder is made. The firm's is left out, so in the first row the save has
    // to create it.
    std::filesystem::create_directories(installed);
    const std::filesystem::path package = installed / DataFileName;
    SavePriceData(wholeList(), package);
    const std::string packageBytes = fileBytes(package);
    PriceDataSet theirs = wholeList();
    theirs.MinCenaFilmu = "theirs";

    int formShown = 0;
    QStringList boxes;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            if (++formShown == 1) {
                QTimer::singleShot(0, form, [&, form] {
                    // Done after the editor has started on the package's list and before its save,
                    // so the save finds a firm's list that the editor has not loaded.
                    if (firmsListAppears) {
                        std::filesystem::create_directories(firm);
                        SavePriceData(theirs, firm / DataFileName);
                    }
                    retypeSetting(form, "MinCenaFilmu", QStringLiteral("123"));
                    clickSave(form);
                });
            } else {
                // Later, so that a question the close asks meets this handler anew.
                QTimer::singleShot(0, form, [form] { form->close(); });
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            if (box->icon() == QMessageBox::Question)
                clickButton(box,
                    box->text().startsWith(QStringLiteral("V ceníku jsou neuložené úpravy"))
                        ? QStringLiteral("Zahodit")
                        : QStringLiteral("Zpět k úpravám"));
            else
                QTest::keyClick(box, Qt::Key_Return);
        }
    });

    QCOMPARE(RunPriceListEditor(package), 0);
    QVERIFY(!closer.stuck());
    // Checked in both rows: wherever the edits end up, the package's list must not change by a
    // byte.
    QCOMPARE(fileBytes(package), packageBytes);
    const QString firmPath = QString::fromStdString((firm / DataFileName).string());
    PriceDataSet saved;
    LoadPriceData(saved, firm / DataFileName);
    if (firmsListAppears) {
        // Asked, and left alone on "Zpět k úpravám"; the close then asks about the edit.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Editor je otevřený nad ceníkem balíčku %1, "
                                                    "který aktualizace přepíše, a „Ulož“ proto "
                                                    "ukládá do vlastního ceníku firmy %2. Ten ale "
                                                    "už existuje a editor ho nenačetl.")
                                         .arg(QString::fromStdString(package.string()), firmPath)),
            qPrintable(boxes[0]));
        // Compares the whole data set, not just the changed setting, so a partly overwritten list
        // would fail too.
        QVERIFY(saved == theirs);
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(
            boxes[0].startsWith(
                QStringLiteral("Ceník je uložen do %1 jako vlastní ceník firmy.").arg(firmPath)),
            qPrintable(boxes[0]));
        QCOMPARE(saved.MinCenaFilmu, std::string("123"));
        // The rate was never edited, so it can come only from the package's list: the firm's new
        // list holds the complete set and not just the change.
        QCOMPARE(saved.SazbaDPS, std::string("21"));
    }
}

// Supplies main() with a QApplication. The class with Q_OBJECT is defined in this source file and
// not in a header, so the code moc generates for it has to be included after the definition.
QTEST_MAIN(TestPriceListEditor)
#include "price_list_editor_test.moc"
