#pragma once

// The table editor of the configuration dialog: a grid straight over one PriceTable of the data
// set, so that an edit counts at the next calculation run. Row 0 of the table is the fixed heading
// row and, for the band tables, column 0 the fixed band limit column; both are drawn as the view's
// headers so they stay in place while the cells scroll, and neither can be selected or edited.
// Cells stay Windows-1250 bytes in the table; they become QString only here.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QValidator>
#include <optional>
#include <string>

class PriceTable;
class QLabel;

// The bytes a typed text is stored as; nullopt for a character Windows-1250 cannot hold, and for a
// line break or byte 0x1A, which would split the one-value-per-line data file.
std::optional<std::string> ToCellBytes(const QString &text);

// Accepts only text that ToCellBytes takes, so nothing typed is lost or refused when the file is
// written.
class Cp1250Validator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

class PriceTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    PriceTableModel(PriceTable &table, bool fixedFirstColumn, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Refuses a text ToCellBytes refuses; the cell then keeps its old text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    PriceTable &table() { return m_table; }
    const PriceTable &table() const { return m_table; }
    int firstColumn() const { return m_fixedFirstColumn ? 1 : 0; }
    int tableColumn(const QModelIndex &index) const { return index.column() + firstColumn(); }
    int tableRow(const QModelIndex &index) const { return index.row() + 1; }
    QModelIndex cellIndex(int column, int row) const;

    // The table was changed behind the model's back (a load): show it afresh.
    void reload();

signals:
    void reloaded();

private:
    PriceTable &m_table;
    bool m_fixedFirstColumn;
};

// In-place cell editor: a line edit with the Windows-1250 check that reports Enter to the grid
// after the text is written back, so Enter acts the same whether a cell is being edited or not.
// Esc drops that cell's edit only; the dialog sees Esc only when no cell is being edited.
class PriceCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

class PriceGrid : public QTableView
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 16;

    PriceGrid(PriceTable &table, bool fixedFirstColumn, int columnWidth, QWidget *parent = nullptr);

    PriceTableModel &priceModel() { return *m_model; }
    const PriceTableModel &priceModel() const { return *m_model; }
    PriceTable &table() { return m_model->table(); }
    const PriceTable &table() const { return m_model->table(); }

    // The current cell in table coordinates; -1 when there is none.
    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row);
    // Stores the text of an open cell editor and closes it; a save must not miss it.
    void commitOpenEditor();
    // Repaints one cell after the table was written directly.
    void cellChanged(int column, int row);
    // Typing never moves to another cell: a key that does not start editing the current cell
    // (there is none) does nothing, where the view would jump to a cell that starts with it.
    void keyboardSearch(const QString &search) override;

signals:
    // Enter or Return on the grid or in its cell editor, after the edited text is stored.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;

private:
    PriceTableModel *m_model;
    // Cell (0, 0), where the heading row meets the band limit column; the view's own corner
    // button shows no text. Only grids with that column have it.
    QLabel *m_corner = nullptr;
};
