#pragma once

// A static text that reports a left click released over it, for the contact dialog's links.

#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
