#include "app/order_link_code.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <qrcodegen.hpp>

#include <optional>

namespace {

constexpr int ObjectType = QTextFormat::UserObject + 1;
constexpr int LinkProperty = QTextFormat::UserProperty + 1;
// The standard quiet zone around the code, in modules.
constexpr int Quiet = 4;
// A module on paper, which phones read well.
constexpr qreal ModuleMillimetres = 0.4;

std::optional<qrcodegen::QrCode> encode(const QString &link)
{
    using qrcodegen::QrCode;
    try {
        // The lowest error correction keeps the code small; a better one is taken where it fits
        // the same size.
        return QrCode::encodeText(link.toUtf8().constData(), QrCode::Ecc::LOW);
    } catch (const qrcodegen::data_too_long &) {
        return std::nullopt;
    }
}

const QString &caption()
{
    static const QString text = QStringLiteral(
        "Zakázku otevřete v kalkulačce na webu, když tento kód naskenujete telefonem.");
    return text;
}

// In the units of the device the document is laid out for: the printer's when printed.
qreal devicePixels(QTextDocument *document, qreal millimetres)
{
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    return millimetres / 25.4 * (device ? device->logicalDpiY() : 96.0);
}

// The caption beside the code.
constexpr qreal GapMillimetres = 4;
constexpr qreal CaptionMillimetres = 70;

} // namespace

void OrderLinkCode::appendTo(QTextDocument &document, const std::string &link)
{
    const QString text = QString::fromStdString(link);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block;
    block.setTopMargin(12);
    cursor.insertBlock(block, QTextCharFormat());
    // Said where the code would be, so that the reader does not look for it in vain.
    if (!encode(text)) {
        cursor.insertText(QString::fromUtf16(TooLongForCode));
        return;
    }
    document.documentLayout()->registerHandler(ObjectType, this);
    // The code and its caption are one object, which a page break does not split.
    QTextCharFormat code;
    code.setObjectType(ObjectType);
    code.setProperty(LinkProperty, text);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), code);
}

QSizeF OrderLinkCode::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const std::optional<qrcodegen::QrCode> code = encode(format.property(LinkProperty).toString());
    if (!code)
        return {};
    const qreal side = devicePixels(document, (code->getSize() + 2 * Quiet) * ModuleMillimetres);
    return {side + devicePixels(document, GapMillimetres + CaptionMillimetres), side};
}

void OrderLinkCode::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *document, int, const QTextFormat &format)
{
    const std::optional<qrcodegen::QrCode> code = encode(format.property(LinkProperty).toString());
    if (!code)
        return;
    const int size = code->getSize();
    const QRectF square(rect.topLeft(), QSizeF(rect.height(), rect.height()));
    const qreal module = square.width() / (size + 2 * Quiet);
    painter->save();
    painter->fillRect(square, Qt::white);
    // Each row's dark runs as one rectangle, so that no seam shows between the modules of a run.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size;) {
            if (!code->getModule(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size && code->getModule(x, y))
                ++x;
            painter->fillRect(
                QRectF(square.left() + (start + Quiet) * module,
                    square.top() + (y + Quiet) * module, (x - start) * module, module),
                Qt::black);
        }
    }
    painter->setFont(document->defaultFont());
    painter->setPen(Qt::black);
    const qreal gap = devicePixels(document, GapMillimetres);
    painter->drawText(QRectF(square.right() + gap, rect.top(), rect.width() - square.width() - gap,
                          rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption());
    painter->restore();
}
