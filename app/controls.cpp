#include "app/controls.h"

#include "Editace/Editace.h"
#include "pricing/calculation.h"
#include "pricing/layout_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

void OrderLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click places the caret, and coming back to the window or from a popup keeps the old
    // selection; every other way in replaces the value on the first key.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

void OrderLineEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        emit characterTyped(QChar(u'\r'));
    } else {
        const QString text = event->text();
        for (const QChar character : text)
            emit characterTyped(character);
    }
    QLineEdit::keyPressEvent(event);
}

SpinField::SpinField(QWidget *parent)
    : OrderLineEdit(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    for (QToolButton *button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setCursor(Qt::ArrowCursor);
        button->setIconSize(QSize(7, 4));
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Zvýšit"));
    m_down->setAccessibleName(QStringLiteral("Snížit"));
    connect(m_up, &QToolButton::clicked, this, [this] { stepFromButton(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepFromButton(-1); });
}

int SpinField::value() const
{
    return SpinFieldValue(text().toStdString());
}

void SpinField::stepBy(int steps)
{
    setText(QString::fromStdString(LayoutFieldStepped(text().toStdString(), steps)));
}

void SpinField::stepFromButton(int steps)
{
    // The buttons hand the focus to their field, as the arrows of a Windows spin edit do.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    stepBy(steps);
}

namespace {

// What typing lets through: what the layout field rule accepts, and control characters other than
// Enter. Keys without a character (arrows, Delete, Home) are not
// typing.
bool isAllowedTyping(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)
        && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        // Ctrl+letter is a control character; Ctrl+M is Enter in disguise.
        return event->key() != Qt::Key_M;
    }
    const QString text = event->text();
    return std::all_of(text.begin(), text.end(), [](QChar character) {
        const char16_t c = character.unicode();
        const bool control = c < 0x20 || c == 0x7f;
        return (control && c != u'\r') || LayoutFieldAccepts(c);
    });
}

} // namespace

void SpinField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    if (!isAllowedTyping(event)) {
        QApplication::beep();
        event->accept();
        return;
    }
    OrderLineEdit::keyPressEvent(event);
}

void SpinField::focusOutEvent(QFocusEvent *event)
{
    OrderLineEdit::focusOutEvent(event);
    // Switching to another window or opening a popup is not leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const QString left = QString::fromStdString(LayoutFieldLeft(text().toStdString()));
    if (left != text())
        setText(left);
}

void SpinField::resizeEvent(QResizeEvent *event)
{
    OrderLineEdit::resizeEvent(event);
    const int buttonWidth = 13;
    const int inner = height() - 2;
    const int upHeight = inner / 2;
    m_up->setGeometry(width() - 1 - buttonWidth, 1, buttonWidth, upHeight);
    m_down->setGeometry(width() - 1 - buttonWidth, 1 + upHeight, buttonWidth, inner - upHeight);
    setTextMargins(0, 0, buttonWidth - 1, 0);
}

GroupRadioButton::GroupRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Connected before any handler, so a handler already sees the new tab stop.
    connect(this, &QAbstractButton::toggled, this, &GroupRadioButton::syncTabStops);
}

void GroupRadioButton::syncTabStops()
{
    const QWidget *box = parentWidget();
    if (!box)
        return;
    for (auto *button : box->findChildren<GroupRadioButton *>(Qt::FindDirectChildrenOnly))
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void GroupRadioButton::focusInEvent(QFocusEvent *event)
{
    // Qt makes the focused button of a group its tab stop; here it is the selected one.
    QRadioButton::focusInEvent(event);
    syncTabStops();
    // Reached from the keyboard (an accelerator letter shared by two buttons moves the focus
    // without a click), the button becomes the selected one.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason)
        setChecked(true);
}

void GroupRadioButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveInBox(false);
        event->accept();
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveInBox(true);
        event->accept();
        return;
    default:
        QRadioButton::keyPressEvent(event);
    }
}

void GroupRadioButton::moveInBox(bool forward)
{
    QWidget *box = parentWidget();
    if (!box)
        return;
    // Walk the tab chain round from here; unselected buttons count, tab stop or not.
    QWidget *candidate = this;
    for (;;) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == this)
            return;
        if (candidate->parentWidget() == box && candidate->isEnabled()
            && candidate->isVisibleTo(box) && candidate->focusPolicy() != Qt::NoFocus)
            break;
    }
    // A radio button reached this way selects itself as it takes the focus. Selecting it again
    // here would reopen the plated-through notice after that handler has moved the selection on.
    candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

namespace {

// The caption as shown, and the position in it of the accelerator letter; -1 when it has none.
// "&&" stands for a plain "&".
std::pair<QString, qsizetype> splitAccelerator(const QString &caption)
{
    QString shown;
    qsizetype letter = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && letter < 0)
                letter = shown.size();
        }
        shown += caption[i];
    }
    return {shown, letter};
}

} // namespace

void GroupRadioButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const auto [shown, letter] = splitAccelerator(option.text);
    const QFontMetrics metrics(font());
    // The font puts the underline where a letter with a tail below the baseline draws that tail.
    const bool tailHidesUnderline = letter >= 0
        && metrics.boundingRect(shown.at(letter)).bottom() >= metrics.underlinePos()
        && style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    if (!tailHidesUnderline) {
        QRadioButton::paintEvent(event);
        return;
    }

    // The caption without its mark, as the style lays it out, then the line below the tail.
    option.text = shown;
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_RadioButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const QRect line = metrics.boundingRect(contents,
        int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)), shown);
    const int baseline = line.top() + metrics.ascent();
    const int x = line.left() + metrics.horizontalAdvance(shown.left(letter));
    const QChar character = shown.at(letter);
    const QRect ink = metrics.boundingRect(character).translated(x, baseline);
    const int left = std::min(ink.left(), x);
    const int right = std::max(ink.right(), x + metrics.horizontalAdvance(character) - 1);
    const int top = std::min(ink.bottom() + 2, height() - metrics.lineWidth());
    painter.fillRect(QRect(left, top, right - left + 1, metrics.lineWidth()),
        option.palette.color(QPalette::WindowText));
}
