/*
 * Sets up windows and answers the standard options through functions that share no state. The
 * icon, font, colour and placement helpers work on Qt's GUI objects, while AnswerStandardOption()
 * uses only the C streams. InstallCzechTranslations() needs an application object, which then owns
 * the translator.
 */
#include "ui/window_setup.h"

#include "command_line/standard_options.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

QIcon ProgramIcon()
{
    QSvgRenderer drawing(QStringLiteral(":/tessaroquint.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        // Painting must be finished before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    // The palette is a copy: changing one role and setting it back keeps the widget's other
    // colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // A 400 by 300 window on an available area of 1920 by 1040 at the origin lands at (760, 370).
    QRect client(QPoint(0, 0), window.size());
    client.moveCenter(screen->availableGeometry().center());
    window.setGeometry(client);
}

bool InstallCzechTranslations(QCoreApplication &application)
{
    // Installing does not pass ownership, so the parent keeps the translator alive as long as the
    // application.
    auto *translator = new QTranslator(&application);
    if (!translator->load(
            QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ShowMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<int> AnswerStandardOption(
    int argc, char *argv[], std::string_view program, std::string_view usage)
{
    // Skips the program name; with an argc of 0 the range is empty instead of running backwards.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const StandardOption asked = FindStandardOption(arguments);
    if (asked == StandardOption::None)
        return std::nullopt;
    const std::string text = StandardOptionText(asked, program, usage);
    // Output is buffered, so a write error such as a full disk may show only at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()
        || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%.*s: nelze zapisovat na standardní výstup\n",
            static_cast<int>(program.size()), program.data());
        return 1;
    }
    return 0;
}
