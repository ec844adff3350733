/*
 * Reads dropped or chosen board files on a worker thread and shows what they suggest for the
 * order, one table row per field with a button to apply it. A read clears the old findings, runs
 * ReadBoardFiles in a one-thread pool and comes back through a watcher to the window's thread,
 * where the table, counts and notes are filled. The newest watcher marks a read in progress, and
 * results of an earlier one are dropped. The dialog changes no order itself: it emits the fields
 * to apply, and gets the current order through a callback to list the differences.
 */
#include "app/board_data_dialog.h"

#include "board_data/order_compare.h"
#include "data/platform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextBrowser>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Windows takes the path as wide characters, so a name outside the narrow code page survives;
// elsewhere the path is the bytes of the locally encoded name.
std::filesystem::path filePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toStdWString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// The form's fields the data can fill, in the order the dialog lists them.
struct FieldShown
{
    // The key under which the findings hold the value, and the one sent back when it is applied.
    const char *field;
    const char *name;
    // Appended straight to the value, so it brings its own leading space: "10" with " cm" reads
    // "10 cm".
    const char *unit;
};
// This order also decides the order in which applying everything hands the fields over. A
// suggestion whose key is missing here gets no row and cannot be applied.
constexpr FieldShown FieldsShown[] = {
    {"X", "Rozměr X", " cm"},
    {"Y", "Rozměr Y", " cm"},
    {"Deska", "Deska", ""},
    {"Maska", "Maska", ""},
    {"Potisk", "Potisk", ""},
    {"TypVrtani", "Typ vrtání", ""},
    {"RucneVrtanaOtvoru", "Ručně vrtaných otvorů", ""},
    {"Frezovani", "Frézování", ""},
    {"FR2", "Pojezd frézy 2 mm", " cm"},
    {"Drazkovani", "Drážkování", ""},
    {"DrazkaX", "Rozložení na přířezu X", ""},
    {"DrazkaY", "Rozložení na přířezu Y", ""},
    {"PocetMotivu", "Počet motivů na předloze", ""},
    {"DigitalizacePocet", "Počet pinu na DPS", ""},
    {"TypPredlohy", "Typ předlohy", ""},
};

// A linear search that doubles as the test whether a field is listed: nullptr means it is not. The
// pointer leads into the constant table, so it stays valid.
const FieldShown *shown(const std::string &field)
{
    for (const FieldShown &entry : FieldsShown)
        if (field == entry.field)
            return &entry;
    return nullptr;
}

// A plated board has no price in this list: the form refuses the choice, so the dialog does not
// offer it.
bool applicable(const std::string &field, const std::string &value)
{
    return shown(field) && !(field == "Deska" && value == "Prokovena");
}

const char *layerName(BoardData::LayerKind kind)
{
    using BoardData::LayerKind;
    // There is no default case, so a compiler can warn when a new kind lacks a name. Unknown
    // leaves the switch and shares the closing text.
    switch (kind) {
    case LayerKind::CopperTop:
        return "měď, strana součástek";
    case LayerKind::CopperInner:
        return "měď, vnitřní vrstva";
    case LayerKind::CopperBottom:
        return "měď, strana spojů";
    case LayerKind::MaskTop:
        return "maska, strana součástek";
    case LayerKind::MaskBottom:
        return "maska, strana spojů";
    case LayerKind::SilkTop:
        return "potisk, strana součástek";
    case LayerKind::SilkBottom:
        return "potisk, strana spojů";
    case LayerKind::PasteTop:
        return "pasta, strana součástek";
    case LayerKind::PasteBottom:
        return "pasta, strana spojů";
    case LayerKind::Outline:
        return "obrys desky";
    case LayerKind::DrillPlated:
        return "vrtání, prokovené otvory";
    case LayerKind::DrillUnplated:
        return "vrtání, neprokovené otvory";
    case LayerKind::Drill:
        return "vrtání";
    case LayerKind::Other:
        return "vrstva, kterou zakázka nepotřebuje";
    case LayerKind::Unknown:
        break;
    }
    return "nepřiřazeno";
}

QString listHtml(const QString &heading, const std::vector<std::string> &items)
{
    // An empty list gives no heading either, so the caller can join several lists without checking
    // each.
    if (items.empty())
        return {};
    // File names and notes end up as HTML here; escaping keeps a name such as "a<b>.gbr" visible
    // as written instead of being taken as a tag.
    QString html = QStringLiteral("<p><b>%1</b></p><ul>").arg(heading.toHtmlEscaped());
    for (const std::string &item : items)
        html += QStringLiteral("<li>%1</li>").arg(text(item).toHtmlEscaped());
    return html + QStringLiteral("</ul>");
}

