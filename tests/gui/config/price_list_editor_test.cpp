// The price list editor as its program runs it: the data file's load or its error box, then the
// configuration dialog until it closes.

#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "config/price_list_editor.h"
#include "data/price_data_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// Hands each modal window the program opens, in turn, to the next step; a step closes its window.
// Fails instead of hanging when a window never comes or stays open.
class ModalSteps : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalSteps(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_handled) {
                if (++m_idlePolls > 250 && modal) {
                    m_stuck = true;
                    modal->close();
                }
                return;
            }
            m_idlePolls = 0;
            m_handled = modal;
            if (m_steps.isEmpty()) {
                m_unexpected = true;
                modal->close();
                return;
            }
            m_steps.takeFirst()(modal);
        });
        m_poll.start(20);
    }
    bool allTaken() const { return m_steps.isEmpty() && !m_unexpected && !m_stuck; }

private:
    QTimer m_poll;
    QList<Step> m_steps;
    QPointer<QWidget> m_handled;
    int m_idlePolls = 0;
    bool m_unexpected = false;
    bool m_stuck = false;
};

} // namespace

class TestPriceListEditor : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsReportedThenEmptyDataSetEdited();
    void fileIsLoadedAndSaveWritesIt();
    void boxesBeforeTheDialog_data();
    void boxesBeforeTheDialog();
};

void TestPriceListEditor::missingFileIsReportedThenEmptyDataSetEdited()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
    bool dialogShown = false;
    bool emptyDataSet = false;
    QString shownRate;
    ModalSteps steps({
        [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            buttons = box->standardButtons();
            buttonCount = box->buttons().size();
            QTest::keyClick(box, Qt::Key_Return);
        },
        [&](QWidget *modal) {
            auto *form = qobject_cast<TKonfiguraceForm *>(modal);
            QVERIFY(form);
            dialogShown = form->isVisible();
            emptyDataSet = form->prices() == PriceDataSet();
            shownRate = form->findChild<QLineEdit *>(QStringLiteral("SazbaDPS"))->text();
            form->close();
        },
    });

    QCOMPARE(RunPriceListEditor(file), 0);

    QVERIFY(steps.allTaken());
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(title, QStringLiteral("Tessaroquint"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::Ok);
    QCOMPARE(buttonCount, 1);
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
    ModalSteps steps({
        [&](QWidget *modal) {
            auto *form = qobject_cast<TKonfiguraceForm *>(modal);
            QVERIFY(form);
            auto *films = form->findChild<PriceGrid *>(QStringLiteral("CenikFilmy"));
            shownPrice = films->model()->data(films->priceModel().cellIndex(1, 1)).toString();
            form->prices().CenikFilmy.setCell(1, 1, "50");
            form->findChild<QAbstractButton *>(QStringLiteral("BitBtn2"))->click();
        },
    });

    QCOMPARE(RunPriceListEditor(file), 0);

    QVERIFY(steps.allTaken());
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
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t cut = 0;
    for (int line = 0; line < lines; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    if (readOnly)
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);

    QStringList seen;
    QList<QMessageBox::Icon> icons;
    bool dialogShown = false;
    QList<ModalSteps::Step> steps;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        steps << [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seen << box->text();
            icons << box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        };
    }
    steps << [&](QWidget *modal) {
        auto *form = qobject_cast<TKonfiguraceForm *>(modal);
        QVERIFY(form);
        dialogShown = form->isVisible();
        form->close();
    };
    ModalSteps run(steps);

    QCOMPARE(RunPriceListEditor(file), 0);
    QVERIFY(run.allTaken());
    QVERIFY(dialogShown);
    QCOMPARE(seen.size(), boxes.size());
    const QString path = QString::fromStdString(file.string());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QVERIFY2(seen[i].startsWith(boxes[i].arg(path)), qPrintable(seen[i]));
        QCOMPARE(icons[i], QMessageBox::Information);
    }
}

QTEST_MAIN(TestPriceListEditor)
#include "price_list_editor_test.moc"
