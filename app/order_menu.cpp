#include "app/order_menu.h"

#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#ifdef TESSAROQUINT_BOARD_DATA
#include "app/board_data_dialog.h"
#endif
#include "app/explain_dialog.h"
#include "app/order_link_code.h"
#include "app/price_matrix_dialog.h"
#include "config/Tessaroquint_Konfigurace.h"
#include "data/cp1250.h"
#include "data/platform.h"
#include "data/price_data_file.h"
#include "order_io/order_line.h"
#include "order_io/order_link.h"
#include "pricing/lists.h"
#include "pricing/price_matrix.h"
#include "pricing/wording.h"
#include "site_address.h"
#include "ui/window_setup.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// The quote's font wherever it is laid out on paper; DejaVu covers every Czech letter and is
// embedded in the PDF.
QFont documentFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

QString orderSummary(const OrderInputs &order)
{
    QString summary = QString::fromStdString(SizeWords(order) + ", " + BoardWords(order));
    if (order.Material.index >= 0)
        summary += QStringLiteral(", ") + QString::fromStdString(Cp1250ToUtf8(order.Material.text));
    return summary;
}

// The user's settings, where Qt keeps them for a program (~/.config/tessaroquint/tessaroquint.conf
// on Linux): the folder of the last saved or opened order, for the next session's dialogs.
constexpr const char *LastFolderKey = "lastFolder";

std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(
        QStringLiteral("tessaroquint"), QStringLiteral("tessaroquint"));
}

void rememberFolder(const QString &folder)
{
    userSettings()->setValue(QString::fromLatin1(LastFolderKey), folder);
}

// Why a file cannot be read, in Czech: the system's own words are often in English.
QString readFailure(const QString &path, const std::system_error &error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Soubor neexistuje.");
    if (info.isDir())
        return QStringLiteral("Je to složka, ne soubor.");
    if (!info.isReadable())
        return QStringLiteral("Ke čtení souboru nemáte oprávnění.");
    return QStringLiteral("Soubor nelze přečíst (%1).")
        .arg(QString::fromStdString(platform::DescribeError(error.code())));
}

QMimeData *quoteMimeData(const Quote &quote)
{
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(quote.plain));
    data->setHtml(QString::fromStdString(quote.html));
    return data;
}

std::filesystem::path filePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toStdWString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// The file a save goes to. The dialog adds the suffix to a name typed without one, so that it
// asks before replacing the file of that name as for any other.
QString askSavePath(QWidget *parent, const QString &title, const QString &proposed,
    const QString &filter, const QString &suffix)
{
    const QFileInfo info(proposed);
    QFileDialog dialog(parent, title, info.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Puts `bytes` in place of the file, or leaves the file as it was and says why. QSaveFile holds
// small writes in its buffer, and a flush that fails inside commit() does not keep it from
// putting the short file in place; so the bytes are flushed, and checked, first.
bool saveWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && file.commit())
        return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace

OrderMenuWindow::OrderMenuWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("OrderMenuWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_form = new TTessaroquintform;
    // The form keeps its own caption and icon; as the window's content it shows them here.
    m_caption = m_form->windowTitle();
    setWindowTitle(m_caption);
    setWindowIcon(m_form->windowIcon());
    setCentralWidget(m_form);
#ifdef TESSAROQUINT_BOARD_DATA
    auto *drops = new FileDropTarget(*m_form);
    connect(drops, &FileDropTarget::filesDropped, this, &OrderMenuWindow::loadBoardData);
#endif
    buildMenu();
    // Beside the menus, so that the form below keeps every label and the status panel its own.
    auto *corner = new QWidget(menuBar());
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 6, 0);
    m_doneNote = new QLabel(corner);
    m_doneNote->setObjectName(QStringLiteral("DoneNote"));
    m_doneNote->setStyleSheet(QStringLiteral("QLabel { color: #006000; padding: 0 6px; }"));
    m_doneNote->hide();
    cornerLayout->addWidget(m_doneNote);
    m_priceListWarning =
        new QLabel(QStringLiteral("Ceník není úplný – kalkulace nelze vystavit"), corner);
    m_priceListWarning->setObjectName(QStringLiteral("PriceListWarning"));
    m_priceListWarning->setStyleSheet(
        QStringLiteral("QLabel { color: #b00000; font-weight: bold; padding: 0 6px; }"));
    m_priceListWarning->hide();
    cornerLayout->addWidget(m_priceListWarning);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
    m_doneTimer = new QTimer(this);
    m_doneTimer->setSingleShot(true);
    m_doneTimer->setInterval(4000);
    connect(m_doneTimer, &QTimer::timeout, this, &OrderMenuWindow::layOutCorner);
    connect(m_form, &TTessaroquintform::calculated, this, &OrderMenuWindow::updatePriceListWarning);
    // The form keeps its client area; the window grows by the menu bar alone.
    setFixedSize(m_form->width(), m_form->height() + menuBar()->sizeHint().height());
    CentreOnScreen(*this);
}

