#include "tests/gui/app/window_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>

std::filesystem::path defaultDataFile()
{
    return TESSAROQUINT_DEFAULT_DATA_FILE;
}

ModalWatchdog::ModalWatchdog()
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
    m_timer.start();
}

void ModalWatchdog::check()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal != m_open) {
        m_open = modal;
        m_ticks = 0;
        return;
    }
    if (modal && ++m_ticks > 100) {
        QTest::qFail(qPrintable(QStringLiteral("modal \"%1\" stayed open; closed by the watchdog")
                                    .arg(modal->windowTitle())),
            __FILE__, __LINE__);
        modal->close();
    }
}

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path &dataFile)
{
    konfigurace.setDataFilePath(dataFile);
    window.attach(konfigurace, about);
}

bool ProgramUnderTest::start()
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString ProgramUnderTest::text(const char *labelName) const
{
    const QLabel *label = control<QLabel>(labelName);
    return label ? label->text()
                 : QStringLiteral("<no label %1>").arg(QLatin1StringView(labelName));
}

QString ProgramUnderTest::statusText() const
{
    const auto *bar = control<QStatusBar>("Info");
    const QLabel *panel = bar ? bar->findChild<QLabel *>() : nullptr;
    return panel ? panel->text() : QStringLiteral("<no status panel>");
}

QString ProgramUnderTest::focusName() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

ModalCloser::ModalCloser(Close close) : m_close(std::move(close))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
    m_timer.start();
}

ModalCloser::~ModalCloser() = default;

void ModalCloser::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        m_open = nullptr;
        // Waiting for a box is bounded too: a box that never comes leaves seen() false.
        if (++m_waitedFor > 1000)
            m_timer.stop();
        return;
    }
    if (m_open == modal) {
        // Still open after closing it: close it by force, once it has had time to react.
        if (++m_waitedFor > 600) {
            m_stuck = true;
            modal->close();
            m_timer.stop();
        }
        return;
    }
    m_open = modal;
    m_waitedFor = 0;
    ++m_count;
    m_box = SeenBox();
    m_box.seen = true;
    m_box.className = QString::fromLatin1(modal->metaObject()->className());
    m_box.title = modal->windowTitle();
    if (auto *message = qobject_cast<QMessageBox *>(modal)) {
        m_box.text = message->text();
        m_box.icon = message->icon();
        for (QAbstractButton *button : message->buttons())
            m_box.buttons << button->text();
    }
    m_close(modal);
    // Go on watching: a handler that opens the same box twice must show up in count().
    if (!modal->isVisible()) {
        m_open = nullptr;
        m_waitedFor = 0;
    }
}

ModalCloser::Close ModalCloser::clickButton(const QString &text)
{
    return [text](QWidget *box) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    };
}

ModalCloser::Close ModalCloser::pressKey(int key)
{
    return [key](QWidget *box) { QTest::keyClick(box, static_cast<Qt::Key>(key)); };
}

ModalCloser::Close ModalCloser::closeWindow()
{
    return [](QWidget *box) { box->close(); };
}
