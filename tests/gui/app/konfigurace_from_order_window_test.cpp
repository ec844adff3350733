// The configuration dialog opened from the order window: an edit counts at the recalculation that
// every close brings, the close box keeps it for the next showing, and a cancel brings the file's
// prices back.

#include "tests/gui/app/window_harness.h"

#include "Editace/Editace.h"
#include "config/price_grid.h"
#include "data/price_data_file.h"
#include "tests/support/scratch_folder.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

} // namespace

class KonfiguraceFromOrderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void closeBoxEditCountsAndSurvivesReopening();
};

namespace {

// Opens the dialog the way the order window does (modally) and runs `action` inside it; the action
// must close it.
void whileDialogOpen(ProgramUnderTest &program, const std::function<void()> &action)
{
    ModalCloser closer([&](QWidget *) { action(); });
    program.window.BitBtn3Click();
    QCOMPARE(closer.count(), 1);
    QCOMPARE(closer.box().className, QStringLiteral("TKonfiguraceForm"));
    QVERIFY(!closer.stuck());
    QVERIFY(!program.konfigurace.isVisible());
}

PriceGrid *grid(const ProgramUnderTest &program, const char *name)
{
    return program.konfigurace.findChild<PriceGrid *>(QString::fromLatin1(name));
}

} // namespace

void KonfiguraceFromOrderWindowTest::closeBoxEditCountsAndSurvivesReopening()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    std::filesystem::copy_file(DefaultDataFile(), file);
    ProgramUnderTest program(file);
    QVERIFY(program.start());

    // A board of 10 x 10 cm, ten pieces.
    for (const char *field : {"X", "Y", "Pocet"}) {
        auto *edit = program.control<QLineEdit>(field);
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "10");
    }
    const QString filePrice = program.text("Cena");
    const std::string fileBefore = readFile(file);
    QVERIFY2(filePrice != QStringLiteral("0.00") && filePrice.contains(QLatin1Char('.')),
        qPrintable(filePrice));

    // Double the coefficient of the default single-sided material (row 1) by typing, then leave
    // through the close box.
    std::string typedCoefficient;
    whileDialogOpen(program, [&] {
        PriceGrid *materials = grid(program, "MaterialyJ");
        auto *pages = program.konfigurace.findChild<QTabWidget *>(QStringLiteral("pages"));
        pages->setCurrentWidget(materials->parentWidget()->parentWidget());
        materials->setFocus();
        materials->setCurrentCell(1, 1);
        const Editace::Extended coefficient = Editace::TextToNumber(materials->table().cell(1, 1));
        typedCoefficient = std::to_string(Editace::ToInt64(coefficient * 2));
        // The first key opens the cell editor, which takes the rest.
        QWidget *target = materials;
        for (char digit : typedCoefficient) {
            QTest::sendKeyEvent(
                QTest::Click, target, Qt::Key_unknown, QString(QLatin1Char(digit)), Qt::NoModifier);
            if (auto *editor = materials->viewport()->findChild<QLineEdit *>())
                target = editor;
        }
        QTest::keyClick(target, Qt::Key_Return);
        program.konfigurace.close();
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromStdString(program.konfigurace.prices().MaterialyJ.cell(1, 1)),
        QString::fromStdString(typedCoefficient + ".00000"));
    const QString editedPrice = program.text("Cena");
    QVERIFY2(editedPrice != filePrice, qPrintable(filePrice + " unchanged"));
    QCOMPARE(readFile(file), fileBefore);

    // Shown again, the dialog holds the edit; Esc cancels, reloading the file, and the close
    // recalculates with the file's prices again.
    QString shown;
    whileDialogOpen(program, [&] {
        PriceGrid *materials = grid(program, "MaterialyJ");
        shown = materials->model()->data(materials->priceModel().cellIndex(1, 1)).toString();
        QTest::keyClick(materials, Qt::Key_Escape);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown.toStdString(), typedCoefficient + ".00000");
    QCOMPARE(program.text("Cena"), filePrice);
    PriceDataSet fromFile;
    LoadPriceData(fromFile, file);
    QVERIFY(program.konfigurace.prices() == fromFile);
}

QTEST_MAIN(KonfiguraceFromOrderWindowTest)
#include "konfigurace_from_order_window_test.moc"
