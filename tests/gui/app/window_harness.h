#pragma once

// What every order window test needs: the three windows created as the program creates them, a
// data file of the test's choosing, controls found by their names, and a guard against modal boxes
// left open.

#include "app/start_up.h"
#include "tests/support/build_paths.h"
#include "tests/support/qt/modal_closer.h"

#include <QString>

#include <filesystem>

struct ProgramUnderTest
{
    explicit ProgramUnderTest(const std::filesystem::path &dataFile);

    // Shows the main window (running the form's show handler) and waits until it takes keyboard
    // input.
    bool start();

    template <class Widget> Widget *control(const char *name) const
    {
        return window.findChild<Widget *>(QString::fromLatin1(name));
    }
    QString text(const char *labelName) const;
    QString statusText() const;
    QString focusName() const;

    // Guards every test: a box nobody closes fails it instead of hanging it.
    ModalCloser watchdog;
    ProgramWindows windows;
    OrderMenuWindow &mainWindow = windows.MainWindow;
    TTessaroquintform &window = windows.Tessaroquintform;
    TKonfiguraceForm &konfigurace = windows.KonfiguraceForm;
    TAbout &about = windows.About;
};