bool localFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    // One local file among the links is enough to take the drag; the drop handler then leaves out
    // the links that are not local.
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

// Why a chosen file cannot be read, in Czech: the system's own words are often in English.
std::string readFailure(const QString &path, const std::system_error &error)
{
    // The reason is found by looking at the path again after the failure; the system's description
    // serves only when the file exists and seems readable.
    const QFileInfo info(path);
    if (!info.exists())
        return "soubor neexistuje";
    if (!info.isReadable())
        return "ke čtení souboru nemáte oprávnění";
    return "soubor nelze přečíst (" + platform::DescribeError(error.code()) + ")";
}

} // namespace

// Runs on the reader thread, so it touches no widget and reports everything through the returned
// findings. Folders are expanded first, then the number of files is checked, then each is read
// into memory, and the whole set is parsed together.
BoardData::Findings ReadBoardFiles(const QStringList &paths)
{
    // (path, name the customer sees): a folder gives the files in it.
    std::vector<std::pair<QString, QString>> chosen;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            chosen.emplace_back(path, info.fileName());
            continue;
        }
        // Only the files directly in the folder are taken, not those in its subfolders; sorting by
        // name keeps their order the same from one read to the next.
        const QFileInfoList inside =
            QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &file : inside)
            chosen.emplace_back(file.filePath(), info.fileName() + u'/' + file.fileName());
    }
    BoardData::Findings findings;
    // Checked before any file is opened. Files found inside a folder count one by one, so a single
    // chosen folder can exceed the limit too.
    if (chosen.size() > BoardData::MaxArchiveEntries) {
        findings.error = "vybráno víc než " + std::to_string(BoardData::MaxArchiveEntries)
            + " souborů; zvolte jen data desky";
        findings.trouble = true;
        return findings;
    }
    std::vector<BoardData::InputFile> files;
    std::vector<std::string> skipped;
    std::size_t total = 0;
    for (const auto &[path, name] : chosen) {
        const std::string shownName = name.toStdString();
        // The try block covers one file, so an unreadable one becomes a note and the others are
        // still read. Exceeding the total size, in contrast, ends the whole read.
        try {
            platform::InputFile file(filePath(path));
            if (file.type() != platform::FileType::Regular) {
                skipped.push_back("soubor " + shownName + " není obyčejný soubor; nečte se");
                continue;
            }
            // One byte over the limit is enough for the reader to refuse the file.
            std::string bytes = file.read(BoardData::MaxFileSize + 1);
            total += bytes.size();
            // The sum is tested after each file, so memory holds at most the allowed total plus
            // the file just read. A total exactly at the limit still passes.
            if (total > BoardData::MaxTotalSize) {
                findings.error = "soubory jsou dohromady větší než "
                    + std::to_string(BoardData::MaxTotalSize / (1024 * 1024)) + " MB";
                findings.trouble = true;
                return findings;
            }
            files.push_back({shownName, std::move(bytes)});
        } catch (const std::system_error &error) {
            skipped.push_back(shownName + ": " + readFailure(path, error));
        }
    }
    // Two cases end here: nothing was there to read, as with an empty folder, which is not marked
    // as trouble; or every file was skipped, which is, with the first reason as the error.
    if (files.empty()) {
        findings.error = skipped.empty() ? "žádný soubor k přečtení" : skipped.front();
        findings.trouble = !skipped.empty();
        return findings;
    }
    findings = BoardData::ReadBoardData(std::move(files));
    // The skipped files go in after parsing because the assignment above replaces the findings as
    // a whole; at the front, they are listed before the parser's own notes.
    findings.notes.insert(findings.notes.begin(), skipped.begin(), skipped.end());
    return findings;
}

