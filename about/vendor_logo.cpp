/*
 * Paints a green board with copper tracks and pads into a transparent pixmap of the requested
 * size. Later strokes cover earlier ones, so the order of the drawing calls decides what shows.
 */
#include "about/vendor_logo.h"

#include <QPainter>
#include <QPainterPath>

QPixmap VendorLogo(int width, int height)
{
    QPixmap logo(width, height);
    // A new pixmap holds undefined pixels; clearing them keeps the corners outside the rounded
    // board transparent.
    logo.fill(Qt::transparent);

    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn on a 100 x 100 board and scaled, so any size keeps the proportions.
    painter.scale(width / 100.0, height / 100.0);

    const QColor board(0x1F, 0x6E, 0x3A);
    const QColor boardEdge(0x12, 0x45, 0x24);
    const QColor copper(0xE0, 0xA8, 0x3C);
    const QColor drill(0xF4, 0xF1, 0xE6);

    painter.setPen(QPen(boardEdge, 4));
    painter.setBrush(board);
    painter.drawRoundedRect(QRectF(4, 4, 92, 92), 10, 10);

    QPen track(copper, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(track);
    // drawPath fills an open path too, as if it were closed, so the board's brush comes off before
    // the letter is stroked.
    painter.setBrush(Qt::NoBrush);
    QPainterPath letter;
    letter.moveTo(22, 22);
    letter.lineTo(50, 78);
    letter.lineTo(78, 22);
    painter.drawPath(letter);

    painter.setPen(QPen(copper, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(22, 22), QPointF(12, 22));
    painter.drawLine(QPointF(78, 22), QPointF(88, 22));
    painter.drawLine(QPointF(50, 78), QPointF(50, 90));

    // Drawn after the letter, so that the discs cover its two upper ends and its corner.
    const QPointF pads[] = {{22, 22}, {78, 22}, {50, 78}, {12, 40}, {88, 40}};
    for (const QPointF &pad : pads) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(copper);
        painter.drawEllipse(pad, 9, 9);
        painter.setBrush(drill);
        painter.drawEllipse(pad, 3.5, 3.5);
    }
    painter.setPen(QPen(copper, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 40), QPointF(31, 40));
    painter.drawLine(QPointF(88, 40), QPointF(69, 40));
    return logo;
}
