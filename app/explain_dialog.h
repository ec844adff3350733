#pragma once

// "Proč tato cena?": the steps of the calculation of the order in the window, grouped by the
// figure they feed, each with the cell of the price list it read and the value after it. The
// window refreshes it after every run while it is open.

#include "pricing/calculation_trace.h"

#include <QDialog>

#include <set>
#include <string>

class QTreeWidget;

class ExplainDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExplainDialog(QWidget *parent = nullptr);

    // Shows these steps in place of those shown; a figure the user folded stays folded.
    void showSteps(const CalculationTrace &steps);

    // The figure's name as the dialog shows it: the window's own words for the label.
    static QString figureName(const std::string &field);

private:
    QTreeWidget *m_tree = nullptr;
    std::set<std::string> m_folded;
};