// The filter reaches the children that exist at this moment, so create the target after the area's
// other widgets. The area is its parent and deletes it.
FileDropTarget::FileDropTarget(QWidget &area) : QObject(&area)
{
    area.setAcceptDrops(true);
    area.installEventFilter(this);
    // A field takes dropped text itself; a dropped file is the window's.
    for (QWidget *child : area.findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Returning true keeps a file drag from the watched widget. Other events, including drags without
// a local file, go on to normal handling, so dropping text into a field still works.
bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!localFiles(drag->mimeData()))
            break;
        // Copy is set explicitly, so that a source offering a move does not remove its file after
        // the drop.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!localFiles(drop->mimeData()))
            break;
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The list has at least one path, as localFiles() has just found one.
        emit filesDropped(paths);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The order comes as a function, not a snapshot: it is called at each comparison and so gives the
// form's state at that time. It may be empty, and then nothing is compared.
BoardDataDialog::BoardDataDialog(std::function<OrderInputs()> order, QWidget *parent)
    : QDialog(parent), m_order(std::move(order))
{
    setObjectName(QStringLiteral("BoardDataDialog"));
    setWindowTitle(QStringLiteral("Data desky"));

    auto *layout = new QVBoxLayout(this);
    m_files = new QLabel(this);
    m_files->setObjectName(QStringLiteral("BoardDataFiles"));
    m_files->setWordWrap(true);
    // File names are shown here; without a fixed plain format Qt could take one containing tags
    // for rich text.
    m_files->setTextFormat(Qt::PlainText);
    layout->addWidget(m_files);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("BoardDataBusy"));
    m_busy->setRange(0, 0); // no end known: the bar only says that reading goes on
    m_busy->setTextVisible(false);
    m_busy->hide();
    layout->addWidget(m_busy);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("BoardDataError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_error->hide();
    layout->addWidget(m_error);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("BoardDataCounts"));
    m_counts->setWordWrap(true);
    m_counts->setTextFormat(Qt::PlainText);
    layout->addWidget(m_counts);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("BoardDataTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Položka"), QStringLiteral("Hodnota"),
        QStringLiteral("Zdroj"), QStringLiteral("Důvod"), QString()});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setWordWrap(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = m_table->horizontalHeader();
    // This sets the mode of every column, so the exceptions for columns 3 and 4 must follow it.
    // The fixed widths add up to 150 + 110 + 170 + 72 = 502, which leaves the reason at most 238
    // of the dialog's 740.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(0, 150);
    header->resizeSection(1, 110);
    header->resizeSection(2, 170);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Fixed);
    header->resizeSection(4, 72);
    // A reason wraps within its column: the rows follow its width.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 3)
            fitRows();
    });
    layout->addWidget(m_table, 3);

    m_notes = new QTextBrowser(this);
    m_notes->setObjectName(QStringLiteral("BoardDataNotes"));
    m_notes->setOpenLinks(false);
    layout->addWidget(m_notes, 2);

    auto *buttons = new QDialogButtonBox(this);
    m_applyAll = buttons->addButton(QStringLiteral("Použít &vše"), QDialogButtonBox::ApplyRole);
    m_applyAll->setObjectName(QStringLiteral("PouzitVse"));
    m_applyAll->setEnabled(false);
    // The fields are collected at the click, so they come from the findings shown then.
    connect(m_applyAll, &QPushButton::clicked, this,
        [this] { emit applyRequested(applicableFields()); });
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("&Zavřít"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Reads one at a time, so that a second drop does not hold twice the memory, and apart from
    // the shared pool, which Qt's own drawing waits on.
    m_readers = new QThreadPool(this);
    m_readers->setObjectName(QStringLiteral("BoardDataReaders"));
    m_readers->setMaxThreadCount(1);

    // More files dropped here are read in place of these.
    auto *drops = new FileDropTarget(*this);
    connect(drops, &FileDropTarget::filesDropped, this, &BoardDataDialog::read);

    // Beside the order window on a screen of 1366 × 768, tall enough for every field at once.
    resize(740, 680);
}

// Waiting covers queued reads as well as the running one, so destruction can take as long as they
// do.
BoardDataDialog::~BoardDataDialog()
{
    // A read still running ends before the pool goes; its result is for nobody.
    m_readers->waitForDone();
}

QString BoardDataDialog::fieldName(const std::string &field)
{
    const FieldShown *entry = shown(field);
    return entry ? QString::fromUtf8(entry->name) : text(field);
}

