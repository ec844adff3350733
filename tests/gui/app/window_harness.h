#pragma once

// What every order window test needs: the three windows created as the program creates them, a
// data file of the test's choosing, controls found by their names, and modal boxes closed by
// timers so that no test waits for a person.

#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#include "config/Tessaroquint_Konfigurace.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

// The default price list the build generates.
std::filesystem::path defaultDataFile();

// Closes any modal box that stays open for seconds, which no test means to happen, and fails the
// test instead of letting it hang.
class ModalWatchdog : public QObject
{
public:
    ModalWatchdog();

private:
    void check();

    QTimer m_timer;
    QPointer<QWidget> m_open;
    int m_ticks = 0;
};

struct ProgramUnderTest
{
    explicit ProgramUnderTest(const std::filesystem::path &dataFile);

    // Shows the window (running its show handler) and waits until it takes keyboard input.
    bool start();

    template <class Widget> Widget *control(const char *name) const
    {
        return window.findChild<Widget *>(QString::fromLatin1(name));
    }
    QString text(const char *labelName) const;
    QString statusText() const;
    QString focusName() const;

    ModalWatchdog watchdog;
    TTessaroquintform window;
    TKonfiguraceForm konfigurace{&window};
    TAbout about{&window};
};

// What a modal box showed before it was closed.
struct SeenBox
{
    bool seen = false;
    QString className;
    QString title;
    QString text;
    int icon = -1; // QMessageBox::Icon
    QStringList buttons;
};

// Waits for modal boxes, notes what each shows and closes it with `close`. A box that is not
// closed within a few seconds is closed by force and reported as stuck, so a test fails rather
// than hangs.
class ModalCloser : public QObject
{
public:
    using Close = std::function<void(QWidget *box)>;

    explicit ModalCloser(Close close);
    ~ModalCloser() override;

    // The last box seen; every box that opens while the closer lives is closed and counted.
    const SeenBox &box() const { return m_box; }
    int count() const { return m_count; }
    bool stuck() const { return m_stuck; }

    // Close by the box's own button with this text, by a key, or by the close box.
    static Close clickButton(const QString &text);
    static Close pressKey(int key);
    static Close closeWindow();

private:
    void poll();

    Close m_close;
    QTimer m_timer;
    SeenBox m_box;
    QPointer<QWidget> m_open;
    int m_waitedFor = 0;
    int m_count = 0;
    bool m_stuck = false;
};
