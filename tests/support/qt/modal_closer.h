#pragma once

// Modal windows in window tests. Each one that opens while a ModalCloser lives is noted and handed
// to the test's handler; one still open after the time limit is closed by force and fails the
// test, so that a test fails rather than waits for a person.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// What a modal window showed when it opened.
struct SeenBox
{
    bool seen = false;
    QString className;
    QString title;
    QString text; // a message box's text
    int icon = -1; // QMessageBox::Icon
    QStringList buttons;
};

class ModalCloser : public QObject
{
public:
    using Close = std::function<void(QWidget *box)>;

    static constexpr int TimeLimitMs = 10000;

    // Without a handler the boxes are left to the test, and only the time limit closes them.
    explicit ModalCloser(Close close = {});
    ~ModalCloser() override;

    // Every box that opened, in turn; one that opens again counts again.
    const QList<SeenBox> &all() const { return m_seen; }
    // The last box; `seen` is false when none opened.
    SeenBox box() const { return m_seen.isEmpty() ? SeenBox() : m_seen.last(); }
    int count() const { return static_cast<int>(m_seen.size()); }
    // A box outlived the time limit.
    bool stuck() const { return m_stuck; }

    // Close by the box's own button with this text, by a key, or by the close box.
    static Close clickButton(const QString &text);
    static Close pressKey(int key);
    static Close closeWindow();

private:
    void poll();

    Close m_close;
    QTimer m_timer;
    QElapsedTimer m_openFor;
    QPointer<QWidget> m_open;
    QList<SeenBox> m_seen;
    bool m_stuck = false;
};