// Known choices are matched by the value alone, whatever the field: "true" gives "ano". Other
// values stay as they are with the field's unit, if it has one.
QString BoardDataDialog::valueText(const std::string &field, const std::string &value)
{
    static const std::pair<const char *, const char *> choices[] = {
        {"Jednostranna", "Jednostranná"},
        {"Oboustranna", "Oboustranná"},
        {"Prokovena", "Prokovená (cena na dotaz)"},
        {"BezMasky", "Bez nepájivé masky"},
        {"Smaskou", "S nepájivou maskou"},
        {"BezPotisku", "Bez potisku"},
        {"JednostranyPotisk", "Jednostranný potisk"},
        {"OboustrannyPotisk", "Oboustranný potisk"},
        {"Nevrtana", "Nevrtaná"},
        {"RucneVrtana", "Ručně vrtaná"},
        {"StrojneVrtana", "Strojně vrtaná"},
        {"Jiny", "Jiný elektronický formát"},
        {"true", "ano"},
        {"false", "ne"},
    };
    for (const auto &[name, words] : choices)
        if (value == name)
            return QString::fromUtf8(words);
    const FieldShown *entry = shown(field);
    return text(value) + QString::fromUtf8(entry ? entry->unit : "");
}

// Returns at once; the result arrives later through the watcher. Calling it again during a read is
// allowed: the earlier read runs to its end, the new one waits for the single thread, and only the
// new result is shown.
void BoardDataDialog::read(const QStringList &paths)
{
    m_names.clear();
    for (const QString &path : paths)
        m_names << QFileInfo(path).fileName();
    // The old findings go now, so that nothing from the previous files can be applied or compared
    // while the new ones are read.
    m_findings = {};
    m_mismatches.clear();
    m_files->setText(QStringLiteral("Čtu data desky: %1").arg(m_names.join(QStringLiteral(", "))));
    m_busy->show();
    m_error->hide();
    m_counts->clear();
    m_table->setRowCount(0);
    m_notes->clear();
    m_applyAll->setEnabled(false);

    auto *watcher = new QFutureWatcher<BoardData::Findings>(this);
    m_watcher = watcher;
    // With reads A and then B, m_watcher points to B; when A finishes, its watcher differs and its
    // result is dropped. Each watcher is released before that test, so outdated ones do not pile
    // up.
    connect(watcher, &QFutureWatcher<BoardData::Findings>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher != m_watcher)
            return;
        // Must be cleared before showFindings(), whose comparison returns early while reading() is
        // true; otherwise the notes would stay empty.
        m_watcher = nullptr;
        m_findings = watcher->result();
        showFindings();
    });
    // Set after the connection, so that a quick finish is not missed. The paths are captured by
    // value because the caller's list may be gone when the thread gets to them.
    watcher->setFuture(QtConcurrent::run(m_readers, [paths] { return ReadBoardFiles(paths); }));

    // Placed only when it was hidden, so a dialog the user has moved stays where it is.
    if (!isVisible()) {
        // Beside the order window, where both stay in sight; over it only when the screen is
        // too narrow.
        if (const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect screen = window->screen()->availableGeometry();
            const QRect beside = window->frameGeometry();
            const int frame = 2 * (frameGeometry().width() - width());
            // QRect::right() is the last column inside, hence the + 1. Without frames on a 1366
            // wide screen, an order window at 0 and 600 wide gives x = 600, and 600 + 740 fits. At
            // 300 it gives 900, too far right; the left side gives 300 - 740 = -440, which is
            // raised to the screen's edge, over the order window.
            int x = beside.right() + 1;
            if (x + width() + frame > screen.right() + 1)
                x = beside.left() - width() - frame;
            x = std::max(x, screen.left());
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires. On a screen from 0 to 599 a height of 680 would give -81, so
            // the bound becomes 0 and the title bar stays in reach.
            const int y = std::clamp(
                beside.top(), screen.top(), std::max(screen.top(), screen.bottom() - height()));
            move(x, y);
        }
        show();
    }
    raise();
    activateWindow();
}

bool BoardDataDialog::reading() const
{
    return m_watcher != nullptr;
}

