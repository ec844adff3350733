#pragma once

// The contact dialog: the firm's address with a mail link and a web link.

#include <QDialog>

class TAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TAbout(QWidget *parent = nullptr);
};
