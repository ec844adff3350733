#include "about/Tessaroquint_About.h"

TAbout::TAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("O programu"));
}
