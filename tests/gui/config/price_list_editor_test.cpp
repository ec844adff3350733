// The price list editor as its program runs it: the data file's load or its error box, then the
// configuration dialog until it closes.

#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "config/price_list_editor.h"
#include "data/price_data_file.h"
#include "tests/support/qt/modal_closer.h"
#include "tests/support/scratch_folder.h"
#include "ui/windows.h"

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

class TestPriceListEditor : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsReportedThenEmptyDataSetEdited();
    void fileIsLoadedAndSaveWritesIt();
    void boxesBeforeTheDialog_data();
    void boxesBeforeTheDialog();
    void opensCentredWithTheProgramIcon();
    void failedSaveKeepsTheEditorAndOffersAnotherFile();
    void fileChangedSinceLoadIsOverwrittenOnlyWhenAsked_data();
    void fileChangedSinceLoadIsOverwrittenOnlyWhenAsked();
};

namespace {

// Types over a setting's field key by key, as a user does.
void retypeSetting(TKonfiguraceForm *form, const char *name, const QString &text)
{
    auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name));
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("pages"));
    pages->setCurrentIndex(pages->count() - 1);
    field->setFocus();
    field->selectAll();
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void clickSave(TKonfiguraceForm *form)
{
    QTest::mouseClick(
        form->findChild<QAbstractButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
}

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
    static_cast<QDialog *>(dialog)->accept();
}

std::string fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

void TestPriceListEditor::missingFileIsReportedThenEmptyDataSetEdited()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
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
            dialogShown = form->isVisible();
            emptyDataSet = form->prices() == PriceDataSet();
            shownRate = form->findChild<QLineEdit *>(QStringLiteral("SazbaDPS"))->text();
            form->close();
        }
    });

    QCOMPARE(RunPriceListEditor(file), 0);

    QVERIFY(!closer.stuck());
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
            form->prices().CenikFilmy.setCell(1, 1, "50");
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
    QCOMPARE(saved.SazbaFilm, std::string("21"));
}

void TestPriceListEditor::boxesBeforeTheDialog_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("boxes"); // the start of each box's text, in turn

    QTest::newRow("whole file") << DataFileLineCount << false << QStringList{};
    QTest::newRow("short file") << 8120 << false
                                << QStringList{
                                       QStringLiteral("Datový soubor %1 má jen 8120 úplných "
                                                      "řádků z 8583.")};
    QTest::newRow("read-only file")
        << DataFileLineCount << true << QStringList{QStringLiteral("Soubor %1 je jen pro čtení")};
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
    std::size_t cut = 0;
    for (int line = 0; line < lines; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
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
    ModalCloser closer([&](QWidget *form) {
        place = form->frameGeometry();
        screen = form->screen()->availableGeometry();
        icon = form->windowIcon();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    QCOMPARE(RunPriceListEditor(file), 0);

    QCOMPARE(closer.count(), 1);
    QVERIFY2((place.center() - screen.center()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("centre %1,%2 on a screen centred at %3,%4")
                       .arg(place.center().x())
                       .arg(place.center().y())
                       .arg(screen.center().x())
                       .arg(screen.center().y())));
    const QImage picture = icon.pixmap(32).toImage();
    QCOMPARE(picture, ProgramIcon().pixmap(32).toImage());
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
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const std::string before = fileBytes(file);
    const QString elsewhere = dir.filePath(QStringLiteral("jinde.DAT"));

    int formShown = 0;
    QStringList titles;
    QStringList failures;
    bool keptAfterFailure = false;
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
    prices.MinCenaFilmu = "loaded";
    SavePriceData(prices, file);

    int formShown = 0;
    QStringList questions;
    ModalCloser closer([&](QWidget *modal) {
        if (auto *form = qobject_cast<TKonfiguraceForm *>(modal)) {
            ++formShown;
            if (formShown == 1) {
                QTimer::singleShot(0, form, [form, &file] {
                    PriceDataSet theirs;
                    theirs.MinCenaFilmu = "theirs";
                    SavePriceData(theirs, file);
                    retypeSetting(form, "MinCenaFilmu", QStringLiteral("mine"));
                    clickSave(form);
                });
            } else {
                form->close();
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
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

QTEST_MAIN(TestPriceListEditor)
#include "price_list_editor_test.moc"
