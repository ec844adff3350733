#pragma once

// What the windows of the order program and of the price list editor share: the program's icon, the
// dialogs' font, coloured texts, message boxes, the place a window opens at, and the answer to
// --help and --version before there are any windows.

#include <QMessageBox>

#include <optional>
#include <string_view>

class QColor;
class QCoreApplication;
class QFont;
class QIcon;
class QWidget;

// The program's icon, drawn from the scalable picture the installed program shows on the desktop.
QIcon ProgramIcon();

// An 11-pixel sans serif; the condensed DejaVu where the system's own is missing.
QFont DialogFont();

void SetTextColour(QWidget *widget, const QColor &colour);

// Centres the window's client area on its screen. By the client area, not the frame: the frame is
// unknown before the first showing, and a window placed by it would open elsewhere the next time.
void CentreOnScreen(QWidget &window);

// Qt's own Czech texts for its dialogs and buttons (qtbase_cs.qm from Qt's translations folder).
// Returns false when they are not installed; the dialogs then speak English.
bool InstallCzechTranslations(QCoreApplication &application);

// A modal message box with an OK button. The text is shown as it stands: a file name or a system
// text in it is never taken for markup, which could colour the box or load pictures.
void ShowMessage(
    QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

// The usage or the version on standard output when an argument asks for it (--help, -h,
// --version, up to "--"), with the status the program then exits with; nullopt when none does.
// Called before QApplication exists, so that it works without a display.
std::optional<int> AnswerStandardOption(
    int argc, char *argv[], std::string_view program, std::string_view usage);
