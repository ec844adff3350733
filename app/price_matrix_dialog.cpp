/*
 * Shows a price matrix as a table and reports the cell the user picks. The constructor takes over
 * the matrix and builds the widgets, then fillTable writes the cells and hintsText the lines below
 * them, both reading m_matrix. Table rows and columns keep the matrix's order, so a cell's
 * position serves unchanged as its index there. A double-click and the event filter's Enter both
 * end in choose, which emits the indices and then closes the dialog.
 */
#include "app/price_matrix_dialog.h"

#include "pricing/wording.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor TypedRowColour(255, 244, 176);
const QColor CheaperColour(176, 64, 0);

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString money(const std::string &figure)
{
    return QString::fromStdString(CzechNumber(figure)) + QStringLiteral(" Kč");
}

// The first hint for the cell, or nullptr if it has none. The pointer leads into matrix.cheaper,
// so it holds only while that list stays unchanged.
const CheaperCount *cheaperAt(const PriceMatrix &matrix, int row, int column)
{
    for (const CheaperCount &hint : matrix.cheaper) {
        if (hint.row == row && hint.column == column)
            return &hint;
    }
    return nullptr;
}

} // namespace

PriceMatrixDialog::PriceMatrixDialog(PriceMatrix matrix, const QString &summary, QWidget *parent)
    : QDialog(parent), m_matrix(std::move(matrix))
{
    setObjectName(QStringLiteral("PriceMatrixDialog"));
    setWindowTitle(QStringLiteral("Ceny podle počtu kusů a termínu"));

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(summary
            + QStringLiteral(
                "\nCena celé zakázky s DPH a průměr na kus (cena zakázky ÷ počet kusů, i s "
                "přípravou, digitalizací a filmy; „Plošný spoj / ks“ v okně je cena desky "
                "samotné). Dvojklikem nebo klávesou Enter na buňce nastavíte její počet kusů a "
                "termín v okně."),
        this);
    // Plain text, as a label otherwise guesses the format: a summary that looks like markup would
    // be rendered as such and lose its line break.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("PriceMatrixTable"));
    // Without this a double-click would also open the cell for editing.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(true);
    layout->addWidget(m_table, 1);

    m_hints = new QLabel(this);
    m_hints->setObjectName(QStringLiteral("PriceMatrixHints"));
    m_hints->setTextFormat(Qt::PlainText);
    m_hints->setWordWrap(true);
    layout->addWidget(m_hints);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zavřít"));
    // The Close button has the reject role, so leaving this way emits no cellChosen.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Before the measuring below: row heights and the item to scroll to exist only once the table
    // is filled.
    fillTable();
    m_hints->setText(hintsText());
    // Tall enough for the whole table on an ordinary screen; a long one scrolls.
    int tableHeight = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int row = 0; row < m_table->rowCount(); ++row)
        tableHeight += m_table->rowHeight(row);
    // With 44 px for heading and frame, ten rows of 42 px ask for 464 px and get it; twenty would
    // ask for 884 and are held to 620.
    m_table->setMinimumHeight(std::min(tableHeight, 620));
    // A negative typedRow means that no row is the typed one.
    if (m_matrix.typedRow >= 0)
        m_table->scrollToItem(m_table->item(m_matrix.typedRow, 0));

    connect(m_table, &QTableWidget::cellDoubleClicked, this, &PriceMatrixDialog::choose);
    m_table->installEventFilter(this);
    // Wide enough for each term's heading, which carries its dispatch date, up to a common screen.
    int columnsWidth = 0;
    // A heading of 150 px counts as 170, one of 200 px as 216. Four columns of the first kind give
    // a dialog 150 + 680 = 830 px wide; six of the second would need 1446 and stop at 1260.
    for (int column = 0; column < m_table->columnCount(); ++column)
        columnsWidth += std::max(170, m_table->horizontalHeader()->sectionSizeHint(column) + 16);
    resize(std::min(1260, 150 + columnsWidth), sizeHint().height());
}

void PriceMatrixDialog::choose(int row, int column)
{
    // Emitted before accept, so a directly connected slot runs while the dialog is still open and
    // can read matrix().
    emit cellChosen(row, column);
    accept();
}

