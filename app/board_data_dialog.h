#pragma once

// "Načíst data desky…": the customer's Gerber and drill files (loose or zipped) read beside the
// order form, each value the data suggest shown with its file and reason, for the user to take
// into the form field by field or all at once. The files are read off the window's thread, so a
// large archive shows a busy bar rather than a frozen window.

#include "board_data/apply_suggestions.h"
#include "board_data/board_data.h"
#include "pricing/order.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QThreadPool;

// A field of the form and the value to give it (BoardData::ApplySuggestions enters it).
using BoardField = BoardData::SuggestedField;

// Reads the chosen files (a folder gives the files in it) within the reader's limits, then the
// data in them; runs on any thread.
BoardData::Findings ReadBoardFiles(const QStringList &paths);

// Takes the drops of local files onto a widget and everything in it; text dropped into a field
// stays the field's.
class FileDropTarget : public QObject
{
    Q_OBJECT

public:
    // Watches `area` and its children as they are now.
    explicit FileDropTarget(QWidget &area);

signals:
    void filesDropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class BoardDataDialog : public QDialog
{
    Q_OBJECT

public:
    // `order` gives the form's order as it stands, to say where the data differ from it.
    BoardDataDialog(std::function<OrderInputs()> order, QWidget *parent = nullptr);
    ~BoardDataDialog() override;

    // Starts reading; a read still running is left to end unseen.
    void read(const QStringList &paths);
    bool reading() const;

    // What the last read found (empty while reading).
    const BoardData::Findings &findings() const { return m_findings; }

    // Says afresh where the data differ from the order; the window calls it after each change.
    void compareWithOrder();

    // The dialog's name of a form field, and of a value as the form shows it.
    static QString fieldName(const std::string &field);
    static QString valueText(const std::string &field, const std::string &value);

signals:
    void applyRequested(const std::vector<BoardField> &fields);

private:
    void showFindings();
    // Row heights for the reasons' width as it is now, and the table as tall as they need.
    void fitRows();
    void showNotes();
    std::vector<BoardField> applicableFields() const;

    std::function<OrderInputs()> m_order;
    QThreadPool *m_readers = nullptr;
    QFutureWatcher<BoardData::Findings> *m_watcher = nullptr;
    QStringList m_names;
    BoardData::Findings m_findings;
    std::vector<std::string> m_mismatches;

    QLabel *m_files = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_counts = nullptr;
    QTableWidget *m_table = nullptr;
    QTextBrowser *m_notes = nullptr;
    QPushButton *m_applyAll = nullptr;
};