OrderMenuWindow::~OrderMenuWindow() = default;

void OrderMenuWindow::attach(TKonfiguraceForm &konfigurace, TAbout &about)
{
    m_konfigurace = &konfigurace;
    m_about = &about;
    m_form->attach(konfigurace, about);
}

const PriceDataSet &OrderMenuWindow::prices() const
{
    // Before attach() there is no data set; the window then prices on an empty one.
    static const PriceDataSet noPrices;
    return m_konfigurace ? m_konfigurace->prices() : noPrices;
}

void OrderMenuWindow::buildMenu()
{
    // Accelerators use letters that no control of the form takes (B C D F J K L M N O P R S are
    // theirs); Ctrl+S, O, P and Q mean nothing to any field of the form.
    QMenu *order = menuBar()->addMenu(QStringLiteral("&Zakázka"));
    order->setObjectName(QStringLiteral("ZakazkaMenu"));
    QAction *fresh =
        order->addAction(QStringLiteral("No&vá zakázka"), this, &OrderMenuWindow::newOrder);
    fresh->setObjectName(QStringLiteral("NewOrderAction"));
    fresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *save =
        order->addAction(QStringLiteral("&Uložit zakázku…"), this, &OrderMenuWindow::saveOrder);
    save->setObjectName(QStringLiteral("SaveOrderAction"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *open =
        order->addAction(QStringLiteral("O&tevřít zakázku…"), this, &OrderMenuWindow::openOrder);
    open->setObjectName(QStringLiteral("OpenOrderAction"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
#ifdef TESSAROQUINT_BOARD_DATA
    QAction *boardData = order->addAction(
        QStringLiteral("N&ačíst data desky…"), this, &OrderMenuWindow::chooseBoardData);
    boardData->setObjectName(QStringLiteral("LoadBoardDataAction"));
#endif
    order->addSeparator();
    QAction *quit = order->addAction(QStringLiteral("Kon&ec"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("KonecAction"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *quote = menuBar()->addMenu(QStringLiteral("K&alkulace"));
    quote->setObjectName(QStringLiteral("KalkulaceMenu"));
    QAction *copy = quote->addAction(
        QStringLiteral("&Zkopírovat kalkulaci"), this, &OrderMenuWindow::copyQuote);
    copy->setObjectName(QStringLiteral("CopyQuoteAction"));
    QAction *print = quote->addAction(
        QStringLiteral("&Tisknout kalkulaci…"), this, &OrderMenuWindow::printQuoteWithDialog);
    print->setObjectName(QStringLiteral("PrintQuoteAction"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *pdf = quote->addAction(
        QStringLiteral("Ulož&it kalkulaci jako PDF…"), this, &OrderMenuWindow::saveQuoteAsPdf);
    pdf->setObjectName(QStringLiteral("PdfQuoteAction"));
    // Off at start, so that the quote prints as it always has unless the steps are asked for.
    m_stepsAppendix = quote->addAction(QStringLiteral("Přiložit kroky &výpočtu k tisku a PDF"));
    m_stepsAppendix->setObjectName(QStringLiteral("StepsAppendixAction"));
    m_stepsAppendix->setCheckable(true);
    QAction *mail = quote->addAction(
        QStringLiteral("Odeslat poptávku &e-mailem…"), this, &OrderMenuWindow::sendInquiry);
    mail->setObjectName(QStringLiteral("MailInquiryAction"));
    quote->addSeparator();
    QAction *matrix = quote->addAction(
        QStringLiteral("Ceny podle počt&u a termínu…"), this, &OrderMenuWindow::showPriceMatrix);
    matrix->setObjectName(QStringLiteral("PriceMatrixAction"));
    QAction *explain = quote->addAction(
        QStringLiteral("Proč t&ato cena?"), this, &OrderMenuWindow::showExplanation);
    explain->setObjectName(QStringLiteral("ExplainAction"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("Nápo&věda"));
    help->setObjectName(QStringLiteral("NapovedaMenu"));
    QAction *contact =
        help->addAction(QStringLiteral("Kon&takt…"), this, &OrderMenuWindow::showContact);
    contact->setObjectName(QStringLiteral("KontaktAction"));
}

QuoteContext OrderMenuWindow::quoteContext() const
{
    QuoteContext context;
    context.firm = BuildFirmContact();
    const QDate today = QDate::currentDate();
    context.date = std::chrono::year{today.year()} / today.month() / today.day();
    context.priceListLines = 0;
    if (m_konfigurace) {
        context.priceList = m_konfigurace->priceListIdentity();
        context.priceListPath = PathText(m_konfigurace->dataFilePath());
        context.priceListLines = m_konfigurace->loadedLines();
    }
    return context;
}

Quote OrderMenuWindow::currentQuote() const
{
    return BuildQuote(m_form->readInputs(), prices(), quoteContext());
}

void OrderMenuWindow::printQuote(QPagedPaintDevice &device) const
{
    const Quote quote = currentQuote();
    if (!quote.refusal.empty())
        return;
    std::string html = quote.html;
    if (m_stepsAppendix && m_stepsAppendix->isChecked()) {
        const std::size_t end = html.rfind("</body>");
        html.insert(end == std::string::npos ? html.size() : end,
            CalculationStepsHtml(ExplainCalculation(m_form->readInputs(), prices())));
    }
    QTextDocument document;
    document.setDefaultFont(documentFont());
    document.setHtml(QString::fromStdString(html));
    // Below the quote, the code that reopens the order on the web page from paper.
    OrderLinkCode code;
    code.appendTo(document, orderLink());
    document.print(&device);
}

std::string OrderMenuWindow::orderLink() const
{
    return OrderLink(SiteAddress, m_form->readInputs(), prices());
}

void OrderMenuWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The form has loaded the list by now; one that failed to load ran no calculation to say so.
    updatePriceListWarning();
}

void OrderMenuWindow::layOutCorner()
{
    // Both together would not fit beside the menus: the note has the place for its few seconds.
    const bool done = m_doneTimer->isActive();
    m_doneNote->setVisible(done);
    m_priceListWarning->setVisible(!done && !m_priceListWarning->toolTip().isEmpty());
    QWidget *corner = menuBar()->cornerWidget(Qt::TopRightCorner);
    corner->adjustSize();
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
}

void OrderMenuWindow::updatePriceListWarning()
{
    // The tool tip gives the whole refusal; empty, the list is whole.
    m_priceListWarning->setToolTip(QString::fromStdString(PriceListRefusal(quoteContext())));
    layOutCorner();
}

void OrderMenuWindow::showDone(const QString &text)
{
    m_doneNote->setText(text);
    m_doneTimer->start();
    layOutCorner();
}

void OrderMenuWindow::updateTitle()
{
    setWindowTitle(m_orderFile.isEmpty()
            ? m_caption
            : QFileInfo(m_orderFile).fileName() + QStringLiteral(" – ") + m_caption);
}

QString OrderMenuWindow::startFolder() const
{
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    // From an earlier session, unless the folder has gone since.
    const QString remembered = userSettings()->value(QString::fromLatin1(LastFolderKey)).toString();
    return !remembered.isEmpty() && QFileInfo(remembered).isDir()
        ? remembered
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void OrderMenuWindow::newOrder()
{
    m_form->applyInputs(NewOrder(prices()));
    m_orderFile.clear();
    updateTitle();
    m_form->focusFirstField();
}

std::optional<Quote> OrderMenuWindow::quoteOrRefusal(QuoteUse use)
{
    Quote quote = currentQuote();
    if (!quote.refusal.empty()) {
        refuse(quote.refusal);
        return std::nullopt;
    }
    if (!quote.priced && use == QuoteUse::Priced) {
        refuse("Kalkulaci nelze vystavit: zakázku v této podobě nelze vyrobit.\n\n" + quote.noPrice
            + "\n\nCenu Vám rádi sdělíme na dotaz (Kalkulace › Odeslat poptávku e-mailem).");
        return std::nullopt;
    }
    return quote;
}

void OrderMenuWindow::refuse(const std::string &reason)
{
    ShowMessage(this, QMessageBox::Warning, QString::fromLatin1(ApplicationTitle),
        QString::fromStdString(reason));
}

void OrderMenuWindow::saveOrder()
{
    const QString suggested = m_orderFile.isEmpty()
        ? startFolder() + QStringLiteral("/zakazka") + QLatin1String(OrderFileSuffix)
        : m_orderFile;
    const QString path = askSavePath(this, QStringLiteral("Uložit zakázku"), suggested,
        QStringLiteral("Zakázka (*.tqz.json *.json)"), QString::fromLatin1(OrderFileSuffix + 1));
    if (path.isEmpty())
        return;
    const std::string line = WriteOrderLine(m_form->readInputs(), prices());
    QString error;
    if (!saveWhole(path, QByteArray::fromStdString(line), error)) {
        ShowMessage(this, QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
            QStringLiteral("Zakázku nelze uložit do souboru %1: %2.")
                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_orderFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    rememberFolder(m_lastFolder);
    updateTitle();
    showDone(QStringLiteral("Zakázka uložena."));
}

void OrderMenuWindow::openOrder()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otevřít zakázku"),
        startFolder(), QStringLiteral("Zakázka (*.tqz.json *.json);;Všechny soubory (*)"));
    if (!path.isEmpty())
        openOrderFile(path);
}

bool OrderMenuWindow::openOrderFile(const QString &path)
{
    std::string bytes;
    try {
        // Opened without waiting for a writer (a FIFO would hold the window for good) and looked
        // at before a byte is read: a folder or a device such as /dev/zero, which never ends, is
        // no saved order.
        platform::InputFile file(filePath(path));
        if (file.type() != platform::FileType::Regular) {
            showOpenError(path,
                file.type() == platform::FileType::Directory
                    ? QStringLiteral("Je to složka, ne soubor.")
                    : QStringLiteral("Není to obyčejný soubor."));
            return false;
        }
        // One byte more than allowed tells a larger file, whatever size it gave.
        bytes = file.read(SavedOrderSizeLimit + 1);
    } catch (const std::system_error &error) {
        showOpenError(path, readFailure(path, error));
        return false;
    }
    if (bytes.size() > SavedOrderSizeLimit) {
        showOpenError(path, QStringLiteral("Soubor je na uloženou zakázku příliš velký."));
        return false;
    }
    const OrderFromLine read = ReadSavedOrder(bytes, prices());
    if (!read.order) {
        const QString detail = QString::fromStdString(read.error);
        showOpenError(path,
            read.field.empty()
                ? QStringLiteral("Soubor není uložená zakázka (JSON objekt).\n(%1)").arg(detail)
                : QStringLiteral("Chybná položka: %1\n(%2)")
                      .arg(QString::fromStdString(read.field), detail));
        return false;
    }
    m_form->applyInputs(*read.order);
    m_orderFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    rememberFolder(m_lastFolder);
    updateTitle();
    return true;
}

void OrderMenuWindow::showOpenError(const QString &path, const QString &problem)
{
    ShowMessage(this, QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
        QStringLiteral("Zakázku ze souboru %1 nelze otevřít.\n%2")
            .arg(QDir::toNativeSeparators(path), problem));
}

#ifdef TESSAROQUINT_BOARD_DATA
void OrderMenuWindow::chooseBoardData()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this,
        QStringLiteral("Načíst data desky"), startFolder(),
        QStringLiteral("Data desky (*.zip *.gbr *.ger *.pho *.art *.gtl *.gbl *.gts *.gbs *.gto "
                       "*.gbo *.gtp *.gbp *.gm1 *.gko *.g? *.g?? *.cmp *.sol *.stc *.sts *.plc "
                       "*.pls *.drl *.xln *.exc *.drd *.txt *.nc);;Všechny soubory (*)"));
    if (!paths.isEmpty())
        loadBoardData(paths);
}

void OrderMenuWindow::loadBoardData(const QStringList &paths)
{
    if (!m_boardData) {
        m_boardData = new BoardDataDialog([this] { return m_form->readInputs(); }, this);
        connect(m_boardData, &BoardDataDialog::applyRequested, this,
            [this](const std::vector<BoardField> &fields) {
                // Through the form's model, by the rule the page follows too; the form then
                // runs its handlers and one calculation over the whole order.
                OrderInputs order = m_form->readInputs();
                BoardData::ApplySuggestions(order, fields, prices());
                m_form->applyInputs(order);
            });
        // The differences from the order follow every change of it, the applied ones included.
        connect(m_form, &TTessaroquintform::calculated, m_boardData, [this] {
            if (m_boardData->isVisible())
                m_boardData->compareWithOrder();
        });
    }
    m_boardData->read(paths);
}
#endif

void OrderMenuWindow::copyQuote()
{
    if (const std::optional<Quote> quote = quoteOrRefusal()) {
        QApplication::clipboard()->setMimeData(quoteMimeData(*quote));
        showDone(QStringLiteral("Kalkulace je ve schránce."));
    }
}

void OrderMenuWindow::printQuoteWithDialog()
{
    if (!quoteOrRefusal())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kalkulace plošného spoje"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Tisk kalkulace"));
    if (dialog.exec() == QDialog::Accepted)
        printQuote(printer);
}

void OrderMenuWindow::saveQuoteAsPdf()
{
    const std::optional<Quote> quote = quoteOrRefusal();
    if (!quote)
        return;
    const QString path = askSavePath(this, QStringLiteral("Uložit kalkulaci jako PDF"),
        startFolder() + QStringLiteral("/kalkulace-") + QString::fromStdString(quote->number)
            + QStringLiteral(".pdf"),
        QStringLiteral("Dokument PDF (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;

    // Laid out in memory, then written beside the target and renamed over it, so a failed save
    // leaves no half file behind.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Kalkulace plošného spoje"));
        writer.setCreator(QString::fromLatin1(ApplicationTitle));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        printQuote(writer);
    }
    QString error;
    if (!saveWhole(path, bytes, error)) {
        ShowMessage(this, QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
            QStringLiteral("Kalkulaci nelze uložit do souboru %1: %2.")
                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    showDone(QStringLiteral("PDF uloženo: %1").arg(QFileInfo(path).fileName()));
}

void OrderMenuWindow::sendInquiry()
{
    const std::optional<Quote> whole = quoteOrRefusal(QuoteUse::Inquiry);
    if (!whole)
        return;
    const Quote &quote = *whole;
    // The firm's inbox needs no letterhead of its own firm.
    QuoteContext context = quoteContext();
    context.letterhead = false;
    const OrderInputs order = m_form->readInputs();
    const std::string body = BuildQuote(order, prices(), context).plain;
    const InquiryMail mail = BuildInquiryMail(
        BuildFirmContact().email, order, quote.noPrice, body, WriteOrderLine(order, prices()));
    if (!mail.wholeQuote)
        QApplication::clipboard()->setMimeData(quoteMimeData(quote));
    const bool opened =
        QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(mail.link)));
    if (!opened) {
        QApplication::clipboard()->setMimeData(quoteMimeData(quote));
        ShowMessage(this, QMessageBox::Warning, QString::fromLatin1(ApplicationTitle),
            QStringLiteral("Poštovní program se nepodařilo otevřít. Kalkulace je ve schránce: "
                           "vložte ji prosím do e-mailu na adresu %1.")
                .arg(QString::fromStdString(BuildFirmContact().email)));
        return;
    }
    if (!mail.wholeQuote) {
        ShowMessage(this, QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
            QStringLiteral("Kalkulace se do odkazu nevešla. Je ve schránce: vložte ji prosím do "
                           "otevřeného e-mailu (Ctrl+V)."));
    }
}

void OrderMenuWindow::showPriceMatrix()
{
    const std::string refusal = PriceListRefusal(quoteContext());
    if (!refusal.empty()) {
        refuse(refusal);
        return;
    }
    const PriceDataSet &prices = this->prices();
    const OrderInputs order = m_form->readInputs();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PriceMatrix matrix = BuildPriceMatrix(order, prices, quoteContext().date);
    FindCheaperCounts(matrix, order, prices);
    QApplication::restoreOverrideCursor();

    PriceMatrixDialog dialog(std::move(matrix), orderSummary(order), this);
    connect(&dialog, &PriceMatrixDialog::cellChosen, this, [this, &dialog](int row, int column) {
        // The order of the window with the cell's term and count, set as the user would set them.
        const PriceMatrix &shown = dialog.matrix();
        OrderInputs chosen = m_form->readInputs();
        chosen.Termin = shown.columns[static_cast<std::size_t>(column)].term;
        chosen.Pocet = shown.rows[static_cast<std::size_t>(row)].count;
        m_form->applyInputs(chosen);
    });
    dialog.exec();
}

// Beside the window, not over it: the steps follow every change of the order as it is typed.
void OrderMenuWindow::showExplanation()
{
    if (!m_explain) {
        m_explain = new ExplainDialog(this);
        connect(m_form, &TTessaroquintform::calculated, m_explain, [this] {
            if (m_explain->isVisible())
                refreshExplanation();
        });
    }
    refreshExplanation();
    m_explain->show();
    m_explain->raise();
    m_explain->activateWindow();
}

void OrderMenuWindow::refreshExplanation()
{
    m_explain->showSteps(ExplainCalculation(m_form->readInputs(), prices()));
}

void OrderMenuWindow::showContact()
{
    if (m_about)
        m_about->exec();
}
