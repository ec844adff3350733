#pragma once

// What a screen reader learns of a control, read through Qt's accessibility interface, and the
// caption a sighted user reads beside it, found by position alone.

#include <QString>

class QWidget;

// The control's accessible name as an assistive technology reads it.
QString AccessibleName(QWidget *control);

// What a screen reader announces as the control's caption: the name of the static text that the
// accessibility interface relates to it as its label, or else its accessible name. A list on
// Linux has its item as its name, and its caption only in that relation.
QString AccessibleCaption(QWidget *control);

// The text of the nearest sibling left of the control on its line that shows a text (a label or
// a button's caption, "&" removed); empty when there is none.
QString CaptionBefore(const QWidget *control);
