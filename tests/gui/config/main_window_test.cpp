// The configuration dialog opened from the order window: an edit counts at the recalculation that
// every close brings, the close box keeps it for the next showing, and a cancel brings the file's
// prices back.

#include "Editace/Editace.h"
#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "data/price_data_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

std::string fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

class TestKonfiguraceWithMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeBoxEditCountsAndSurvivesReopening();

private:
    QString price() const;
    // Opens the dialog the way the order window does (modally) and runs `action` inside it; the
    // action must close it. A watchdog closes it instead of hanging.
    void whileDialogOpen(const std::function<void()> &action);
    PriceGrid *grid(const char *name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_file;
    std::unique_ptr<TTessaroquintform> m_window;
    TKonfiguraceForm *m_konfigurace = nullptr;
    TAbout *m_about = nullptr;
};

void TestKonfiguraceWithMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = std::filesystem::path(m_dir->path().toStdString()) / DataFileName;
    std::filesystem::copy_file(TESSAROQUINT_DEFAULT_DATA_FILE, m_file);

    // Built as the program builds them; the dialogs belong to the window.
    m_window = std::make_unique<TTessaroquintform>();
    m_konfigurace = new TKonfiguraceForm(m_window.get());
    m_konfigurace->setDataFilePath(m_file);
    m_about = new TAbout(m_window.get());
    m_window->attach(*m_konfigurace, *m_about);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestKonfiguraceWithMainWindow::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

QString TestKonfiguraceWithMainWindow::price() const
{
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("Cena"));
    return label ? label->text() : QString();
}

PriceGrid *TestKonfiguraceWithMainWindow::grid(const char *name) const
{
    return m_konfigurace->findChild<PriceGrid *>(QString::fromLatin1(name));
}

void TestKonfiguraceWithMainWindow::whileDialogOpen(const std::function<void()> &action)
{
    bool ran = false;
    QTimer::singleShot(0, m_konfigurace, [&] {
        ran = true;
        action();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, m_konfigurace, [this] { m_konfigurace->close(); });
    watchdog.start(10000);
    m_window->BitBtn3Click();
    QVERIFY2(watchdog.isActive(), "the dialog stayed open until the watchdog closed it");
    QVERIFY(ran);
    QVERIFY(!m_konfigurace->isVisible());
}

void TestKonfiguraceWithMainWindow::closeBoxEditCountsAndSurvivesReopening()
{
    // A board of 10 x 10 cm, ten pieces.
    for (const char *field : {"X", "Y", "Pocet"}) {
        auto *edit = m_window->findChild<QLineEdit *>(QString::fromLatin1(field));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "10");
    }
    const QString filePrice = price();
    const std::string fileBefore = fileBytes(m_file);
    QVERIFY2(filePrice != QStringLiteral("0.00") && filePrice.contains(QLatin1Char('.')),
        qPrintable(filePrice));

    // Double the coefficient of the default single-sided material (row 1) by typing, then leave
    // through the close box.
    std::string typedCoefficient;
    whileDialogOpen([&] {
        PriceGrid *materials = grid("MaterialyJ");
        auto *pages = m_konfigurace->findChild<QTabWidget *>(QStringLiteral("pages"));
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
        m_konfigurace->close();
    });
    QCOMPARE(QString::fromStdString(m_konfigurace->prices().MaterialyJ.cell(1, 1)),
        QString::fromStdString(typedCoefficient + ".00000"));
    const QString editedPrice = price();
    QVERIFY2(editedPrice != filePrice, qPrintable(filePrice + " unchanged"));
    QCOMPARE(fileBytes(m_file), fileBefore);

    // Shown again, the dialog holds the edit; Esc cancels, reloading the file, and the close
    // recalculates with the file's prices again.
    QString shown;
    whileDialogOpen([&] {
        PriceGrid *materials = grid("MaterialyJ");
        shown = materials->model()->data(materials->priceModel().cellIndex(1, 1)).toString();
        QTest::keyClick(materials, Qt::Key_Escape);
    });
    QCOMPARE(shown.toStdString(), typedCoefficient + ".00000");
    QCOMPARE(price(), filePrice);
    PriceDataSet fromFile;
    LoadPriceData(fromFile, m_file);
    QVERIFY(m_konfigurace->prices() == fromFile);
}

QTEST_MAIN(TestKonfiguraceWithMainWindow)
#include "main_window_test.moc"
