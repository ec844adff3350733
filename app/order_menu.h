#pragma once

// The program's main window: a menu bar over the order form, which keeps its size and every
// control in place. The menu keeps, prints, mails, saves and reopens what the form shows; the
// texts come from the core (the quote, the price matrix, the saved order), this layer only moves
// them to the clipboard, the printer, a file or the mail program.

#include "pricing/quote_text.h"

#include <QMainWindow>

#include <optional>
#include <string>

class QAction;
class QLabel;
class QTimer;
class QPagedPaintDevice;
class TAbout;
class TKonfiguraceForm;
class TTessaroquintform;
class ExplainDialog;
class BoardDataDialog;

class OrderMenuWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit OrderMenuWindow(QWidget *parent = nullptr);
    ~OrderMenuWindow() override;

    TTessaroquintform &form() { return *m_form; }
    const TTessaroquintform &form() const { return *m_form; }

    // As TTessaroquintform::attach; call before show().
    void attach(TKonfiguraceForm &konfigurace, TAbout &about);

    // The firm, today, and the price list the form prices on, as the quote names them.
    QuoteContext quoteContext() const;

    // The quote of the order the form shows, priced afresh, dated today.
    Quote currentQuote() const;

    // Lays the quote out on pages; the printer and the PDF writer both come here. Nothing is laid
    // out for a refused quote. When the steps are asked for (Kalkulace menu), they follow as an
    // appendix from a new page.
    void printQuote(QPagedPaintDevice &device) const;

    // The link that opens the order the form shows on the firm's web page, which the printed
    // quote carries as a QR code.
    std::string orderLink() const;

    // Applies a saved order to the form as a user would, then calculates once. A file that cannot
    // be read or is no valid order for the current price list leaves the form as it was and gets
    // an error box naming the field at fault. Returns whether the order was applied.
    bool openOrderFile(const QString &path);

    // The file name a saved order gets, whose type the desktop knows.
    static constexpr const char *OrderFileSuffix = ".tqz.json";

protected:
    void showEvent(QShowEvent *event) override;

private:
    const PriceDataSet &prices() const;
    // The bar places its corner widget only when that is set or shown, not when a label in it
    // appears or changes: without this, a label shown later gets no width at all.
    void layOutCorner();
    void buildMenu();
    // Shows whether the prices in use come from a whole list, beside the menus.
    void updatePriceListWarning();
    // A short note beside the menus that an action is done; the status bar is the calculation's.
    void showDone(const QString &text);
    // The caption, after the name of the order file open or last saved.
    void updateTitle();
    // The folder the file dialogs start in: where the last order was saved or opened.
    QString startFolder() const;
    void newOrder();
    // What the quote actions ask for the quote of the order as it stands.
    enum class QuoteUse { Priced, Inquiry };
    // A quote that may be given, or nullopt after telling the user why not. An order without a
    // price has no quote to copy, print or save; its inquiry asks the firm for one.
    std::optional<Quote> quoteOrRefusal(QuoteUse use = QuoteUse::Priced);
    void refuse(const std::string &reason);

    void saveOrder();
    void openOrder();
    void showOpenError(const QString &path, const QString &problem);
    // The customer's Gerber and drill files, chosen or dropped onto the form, read beside it.
    void chooseBoardData();
    void loadBoardData(const QStringList &paths);

    void copyQuote();
    void printQuoteWithDialog();
    void saveQuoteAsPdf();
    void sendInquiry();
    void showPriceMatrix();
    void showExplanation();
    void refreshExplanation();
    void showContact();

    TTessaroquintform *m_form = nullptr;
    TKonfiguraceForm *m_konfigurace = nullptr;
    TAbout *m_about = nullptr;
    QLabel *m_priceListWarning = nullptr;
    QLabel *m_doneNote = nullptr;
    QTimer *m_doneTimer = nullptr;
    ExplainDialog *m_explain = nullptr; // made when first asked for, then kept
    BoardDataDialog *m_boardData = nullptr; // likewise
    QAction *m_stepsAppendix = nullptr; // checked: the printed quote ends with the steps
    QString m_caption;
    QString m_orderFile; // the order file open or last saved; empty for a new order
    QString m_lastFolder;
};
