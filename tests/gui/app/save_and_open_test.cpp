// Orders saved and opened again from the Zakázka menu, "Nová zakázka", and what a save or an
// open that cannot be done leaves behind: the old file and the window as they were, and a box
// that says why.

#include "tests/gui/app/window_harness.h"

#include "app/order_menu.h"
#include "data/price_data_file.h"
#include "order_io/order_line.h"
#include "pricing/calculation.h"
#include "tests/support/board_orders.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include "tests/support/file_size_limit.h"

#include <sys/stat.h>
#endif

namespace {

// Every input and every label of the window, to see that nothing changed or that all came back.
QStringList windowState(const ProgramUnderTest &program)
{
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
    for (const auto &entry : OrderInputs::listEntries()) {
        const ListInput &list = inputs.*entry.member;
        state << QStringLiteral("%1/%2 %3")
                     .arg(list.index)
                     .arg(list.count)
                     .arg(QString::fromStdString(list.text));
    }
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
    return [path, startedIn](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        if (startedIn)
            *startedIn = dialog->directory().absolutePath();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Answers a save dialog with `path` typed into its name field and Enter, as a user does; then
// the question whether to replace a file with `replace`, and any other box with its default
// button. The dialog is answered from the event loop, so that a question it asks is a box of its
// own; should it come back after a question, it is cancelled.
ModalCloser::Close typeFileName(const QString &path, QMessageBox::StandardButton replace)
{
    auto dialogs = std::make_shared<int>(0);
    return [path, replace, dialogs](QWidget *box) {
        if (auto *dialog = qobject_cast<QFileDialog *>(box)) {
            if (++*dialogs > 1) {
                dialog->reject();
                return;
            }
            QTimer::singleShot(0, dialog, [dialog, path] {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, path);
                QTest::keyClick(name, Qt::Key_Return);
            });
            return;
        }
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class SaveAndOpenTest : public QObject
{
    Q_OBJECT

private slots:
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

void SaveAndOpenTest::savedOrderReopensAndPricesAlikeInTheBatchCalculator()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // The last double-sided material, whose name has Czech letters, picked from the keyboard.
    auto *material = program.control<QComboBox>("Material");
    material->setFocus();
    QTest::keyClick(material, Qt::Key_End);
    QCOMPARE(material->currentIndex(), material->count() - 1);
    click(program.control<QCheckBox>("DigitalizaceVrtacky"));
    retype(program.control<QLineEdit>("DigitalizacePocet"), QStringLiteral("85"));
    retype(program.control<QLineEdit>("X"), QStringLiteral("10,3"));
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
    QCOMPARE(program.mainWindow.windowTitle(), QStringLiteral("zakázka.tqz.json – ") + caption);
    auto *note = program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Zakázka uložena."));
    QCOMPARE(program.statusText(), statusBefore);
    QFile file(savedPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray line = file.readAll();
    file.close();
    QVERIFY(line.endsWith('\n') && line.count('\n') == 1);
    QVERIFY2(line.contains(material->currentText().toUtf8()), line.constData());
    QCOMPARE(windowState(program), saved);

    // The file is one order line for the batch calculator, which prices it as the window did.
    QProcess quote;
    quote.start(QString::fromStdString(BuildProgram("tessaroquint-quote")),
        {QStringLiteral("--data"), QString::fromStdString(DefaultDataFile())});
    QVERIFY(quote.waitForStarted());
    quote.write(line);
    quote.closeWriteChannel();
    QVERIFY(quote.waitForFinished(30000));
    QCOMPARE(quote.exitCode(), 0);
    const QJsonObject answer = QJsonDocument::fromJson(quote.readAllStandardOutput()).object();
    QVERIFY(!answer.isEmpty());
    QVERIFY(!answer.contains(QStringLiteral("error")));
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
    click(program.control<QCheckBox>("DigitalizaceVrtacky"));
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
    QVERIFY(runs.count() >= 1);
    // The dialog opened where the order was saved.
    QCOMPARE(startedIn, QDir(dir.path()).absolutePath());

    // As from the command line: a window just started opens the same file.
    ProgramUnderTest fresh(DefaultDataFile());
    QVERIFY(fresh.start());
    const QStringList freshState = windowState(fresh);
    QVERIFY(fresh.mainWindow.openOrderFile(savedPath));
    QCOMPARE(windowState(fresh), saved);
    QCOMPARE(fresh.mainWindow.windowTitle(), QStringLiteral("zakázka.tqz.json – ") + caption);

    // "Nová zakázka" brings back the order a window starts with.
    QTest::keyClick(fresh.control<QLineEdit>("X"), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(windowState(fresh), freshState);
    QCOMPARE(fresh.mainWindow.windowTitle(), caption);
}

// A field takes no more than a saved order may hold: pasted into every field, a long text is cut
// to what the file takes, and the order saved opens again as it was.
void SaveAndOpenTest::fieldsFullOfPastedTextSaveAndOpenAgain()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    click(program.control<QCheckBox>("Frezovani"));
    click(program.control<QCheckBox>("Drazkovani"));
    QApplication::clipboard()->setText(QString(40001, u'ř'));
    for (const OrderInputs::TextEntry &entry : OrderInputs::textEntries()) {
        auto *field = program.control<QLineEdit>(std::string(entry.name).c_str());
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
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
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    const bool opened = fresh.mainWindow.openOrderFile(path);
    QVERIFY2(opened, qPrintable(closer.box().text));
    QCOMPARE(windowState(fresh), saved);
}

// The web page's browser test opens this file and saves it again, byte for byte: so a file the
// window saves opens on the page, and back.
void SaveAndOpenTest::orderFileOfThePageIsTheWindowsOwn()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    const QString path =
        QString::fromStdString(SourceFile("tests/support/zakazka.tqz.json").string());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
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
void SaveAndOpenTest::orderOpensOnTheItemItWasSavedOn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PriceDataSet prices = DefaultPriceData();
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
        file.write(QByteArray::fromStdString(WriteOrderLine(order, prices)));
    }
    ProgramUnderTest program(list);
    QVERIFY(program.start());
    QVERIFY(program.mainWindow.openOrderFile(path));
    QCOMPARE(program.control<QComboBox>("Termin")->currentIndex(), 2);
    const OrderResult priced = Calculate(order, prices);
    QCOMPARE(program.text("CenaCelkem"), QString::fromStdString(priced.CenaCelkem));
    // The first item of the name has a price of its own.
    OrderInputs first = order;
    first.Termin = PickFromList(terms, 1);
    QVERIFY(Calculate(first, prices).CenaCelkem != priced.CenaCelkem);
}

void SaveAndOpenTest::badOrderFileLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");

    QTest::newRow("not JSON") << QByteArray("Rozměr 10 x 8\n")
                              << QStringLiteral("není uložená zakázka");
    QTest::newRow("unknown field")
        << QByteArray("{\"X\": \"5\", \"Sirka\": 4}\n") << QStringLiteral("Chybná položka: Sirka");
    QTest::newRow("material not in the price list")
        << QByteArray("{\"Deska\": \"Oboustranna\", \"Material\": \"Zlato 2 mm\"}\n")
        << QStringLiteral("Chybná položka: Material");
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

void SaveAndOpenTest::whatIsNoSavedOrderIsRefusedUnread_data()
{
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
void SaveAndOpenTest::whatIsNoSavedOrderIsRefusedUnread()
{
#ifndef Q_OS_UNIX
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
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QStringLiteral("large")) {
        // A valid order padded with blanks past 64 KiB: the size alone refuses it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray order = "{\"X\": \"5\"}";
        file.write(order + QByteArray(64 * 1024 + 1 - order.size(), ' '));
    } else {
        path = kind;
    }
    QSignalSpy runs(&program.window, &TTessaroquintform::calculated);
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(!program.mainWindow.openOrderFile(path));
    QTRY_VERIFY(closer.box().seen);
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Critical));
    QVERIFY2(closer.box().text.contains(said), qPrintable(closer.box().text));
    QCOMPARE(runs.count(), 0);
    QCOMPARE(windowState(program), before);
#endif
}

void SaveAndOpenTest::badOrderFileLeavesTheWindowAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    const QStringList before = windowState(program);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zakazka.json"));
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
    if (menuKey == 0)
        QTest::keyClick(program.control<QLineEdit>("X"), Qt::Key_S, Qt::ControlModifier);
    else
        pickFromMenu(program, static_cast<Qt::Key>(menuKey), static_cast<Qt::Key>(itemKey));
}

void SaveAndOpenTest::saveAsksBeforeReplacingANameTypedWithoutSuffix_data()
{
    addSaveRows();
}

void SaveAndOpenTest::saveAsksBeforeReplacingANameTypedWithoutSuffix()
{
    QFETCH(int, menuKey);
    QFETCH(int, itemKey);
    QFETCH(QString, suffix);
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QTemporaryDir dir;
    const QString typed = dir.filePath(QStringLiteral("objednavka"));
    const QString existing = typed + QLatin1Char('.') + suffix;
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    ModalCloser closer(typeFileName(typed, QMessageBox::No));
    startSave(program, menuKey, itemKey);
    QTRY_VERIFY(closer.count() >= 3);
    // The dialog, its question about the file with the suffix, and the dialog again, cancelled.
    QCOMPARE(closer.all().at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(closer.all().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY2(closer.all().at(1).text.contains(QStringLiteral("objednavka.") + suffix),
        qPrintable(closer.all().at(1).text));
    QCOMPARE(closer.count(), 3);
    QCOMPARE(fileBytes(existing), QByteArray("kept\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(existing).fileName()});
}

void SaveAndOpenTest::failedSaveKeepsTheOldFileAndSaysSo_data()
{
    addSaveRows();
}

// A full disk, as a file size limit of nothing: the file already there stays byte for byte, no
// other file is left beside it, and a box says why.
void SaveAndOpenTest::failedSaveKeepsTheOldFileAndSaysSo()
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
    const QByteArray old = "{\"X\": \"5\"}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    {
        ModalCloser closer(typeFileName(path, QMessageBox::Yes));
        ScopedFileSizeLimit full(0);
        QVERIFY(full.isSet());
        startSave(program, menuKey, itemKey);
        QTRY_VERIFY(closer.count() >= 3);
        QCOMPARE(closer.count(), 3);
        const SeenBox box = closer.all().at(2);
        QCOMPARE(box.icon, static_cast<int>(QMessageBox::Critical));
        QVERIFY2(box.text.contains(said) && box.text.contains(QDir::toNativeSeparators(path))
                && box.text.contains(QStringLiteral("File too large")),
            qPrintable(box.text));
    }
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList{QFileInfo(path).fileName()});
#endif
}

// Markup in a file name is part of the name: the box shows it as typed, in its own colours.
void SaveAndOpenTest::fileNameInABoxIsShownAsItStands()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("<b>zak</b><font color=red>ázka.json"));
    bool plain = false;
    QString shown;
    ModalCloser closer([&](QWidget *box) {
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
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

QTEST_MAIN(SaveAndOpenTest)
#include "save_and_open_test.moc"
