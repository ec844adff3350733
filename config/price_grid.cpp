/*
 * Shows one PriceTable as an editable grid whose row 0, and optionally column 0, appear as headers
 * instead of cells. Model indexes are therefore shifted against table coordinates, and the model
 * alone does that shift, both ways. Reading turns the stored bytes into QString; an edit travels
 * from the delegate's line edit through setData and ToCellBytes back into the table. Views repaint
 * on the model's signals, so code that writes the table directly must follow up with cellChanged
 * or reload.
 */
#include "config/price_grid.h"

#include "data/cp1250.h"
#include "data/price_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

QString toQString(const std::string &bytes)
{
    return QString::fromStdString(Cp1250ToUtf8(bytes));
}

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// A fixed heading cell drawn like the header sections beside it.
class HeadingCell : public QLabel
{
public:
    explicit HeadingCell(QWidget *parent) : QLabel(parent)
    {
        // A heading selects nothing; the click must not reach the grid either.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionHeader option;
        // Takes the palette, font metrics and state from this widget; the fields set below are the
        // ones a plain widget cannot supply.
        option.initFrom(this);
        option.rect = rect();
        option.text = text();
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(this);
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
};

} // namespace

std::optional<std::string> ToCellBytes(const QString &text)
{
    // QString::toStdString yields UTF-8, the form Utf8ToCp1250 reads.
    std::optional<std::string> bytes = Utf8ToCp1250(text.toStdString());
    // These three bytes convert without trouble, so they need a check of their own: "12\n5" is
    // refused here. Empty text passes and is stored as an empty cell.
    if (bytes && bytes->find_first_of("\r\n\x1A") != std::string::npos)
        return std::nullopt;
    return bytes;
}

QValidator::State Cp1250Validator::validate(QString &input, int &) const
{
    // Invalid, not Intermediate: a line edit rejects an invalid change at once and keeps its
    // previous text, for a paste as for a key.
    return ToCellBytes(input) ? Acceptable : Invalid;
}

PriceTableModel::PriceTableModel(PriceTable &table, bool fixedFirstColumn, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_fixedFirstColumn(fixedFirstColumn)
{
}

int PriceTableModel::rowCount(const QModelIndex &parent) const
{
    // One less than the table, as row 0 is the heading. A valid parent is a cell, and cells of a
    // flat table have no children.
    return parent.isValid() ? 0 : PriceTable::RowCount - 1;
}

int PriceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount() - firstColumn();
}

QVariant PriceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Display and edit share the same text, so an editor opens with exactly what the cell shows.
    return toQString(m_table.cell(tableColumn(index), tableRow(index)));
}

bool PriceTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    std::optional<std::string> bytes = ToCellBytes(value.toString());
    if (!bytes)
        return false;
    m_table.setCell(tableColumn(index), tableRow(index), std::move(*bytes));
    // Emitted after the write, because views answer it by calling data() again.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PriceTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant PriceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // With a fixed first column, section 0 takes its heading from table column 1; otherwise from
    // column 0.
    if (orientation == Qt::Horizontal)
        return toQString(m_table.cell(section + firstColumn(), 0));
    // Vertical section 0 stands beside table row 1, hence the + 1.
    if (m_fixedFirstColumn)
        return toQString(m_table.cell(0, section + 1));
    return {};
}

QModelIndex PriceTableModel::cellIndex(int column, int row) const
{
    // The reverse of tableColumn and tableRow: with a fixed first column, table cell (3, 5)
    // becomes model column 2, row 4. A heading cell gives -1 for its row or column, for which
    // index() returns an invalid index.
    return index(row - 1, column - firstColumn());
}

void PriceTableModel::reload()
{
    // The shape never changes, so a reset is not needed; it would lose the current cell.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    emit dataChanged(
        index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    // The corner text, cell (0, 0), belongs to no header section and no index, so the signals
    // above do not cover it; the grid refreshes it on this one.
    emit reloaded();
}

QWidget *PriceCellDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Being a child of the editor, the validator is deleted with it.
    editor->setValidator(new Cp1250Validator(editor));
    return editor;
}

