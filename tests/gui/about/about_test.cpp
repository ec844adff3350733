// The contact dialog: its links go to the opener with the addresses it shows, and only
// "&Zavřít", Enter on it and the close box close it.

#include "about/Tessaroquint_About.h"
#include "tests/support/qt/accessibility.h"
#include "tests/support/qt/screenshot_path.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

// Checks the contact dialog by real mouse and key events sent to its widgets, which it finds by
// object name. Qt Test calls init and cleanup around each test function and each data row, so
// every case starts with a fresh, visible, active dialog. A link opener set in init records URLs
// in m_opened instead of opening them, and the tests compare that list with what the labels show.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mailLinkCarriesEncodedSubject();
    void linksOpenWhatTheyShowAndDialogStays_data();
    void linksOpenWhatTheyShowAndDialogStays();
    void closing_data();
    void closing();
    void showsVersionClearOfOtherControls();
    void zavritShowsItsPicture();
    void buttonsAreNamed();
    void screenshot();

private:
    std::unique_ptr<TAbout> m_about;
    // Filled by the opener that init installs, in click order, so a test can check both how often
    // a link was opened and which one.
    QList<QUrl> m_opened;
};

void TestAbout::init()
{
    m_opened.clear();
    m_about = std::make_unique<TAbout>();
    // The lambda writes to m_opened through this, so the list must be emptied before each dialog,
    // or links from an earlier row would be counted again.
    m_about->setLinkOpener([this](const QUrl &link) { m_opened.append(link); });
    m_about->show();
    // Key events and the focus check in closing need an active window. If it does not become
    // active in time, the failure here keeps the test function from running.
    QVERIFY(QTest::qWaitForWindowActive(m_about.get()));
}

void TestAbout::cleanup()
{
    m_about.reset();
}

void TestAbout::mailLinkCarriesEncodedSubject()
{
    const QString address = m_about->findChild<QLabel *>(QStringLiteral("StaticText7"))->text();
    QVERIFY(address.contains(QLatin1Char('@')));
    // The address comes from the label, so only the subject is fixed here. It must be
    // percent-encoded UTF-8: š becomes %C5%A1, ý %C3%BD and the space %20.
    QCOMPARE(m_about->mailLink().toEncoded(),
        "mailto:" + address.toUtf8() + "?subject=Plo%C5%A1n%C3%BD%20spoj");
}

// Qt Test finds this by its _data suffix and runs the test of the same name once per row.
void TestAbout::linksOpenWhatTheyShowAndDialogStays_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("opens"); // 0 nothing, 1 the mail link, 2 the shown web address

    QTest::newRow("e-mail line") << "StaticText7" << 1;
    QTest::newRow("web line") << "StaticText8" << 2;
    QTest::newRow("name") << "StaticText1" << 0;
    QTest::newRow("street") << "StaticText2" << 0;
    QTest::newRow("logo") << "SpeedButton1" << 0;
}

void TestAbout::linksOpenWhatTheyShowAndDialogStays()
{
    QFETCH(QString, control);
    QFETCH(int, opens);
    auto *widget = m_about->findChild<QWidget *>(control);
    QVERIFY(widget);

    // Two clicks show that a link still works after its first use: a row that opens something must
    // record exactly two URLs.
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseClick(widget, Qt::LeftButton);

    QVERIFY(m_about->isVisible());
    if (opens == 0) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_opened.size(), 2);
    const QUrl expected = opens == 1
        ? m_about->mailLink()
        : QUrl(m_about->findChild<QLabel *>(QStringLiteral("StaticText8"))->text());
    QCOMPARE(m_opened.at(0), expected);
    QCOMPARE(m_opened.at(1), expected);
    // The comparison above parses the label's text into a URL too, so it would miss a change made
    // by parsing. Here the opened link is turned back into text and must match the label exactly.
    if (opens == 2)
        QCOMPARE(m_opened.at(0).toString(), static_cast<QLabel *>(widget)->text());
}

void TestAbout::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Esc does nothing") << "escape" << false;
    QTest::newRow("Enter presses the focused button") << "enter" << true;
    QTest::newRow("Space presses the focused button") << "space" << true;
    QTest::newRow("Zavřít button") << "button" << true;
    QTest::newRow("close box") << "closebox" << true;
}

void TestAbout::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    auto *button = m_about->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(button);
    // The dialog itself must give this button the focus, as the test never sets it. The Enter and
    // Space rows depend on that.
    QCOMPARE(QApplication::focusWidget(), button);

    if (how == "escape")
        QTest::keyClick(button, Qt::Key_Escape);
    else if (how == "enter")
        QTest::keyClick(button, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(button, Qt::Key_Space);
    else if (how == "button")
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_about->close();

    QCOMPARE(m_about->isVisible(), !closes);
    QVERIFY(m_opened.isEmpty());
    if (how == "button")
        QCOMPARE(m_about->result(), TAbout::AbortResult);
}

void TestAbout::showsVersionClearOfOtherControls()
{
    auto *version = m_about->findChild<QLabel *>(QStringLiteral("Version"));
    QVERIFY(version);
    QVERIFY(version->isVisible());
    QCOMPARE(version->text(), QStringLiteral("verze " PROJECT_VERSION));
    QVERIFY(m_about->rect().contains(version->geometry()));
    // Its text, not just its box, must stay clear of the logo and the address lines.
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, version->alignment(),
        version->fontMetrics().size(0, version->text()), version->geometry());
    // Only direct children have their geometry in the dialog's coordinates, the same as the
    // version label's. Hidden ones are compared as well.
    for (const QWidget *other : m_about->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != version)
            QVERIFY2(!text.intersects(other->geometry()), qPrintable(other->objectName()));
    }
}

void TestAbout::zavritShowsItsPicture()
{
    auto *button = m_about->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(button);
    const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
    // A null picture has no pixels, and the share test below would pass it as 0 >= 0.
    QVERIFY(!picture.isNull());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 128;
    }
    // At least a quarter of the pixels must be more than half opaque: a 16 × 16 icon has 256, so
    // it needs 64.
    QVERIFY2(drawn * 4 >= picture.width() * picture.height(),
        qPrintable(QStringLiteral("%1 pixels drawn").arg(drawn)));
}

void TestAbout::buttonsAreNamed()
{
    // The logo has no caption of its own; the button says what it closes.
    QCOMPARE(AccessibleName(m_about->findChild<QWidget *>(QStringLiteral("BitBtn1"))),
        QStringLiteral("Zavřít"));
    const QString logo =
        AccessibleName(m_about->findChild<QWidget *>(QStringLiteral("SpeedButton1")));
    const QString vendor = m_about->findChild<QLabel *>(QStringLiteral("StaticText1"))->text();
    QVERIFY2(logo.contains(vendor), qPrintable(logo));
}

void TestAbout::screenshot()
{
    const QPixmap picture = m_about->grab();
    // A grabbed pixmap's size is in device pixels, so this holds at a scale factor of 1.
    QCOMPARE(picture.size(), QSize(271, 215));
    const QString path = ScreenshotPath(QStringLiteral("about.png"));
    QVERIFY2(picture.save(path), qPrintable(path));
}

QTEST_MAIN(TestAbout)
#include "about_test.moc"