// Called for the newest read once it has ended. An error does not cut it short: the table, counts
// and notes are still filled with whatever the findings hold.
void BoardDataDialog::showFindings()
{
    m_busy->hide();
    m_files->setText(QStringLiteral("Načteno: %1").arg(m_names.join(QStringLiteral(", "))));
    if (!m_findings.error.empty()) {
        m_error->setText(QStringLiteral("Data desky nelze načíst: %1").arg(text(m_findings.error)));
        m_error->show();
    } else if (!m_findings.usable()) {
        m_error->setText(QStringLiteral("V datech není nic, co by šlo do zakázky převzít."));
        m_error->show();
    }

    QStringList counts;
    // These keys are not among the form's fields, so they get no table row and are only reported,
    // as in "otvory 120".
    for (const auto &[field, words] :
        {std::pair{"MedeneVrstvy", "vrstvy mědi"}, std::pair{"Prokovy", "prokovy"},
            std::pair{"Otvory", "otvory"}, std::pair{"Obrysy", "obrysy desek"}}) {
        const auto found = m_findings.suggested.find(field);
        if (found != m_findings.suggested.end())
            counts << QStringLiteral("%1 %2").arg(
                QString::fromUtf8(words), text(found->second.value));
    }
    m_counts->setText(counts.isEmpty()
            ? QString()
            : QStringLiteral("Zjištěno: ") + counts.join(QStringLiteral(", ")));

    m_table->setRowCount(0);
    for (const FieldShown &entry : FieldsShown) {
        const auto found = m_findings.suggested.find(entry.field);
        if (found == m_findings.suggested.end())
            continue;
        const BoardData::Suggestion &suggestion = found->second;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        const auto cell = [&](int column, const QString &words) {
            auto *item = new QTableWidgetItem(words);
            item->setToolTip(words);
            m_table->setItem(row, column, item);
        };
        cell(0, fieldName(entry.field));
        cell(1, valueText(entry.field, suggestion.value));
        cell(2, suggestion.source.empty() ? QStringLiteral("–") : text(suggestion.source));
        cell(3, text(suggestion.reason));
        auto *apply = new QPushButton(QStringLiteral("Použít"), m_table);
        apply->setObjectName(QStringLiteral("Pouzit_") + QString::fromLatin1(entry.field));
        // Copies for the button's handler, which outlives this loop and must not refer to findings
        // that the next read replaces.
        const std::string field = entry.field, value = suggestion.value;
        // Each field here comes from the table of shown fields, so a refusal can only mean the
        // plated board, which is what the tooltip explains.
        if (applicable(field, value)) {
            connect(apply, &QPushButton::clicked, this, [this, field, value] {
                emit applyRequested({{field, value}});
            });
        } else {
            apply->setEnabled(false);
            apply->setToolTip(QStringLiteral(
                "Prokovené desky tento ceník neobsahuje; cenu Vám rádi sdělíme na dotaz."));
        }
        m_table->setCellWidget(row, 4, apply);
    }
    fitRows();
    m_applyAll->setEnabled(!applicableFields().empty());
    compareWithOrder();
}

void BoardDataDialog::fitRows()
{
    m_table->resizeRowsToContents();
    // The rows in sight at once where they fit; the notes take what is left.
    int rows = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int row = 0; row < m_table->rowCount(); ++row)
        rows += m_table->rowHeight(row);
    // With a header and frame of 27 and ten rows of 30 the minimum is 327; from 480 on it stops
    // growing and the table scrolls, leaving room for the notes.
    m_table->setMinimumHeight(std::min(rows, 480));
}

// Can be called again whenever the order changes, since it fetches the order anew. During a read
// it does nothing: the findings are empty then, and the finished read calls it itself.
void BoardDataDialog::compareWithOrder()
{
    if (reading())
        return;
    m_mismatches =
        m_order ? BoardData::CompareWithOrder(m_findings, m_order()) : std::vector<std::string>();
    showNotes();
}

// Rebuilds the whole text from the stored mismatches and findings, so repeated calls do not add
// up.
void BoardDataDialog::showNotes()
{
    std::vector<std::string> layers;
    for (const BoardData::LayerFinding &layer : m_findings.layers)
        layers.push_back(layer.file + ": " + layerName(layer.kind) + " ("
            + BoardData::RuleText(layer.rule) + ")");
    m_notes->setHtml(listHtml(QStringLiteral("Rozdíly proti zakázce ve formuláři"), m_mismatches)
        + listHtml(QStringLiteral("Upozornění"), m_findings.notes)
        + listHtml(QStringLiteral("Vrstvy"), layers));
}

// Uses the same test as the buttons in the rows, so a plated board is left out while the other
// suggested fields are still handed over.
std::vector<BoardField> BoardDataDialog::applicableFields() const
{
    std::vector<BoardField> fields;
    for (const FieldShown &entry : FieldsShown) {
        const auto found = m_findings.suggested.find(entry.field);
        if (found != m_findings.suggested.end() && applicable(entry.field, found->second.value))
            fields.emplace_back(entry.field, found->second.value);
    }
    return fields;
}
