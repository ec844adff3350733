#pragma once

// What every order window test needs: the three windows created as the program creates them, a
// data file of the test's choosing, controls found by their names, a guard against modal boxes
// left open, and the user's ways of typing, clicking and picking from the menus.

#include "app/start_up.h"
#include "pricing/order.h"
#include "tests/support/build_paths.h"
#include "tests/support/qt/modal_closer.h"

#include <QString>
#include <Qt>

#include <filesystem>
#include <string>

class QAbstractButton;
class QWidget;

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

// A click into a field, near its left end, as a user places the cursor.
void clickInto(QWidget *field);
// Replaces a field's text by typing, as a user would: a click into it, Ctrl+A, the keys (Delete for
// no text).
void retype(QWidget *field, const QString &text);
void click(QAbstractButton *button);
// Opens a menu by its Alt accelerator and picks an item by its letter, as a keyboard user does.
void pickFromMenu(ProgramUnderTest &program, Qt::Key menuKey, Qt::Key itemKey);

// Sets `order` into the window as a user would, changing only what differs from what it shows:
// the board type first, whose button refills the lists, then the items of the lists from the
// keyboard, the other buttons and boxes, and the fields last, which boxes may have enabled.
void typeOrder(ProgramUnderTest &program, const OrderInputs &order);
// The design-file order of the shared orders (tests/support/board_orders.h), typed in.
void typeDesignFileOrder(ProgramUnderTest &program, const QString &count);

// The plain text on the clipboard; empty when it holds none.
QString clipboardText();