bool PriceCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            // The order matters: committing writes the text through setData, closing then ends the
            // edit, and only after both may enterPressed run slots that read the table or move the
            // current cell.
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            emit enterPressed();
            // The key is used up here; passed on, it would also get the base class's own Enter
            // handling.
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            // Closes without commitData, so the typed text never reaches the table.
            emit closeEditor(editor, RevertModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// The model keeps a reference to the table, so the table must outlive the grid.
PriceGrid::PriceGrid(PriceTable &table, bool fixedFirstColumn, int columnWidth, QWidget *parent)
    : QTableView(parent), m_model(new PriceTableModel(table, fixedFirstColumn, this))
{
    setObjectName(QString::fromStdString(table.name()));
    setModel(m_model);

    auto *delegate = new PriceCellDelegate(this);
    // The view does not take ownership of a delegate; the parent given above is what deletes it.
    setItemDelegate(delegate);
    connect(delegate, &PriceCellDelegate::enterPressed, this, &PriceGrid::enterPressed);

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);

    QHeaderView *heading = horizontalHeader();
    // Otherwise the style's minimum section size could stand in the way of narrow columns and,
    // below, of 16-pixel rows.
    heading->setMinimumSectionSize(0);
    heading->setDefaultSectionSize(columnWidth);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setSectionsClickable(false);
    heading->setHighlightSections(false);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setFixedHeight(RowHeight);

    QHeaderView *bands = verticalHeader();
    bands->setMinimumSectionSize(0);
    bands->setDefaultSectionSize(RowHeight);
    bands->setSectionResizeMode(QHeaderView::Fixed);
    bands->setSectionsClickable(false);
    bands->setHighlightSections(false);
    bands->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bands->setFixedWidth(columnWidth);
    bands->setVisible(fixedFirstColumn);

    if (fixedFirstColumn) {
        m_corner = new HeadingCell(this);
        m_corner->setObjectName(QStringLiteral("corner"));
        // The constructor's parameter hides the member function table(), hence the explicit this.
        auto showCorner = [this] { m_corner->setText(toQString(this->table().cell(0, 0))); };
        connect(m_model, &PriceTableModel::reloaded, this, showCorner);
        // No reload has happened yet, so the first text is set by a direct call.
        showCorner();
    }
}

int PriceGrid::currentColumn() const
{
    QModelIndex index = currentIndex();
    // Gives 1 for the first cell beside a band column, since that column itself counts as 0.
    return index.isValid() ? m_model->tableColumn(index) : -1;
}

int PriceGrid::currentRow() const
{
    QModelIndex index = currentIndex();
    return index.isValid() ? m_model->tableRow(index) : -1;
}

void PriceGrid::setCurrentCell(int column, int row)
{
    // A heading cell or a position outside the table has no valid index, and the current cell then
    // stays where it is.
    QModelIndex index = m_model->cellIndex(column, row);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void PriceGrid::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // The view creates its editors as direct children of the viewport.
    for (auto *editor : viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        // A closed editor is hidden but deleted only later, so it can still turn up among the
        // children.
        if (editor->isVisible()) {
            // Commit comes first, as closing alone would drop the text.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void PriceGrid::cellChanged(int column, int row)
{
    QModelIndex index = m_model->cellIndex(column, row);
    emit m_model->dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
}

void PriceGrid::updateGeometries()
{
    // The base call lays out both headers, whose geometry is read below.
    QTableView::updateGeometries();
    // Null without a band column, and also while the constructor has yet to create it.
    if (!m_corner)
        return;
    const QRect headingRow = horizontalHeader()->geometry();
    const QRect bandColumn = verticalHeader()->geometry();
    // Left edge and width come from the band column, top and height from the heading row, which
    // makes the rectangle where the two meet.
    m_corner->setGeometry(
        bandColumn.left(), headingRow.top(), bandColumn.width(), headingRow.height());
    // Keeps the cell above the view's own corner button, which occupies the same place.
    m_corner->raise();
}

void PriceGrid::keyboardSearch(const QString &) { }

void PriceGrid::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(*event)) {
        emit enterPressed();
        // Accepted and not handed to the base class, so Enter does not travel on to the parent
        // widgets, where a dialog could press its default button.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
