#pragma once

// Prices by quantity and term for the order in the window: one cell per piece count and term
// from BuildPriceMatrix, the typed count's row marked, and every larger count that costs less
// named. Double-clicking a cell or Enter on it hands its count and term back to the window.

#include "pricing/price_matrix.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QTableWidget;

class PriceMatrixDialog : public QDialog
{
    Q_OBJECT

public:
    // `summary` names the order in a line above the table.
    PriceMatrixDialog(PriceMatrix matrix, const QString &summary, QWidget *parent = nullptr);

    const PriceMatrix &matrix() const { return m_matrix; }

signals:
    // A double-clicked cell or one Enter was pressed on, as indices into the matrix's rows and
    // columns.
    void cellChosen(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    QString hintsText() const;
    void choose(int row, int column);

    PriceMatrix m_matrix;
    QTableWidget *m_table = nullptr;
    QLabel *m_hints = nullptr;
};
