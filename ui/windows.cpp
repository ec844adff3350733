/*
 * Draws the icon in code and gives windows their font, text colour and position. The functions
 * share no state, and each can be called alone once the GUI application exists.
 */
#include "ui/windows.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The drawing is laid out on a 32-unit grid; at size 16 the scale of 0.5 turns the 28 by
        // 24 rectangle into 14 by 12 pixels.
        painter.scale(size / 32.0, size / 32.0);
        painter.fillRect(QRect(2, 4, 28, 24), QColor(0, 128, 0));
        painter.setPen(QPen(QColor(255, 255, 0), 3));
        painter.drawLine(7, 10, 25, 10);
        painter.drawLine(7, 22, 16, 22);
        painter.drawLine(16, 22, 25, 16);
        // The discs come last so that they cover the line ends they are centred on.
        painter.setBrush(QColor(192, 192, 192));
        painter.setPen(Qt::NoPen);
        for (const QPoint &pad : {QPoint(7, 10), QPoint(25, 10), QPoint(7, 22), QPoint(25, 16)})
            painter.drawEllipse(pad, 3, 3);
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
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // setGeometry() places the area without the frame, so the rectangle is built from size().
    QRect client(QPoint(0, 0), window.size());
    client.moveCenter(screen->availableGeometry().center());
    window.setGeometry(client);
}
