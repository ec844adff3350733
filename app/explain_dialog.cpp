/*
 * Fills a dialog with a two-level tree: a bold top row for a figure, and under it the calculation
 * steps that feed it. The constructor builds the empty tree once; showSteps() then replaces its
 * rows from a trace as often as it is called. What outlasts a rebuild is the set of folded fields,
 * which the tree's collapse and expand signals keep current and showSteps() reads back. The
 * field's raw name, stored in the top row's user data, links the two.
 */
#include "app/explain_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Columns comes last, so it equals the number of columns (6). The header labels are a plain list
// and must keep this same order.
enum Column { StepColumn, ValueColumn, TableColumn, RowColumn, CellColumn, ReadColumn, Columns };

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

ExplainDialog::ExplainDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExplainDialog"));
    setWindowTitle(QStringLiteral("Proč tato cena?"));

    auto *layout = new QVBoxLayout(this);
    auto *intro =
        new QLabel(QStringLiteral("Kroky výpočtu zakázky v okně, po jednotlivých částkách: "
                                  "co krok dělá, hodnota po něm a buňka ceníku, ze které "
                                  "vychází, pojmenovaná jako v editoru ceníku. Ukazuje "
                                  "vždy zakázku, jak je právě zadaná."),
            this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ExplainTree"));
    m_tree->setColumnCount(Columns);
    m_tree->setHeaderLabels(
        {QStringLiteral("Krok"), QStringLiteral("Hodnota"), QStringLiteral("Karta ceníku"),
            QStringLiteral("Řádek"), QStringLiteral("Sloupec"), QStringLiteral("Přečteno")});
    m_tree->setAlternatingRowColors(true);
    // Lets the view measure one row for all of them, which holds only while no cell wraps or uses
    // a taller font.
    m_tree->setUniformRowHeights(true);
    // The step's words get most of the width; a text longer still shows whole in its tool tip.
    QHeaderView *header = m_tree->header();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(StepColumn, 480);
    header->resizeSection(ValueColumn, 90);
    header->resizeSection(TableColumn, 200);
    header->resizeSection(RowColumn, 150);
    header->resizeSection(CellColumn, 70);
    // Only top rows have children, so the item here is a figure. Its key is the raw field name
    // rather than the caption.
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        m_folded.insert(item->data(StepColumn, Qt::UserRole).toString().toStdString());
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        m_folded.erase(item->data(StepColumn, Qt::UserRole).toString().toStdString());
    });
    layout->addWidget(m_tree, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zavřít"));
    // Close has the reject role, so the box reports it as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1100, 620);
}

// A field without an entry in CalculationFigures is shown under its raw name.
QString ExplainDialog::figureName(const std::string &field)
{
    for (const auto &[name, words] : CalculationFigures) {
        if (name == field)
            return QString::fromUtf8(words.data(), qsizetype(words.size()));
    }
    return text(field);
}

void ExplainDialog::showSteps(const CalculationTrace &steps)
{
    // Rebuilt whole: a run may take other steps than the one before. The view stays where it was.
    const int scrolled = m_tree->verticalScrollBar() ? m_tree->verticalScrollBar()->value() : 0;
    m_tree->clear();
    const auto addFigure = [&](const std::string &field) {
        // Pointers into `steps`, used only during this call.
        std::vector<const CalculationStep *> own;
        for (const CalculationStep &step : steps) {
            if (step.field == field)
                own.push_back(&step);
        }
        if (own.empty())
            return;
        auto *figure = new QTreeWidgetItem(m_tree);
        figure->setText(StepColumn, figureName(field));
        figure->setData(StepColumn, Qt::UserRole, text(field));
        // Steps keep the trace's order, so the last one holds the figure's final value: after
        // steps leaving 100 and then 120, the top row shows 120.
        figure->setText(ValueColumn, text(own.back()->after));
        figure->setTextAlignment(ValueColumn, Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = figure->font(StepColumn);
        bold.setBold(true);
        figure->setFont(StepColumn, bold);
        figure->setFont(ValueColumn, bold);
        for (const CalculationStep *step : own) {
            auto *item = new QTreeWidgetItem(figure);
            item->setText(StepColumn, text(step->text));
            item->setToolTip(StepColumn, text(step->text));
            item->setText(ValueColumn, text(step->after));
            item->setText(TableColumn, text(step->table));
            item->setText(RowColumn, text(step->row));
            item->setToolTip(RowColumn, text(step->row));
            item->setText(CellColumn, text(step->column));
            item->setText(ReadColumn, text(step->read));
            item->setTextAlignment(ValueColumn, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Expanding fires itemExpanded, whose handler erases a name that is already absent, so
        // m_folded stays as it was.
        figure->setExpanded(!m_folded.contains(field));
    };
    // The table sets the order of the figures, whatever order the trace has.
    for (const auto &[name, words] : CalculationFigures)
        addFigure(std::string(name));
    // Put back once the rows are in, because setValue() clamps to the bar's range at that moment.
    if (m_tree->verticalScrollBar())
        m_tree->verticalScrollBar()->setValue(scrolled);
}
