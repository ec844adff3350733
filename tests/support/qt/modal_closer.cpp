/*
 * A timer looks every 5 ms for the active modal widget, notes each one it has not yet met and
 * hands it to the handler. This works while exec() holds up the test, because the modal's own
 * event loop still delivers timer events. m_open remembers the box already handled, so that later
 * ticks only compare its age with the time limit.
 */
#include "tests/support/qt/modal_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

ModalCloser::ModalCloser(Close close) : m_close(std::move(close))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
    m_timer.start();
}

ModalCloser::~ModalCloser() = default;

namespace {

SeenBox describe(const QWidget *modal)
{
    SeenBox box;
    box.seen = true;
    box.className = QString::fromLatin1(modal->metaObject()->className());
    box.title = modal->windowTitle();
    if (const auto *message = qobject_cast<const QMessageBox *>(modal)) {
        box.text = message->text();
        box.icon = message->icon();
        for (const QAbstractButton *button : message->buttons())
            box.buttons << button->text();
    }
    return box;
}

} // namespace

void ModalCloser::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        m_open = nullptr;
        return;
    }
    if (modal == m_open) {
        if (m_openFor.elapsed() > TimeLimitMs) {
            m_stuck = true;
            // Cleared before close(): a box that refuses to close is noted, handled and timed anew
            // at the next tick.
            m_open = nullptr;
            QTest::qFail(qPrintable(QStringLiteral("modal \"%1\" stayed open; closed by force")
                                        .arg(modal->windowTitle())),
                __FILE__, __LINE__);
            modal->close();
        }
        return;
    }
    m_open = modal;
    m_openFor.start();
    m_seen.append(describe(modal));
    if (!m_close)
        return;
    // The handler may delete the box; the QPointer then turns null where a plain pointer would
    // dangle.
    const QPointer<QWidget> handled = modal;
    m_close(modal);
    // A box closed at once may open again, and must count again.
    if (!handled || !handled->isVisible())
        m_open = nullptr;
}

ModalCloser::Close ModalCloser::clickButton(const QString &text)
{
    return [text](QWidget *box) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            // The whole text must match, any "&" included. Without a match nothing is clicked and
            // the box stays open.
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
