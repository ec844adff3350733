/*
 * Finds what names a control in two ways: through Qt's accessibility interface, and from the
 * geometry and text of its siblings. The first two functions return "<not accessible>" when a
 * control has no such interface, so that this case differs from an empty name. The position search
 * uses no accessibility data and returns an empty string when nothing fits.
 */
#include "tests/support/qt/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QWidget>

QString AccessibleName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

QString AccessibleCaption(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return QStringLiteral("<not accessible>");
    // Group boxes label their fields too; the caption is a static text.
    for (const auto &[other, relation] : accessible->relations(QAccessible::Label)) {
        if (other->role() == QAccessible::StaticText)
            return other->text(QAccessible::Name);
    }
    return accessible->text(QAccessible::Name);
}

namespace {

QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    return {};
}

} // namespace

QString CaptionBefore(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return {};
    const QRect place = control->geometry();
    const QWidget *nearest = nullptr;
    for (const QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        // Both comparisons are strict, and QRect::bottom() is top + height - 1. A control at top
        // 10 with height 20 ends at 29, so a sibling that starts at 29 is not on its line.
        const bool sameLine = other.top() < place.bottom() && other.bottom() > place.top();
        if (sibling == control || !sameLine || other.right() >= place.left()
            || shownText(sibling).isEmpty())
            continue;
        // On equal right edges the sibling found first stays.
        if (!nearest || other.right() > nearest->geometry().right())
            nearest = sibling;
    }
    return nearest ? shownText(nearest) : QString();
}