bool PriceMatrixDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the table applies its selected cell, as a double-click does, rather than pressing
    // the dialog's button.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter arrives with KeypadModifier set, so that one is masked out; with
        // Ctrl, Shift or Alt held the key takes its usual way.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const QModelIndex current = m_table->currentIndex();
            // The current cell can be unselected, for instance after a Ctrl+click on it; Enter
            // then chooses nothing.
            if (current.isValid() && m_table->selectionModel()->isSelected(current)) {
                choose(current.row(), current.column());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Needs m_matrix.cells to have an entry for each row and column, as they are indexed without a
// check. The table takes ownership of the items made here.
void PriceMatrixDialog::fillTable()
{
    const int rows = static_cast<int>(m_matrix.rows.size());
    const int columns = static_cast<int>(m_matrix.columns.size());
    m_table->setRowCount(rows);
    m_table->setColumnCount(columns);
    for (int column = 0; column < columns; ++column) {
        const PriceMatrixColumn &term = m_matrix.columns[static_cast<std::size_t>(column)];
        QString heading = fromUtf8(term.name);
        if (term.dispatch) {
            heading +=
                QStringLiteral("\nexpedice nejpozději ") + fromUtf8(CzechDate(*term.dispatch));
        }
        m_table->setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
    }
    // Row heights are counted in lines of the table's font: at 17 px a line, two lines give 2 * 17
    // + 8 = 42 px and three give 59.
    const int lineHeight = m_table->fontMetrics().lineSpacing();
    for (int row = 0; row < rows; ++row) {
        const PriceMatrixRow &matrixRow = m_matrix.rows[static_cast<std::size_t>(row)];
        auto *header = new QTableWidgetItem(fromUtf8(matrixRow.shown) + QStringLiteral(" ks"));
        if (matrixRow.typed) {
            header->setText(header->text() + QStringLiteral(" (zadáno)"));
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
        }
        m_table->setVerticalHeaderItem(row, header);

        // Total and average take two lines; one cell with a hint raises the whole row to three.
        int lines = 2;
        for (int column = 0; column < columns; ++column) {
            const PriceMatrixCell &cell =
                m_matrix.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            auto *item = new QTableWidgetItem;
            QString text;
            if (cell.possible) {
                text = money(cell.total) + QStringLiteral("\nprůměr ") + money(cell.perPiece)
                    + QStringLiteral(" / ks");
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                text = QStringLiteral("nelze – na dotaz");
                item->setToolTip(fromUtf8(cell.reason));
                item->setTextAlignment(Qt::AlignCenter);
            }
            if (const CheaperCount *hint = cheaperAt(m_matrix, row, column)) {
                text += QStringLiteral("\n") + fromUtf8(hint->count)
                    + QStringLiteral(" ks vyjde levněji");
                item->setForeground(CheaperColour);
                // Set after the reason above, so on a cell with both, the hint's tooltip is the
                // one that stays.
                item->setToolTip(fromUtf8(hint->text) + QStringLiteral(" (") + money(hint->total)
                    + QStringLiteral(")"));
                lines = 3;
            }
            if (matrixRow.typed) {
                item->setBackground(TypedRowColour);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            item->setText(text);
            m_table->setItem(row, column, item);
        }
        m_table->verticalHeader()->resizeSection(row, lines * lineHeight + 8);
    }
    // Columns share the table's width equally, whatever the dialog is resized to; rows keep the
    // heights set above and cannot be dragged.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// One line per hint, with the term, the larger count's total and the total of the cell it
// undercuts. Without hints the result is empty, and so is the label.
QString PriceMatrixDialog::hintsText() const
{
    QStringList typed;
    QStringList others;
    for (const CheaperCount &hint : m_matrix.cheaper) {
        const PriceMatrixCell &cell =
            m_matrix
                .cells[static_cast<std::size_t>(hint.row)][static_cast<std::size_t>(hint.column)];
        const QString line = fromUtf8(hint.text) + QStringLiteral(" (")
            + fromUtf8(m_matrix.columns[static_cast<std::size_t>(hint.column)].name)
            + QStringLiteral(": ") + money(hint.total) + QStringLiteral(" místo ")
            + money(cell.total) + QStringLiteral(")");
        // The typed count's hints first: they concern the order as it stands.
        (hint.row == m_matrix.typedRow ? typed : others).append(line);
    }
    // Within both groups the hints keep their order in m_matrix.cheaper.
    return (typed + others).join(QLatin1Char('\n'));
}
