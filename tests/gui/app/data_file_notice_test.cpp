// The order window on a data file that lacks lines: it prices what the file holds and then says
// so once, in an information box.

#include "data/price_data_file.h"
#include "tests/gui/app/window_harness.h"
#include "tests/support/scratch_folder.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

class DataFileNoticeTest : public QObject
{
    Q_OBJECT

private slots:
    void shortFileIsPricedThenReportedOnce();
    void wholeFileShowsNoBox();
};

void DataFileNoticeTest::shortFileIsPricedThenReportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = fs::path(dir.path().toStdString()) / DataFileName;
    {
        const std::string whole = readFile(DefaultDataFile());
        std::size_t cut = 0;
        for (int line = 0; line < 8120; ++line)
            cut = whole.find("\r\n", cut) + 2;
        std::ofstream(file, std::ios::binary) << whole.substr(0, cut);
    }

    ProgramUnderTest program(file);
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(program.start());
    QTRY_VERIFY(closer.box().seen);
    // Time enough for a second box, which must not come.
    QTest::qWait(300);
    QCOMPARE(closer.count(), 1);
    QVERIFY(!closer.stuck());
    QCOMPARE(closer.box().title, QStringLiteral("Tessaroquint"));
    QCOMPARE(closer.box().icon, static_cast<int>(QMessageBox::Information));
    QCOMPARE(closer.box().buttons, QStringList{QStringLiteral("OK")});
    QVERIFY2(closer.box().text.startsWith(
                 QStringLiteral("Datový soubor %1 má jen 8120 úplných řádků z 8583.")
                     .arg(QString::fromStdString(file.string()))),
        qPrintable(closer.box().text));

    // Priced on what the file held: the materials came before the cut.
    QVERIFY(program.control<QComboBox>("Material")->count() > 0);
    QVERIFY(program.window.isVisible());
}

void DataFileNoticeTest::wholeFileShowsNoBox()
{
    ProgramUnderTest program(DefaultDataFile());
    ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
    QVERIFY(program.start());
    QTest::qWait(300);
    QCOMPARE(closer.count(), 0);
}

QTEST_MAIN(DataFileNoticeTest)
#include "data_file_notice_test.moc"
