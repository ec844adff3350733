#pragma once

// The QR code of an order's link on the web page, laid out in a quote's QTextDocument as an object
// of its own and painted as dark squares, so that the PDF keeps it sharp at any zoom (an image
// would be stored there as a JPEG, whose blur readers do not always get past).

#include <QObject>
#include <QTextObjectInterface>

#include <string>

class QTextDocument;

class OrderLinkCode : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit OrderLinkCode(QObject *parent = nullptr) : QObject(parent) { }

    // Adds a caption and the code of `link` at the end of `document`, whose layout gets this object
    // as the painter of the code; keep it alive while the document is laid out or printed. For a
    // link beyond what a QR code holds, the line TooLongForCode instead.
    void appendTo(QTextDocument &document, const std::string &link);
    static constexpr const char16_t *TooLongForCode =
        u"QR kód zakázky zde chybí: odkaz na ni je na QR kód příliš dlouhý.";

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
        const QTextFormat &format) override;
};
