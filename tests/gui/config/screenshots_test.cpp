// Pictures of every page of the configuration dialog, written into the build folder for a look
// against the intended layout.

#include "config/Tessaroquint_Konfigurace.h"
#include "data/price_data_file.h"
#include "tests/support/qt/screenshot_path.h"

#include <QDir>
#include <QTabWidget>
#include <QtTest>

// Qt Test runs private slots as tests, so everyPage is called without being named anywhere, while
// save is no slot and stays a plain helper.
class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void everyPage();

private:
    void save(QWidget *window, const QString &name, const QSize &size);
};

void TestScreenshots::save(QWidget *window, const QString &name, const QSize &size)
{
    // Handles the events left over from the change of tab, so that the picture shows the newly
    // chosen page laid out.
    QCoreApplication::processEvents();
    const QPixmap picture = window->grab();
    // A pixmap's size counts device pixels, so 618 by 400 holds only at a scale factor of 1. A
    // failed check returns from save alone, and everyPage goes on with the next picture.
    QCOMPARE(picture.size(), size);
    const QString path =
        ScreenshotPath(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
    QVERIFY2(picture.save(path), qPrintable(path));
}

void TestScreenshots::everyPage()
{
    QVERIFY(QDir().mkpath(ScreenshotPath(QStringLiteral("screenshots"))));

    TKonfiguraceForm form;
    form.setDataFilePath(DefaultDataFile());
    form.LoadPriceData();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("pages"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 8);
    for (int outer = 0; outer < pages->count(); ++outer) {
        pages->setCurrentIndex(outer);
        auto *inner = pages->widget(outer)->findChild<QTabWidget *>();
        // A page without tabs of its own still gives one picture: konfigurace-1 for a plain first
        // page, konfigurace-1-2 for the second inner tab of a divided one.
        const int innerCount = inner ? inner->count() : 1;
        for (int i = 0; i < innerCount; ++i) {
            QString name = QStringLiteral("konfigurace-%1").arg(outer + 1);
            if (inner) {
                inner->setCurrentIndex(i);
                name += QStringLiteral("-%1").arg(i + 1);
            }
            save(&form, name, QSize(618, 400));
        }
    }
}

QTEST_MAIN(TestScreenshots)
#include "screenshots_test.moc"
