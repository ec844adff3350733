// The quote of the order in the window as the Kalkulace menu gives it: on the clipboard, in the
// mail link of an inquiry and in the PDF with the code of the order's link; refused, with the
// reason, where no quote may be given.

#include "tests/gui/app/window_harness.h"

#include "app/order_link_code.h"
#include "app/order_menu.h"
#include "data/price_data_file.h"
#include "data/price_list_identity.h"
#include "order_io/order_line.h"
#include "order_io/order_link.h"
#include "pricing/firm_contact.h"
#include "pricing/quote_text.h"
#include "pricing/wording.h"
#include "tests/support/board_orders.h"
#include "tests/support/qt/screenshot_path.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A label's figure in the quote's Czech form.
QString czech(const QString &figure)
{
    // The labels write a decimal point and no grouping, the quote a comma and a no-break space:
    // "5762.00" becomes "5 762,00".
    return QString::fromStdString(CzechNumber(figure.toStdString()));
}

// The list's hash as a quote gives it: that of the file without its purchase prices.
std::string publicHash(const std::filesystem::path &path)
{
    PriceDataSet prices;
    // The file is read afresh on each call, so the hash is that of whatever list stands at the
    // path at that moment.
    LoadPriceData(prices, path);
    return PriceListHash(prices);
}

QString todayInCzech()
{
    // Day and month carry no leading zero: the fifth of March 2024 gives "5. 3. 2024".
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1. %2. %3").arg(today.day()).arg(today.month()).arg(today.year());
}

// Returns what the tool printed or, on failure, a text starting with "<program failed". A caller
// looking for a phrase then fails with the tool's own error in the message, and the search for the
// QR code tells by this start that a page gave none.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot be started, runs longer than 30 seconds, crashes or returns a code other
    // than 0 counts as failed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Receives the links QDesktopServices would hand to the mail program.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    // Links are kept in the order they came, so a test can tell one mail from none or several.
    QList<QUrl> links;

public slots:
    // QDesktopServices calls the handler by its name, given as "open" when it is set, so this has
    // to stay a slot with that name and a QUrl argument.
    void open(const QUrl &url) { links << url; }
};

} // namespace

// Each test starts a program of its own, but the clipboard and the mailto handler belong to the
// whole process. Text left on the clipboard by an earlier step could pass for a result, and a
// handler left set would point to a catcher that has gone out of scope.
class QuoteActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void copyPutsTheWindowsQuoteOnTheClipboard();
    void quoteNamesTheListAsLoadedWhateverTheFileBecomes();
    void orderWithoutPriceGetsNoQuoteButAnInquiry();
    void inquiryMailCarriesTheQuote();
    void longQuoteGoesToTheClipboardWithANote();
    void cutPriceListRefusesEveryQuote();
    void pdfHoldsTheCzechTextWithFontsEmbedded();
    void linkTooLongForACodeIsSaidOnThePage();
};

void QuoteActionsTest::copyPutsTheWindowsQuoteOnTheClipboard()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Emptied first, so that the text read below can only have come from the menu item.
    QApplication::clipboard()->clear();
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);

    const QString text = clipboardText();
    // A piece ending in a line break also fixes where its line ends: "12" pieces would not match
    // 120. The pieces without one are followed by text left open here, such as a date. Figures are
    // taken from the labels, so the quote has to agree with the window.
    for (const QString &line : {
             QStringLiteral("Rozměr: 10 × 8 cm\n"),
             QStringLiteral("Počet kusů: 12\n"),
             QStringLiteral("Deska: oboustranná\n"),
             QStringLiteral("Materiál: ") + program.control<QComboBox>("Material")->currentText()
                 + '\n',
             QStringLiteral("Termín výroby: ") + program.control<QComboBox>("Termin")->currentText()
                 + QStringLiteral(" – expedice nejpozději "),
             QStringLiteral("Plošný spoj: 12 ks × %1 Kč = ").arg(czech(program.text("Cena"))),
             QStringLiteral("Filmová předloha: %1 Kč\n").arg(czech(program.text("CenaFilm"))),
             QStringLiteral("Celkem s DPH: %1 Kč\n").arg(czech(program.text("CenaCelkem"))),
             QStringLiteral("Platnost nabídky do: "),
             QStringLiteral("Doporučený počet předloh (orientační): %1\n")
                 .arg(program.text("PocetPredloh")),
             QStringLiteral("Datum: ") + todayInCzech() + '\n',
             QStringLiteral("Ceník: Tessaroquint.DAT ze dne "),
             QStringLiteral(", otisk ") + QString::fromStdString(publicHash(DefaultDataFile()))
                 + '\n',
             QString::fromStdString(BuildFirmContact().name),
             QStringLiteral("Ceny jsou orientační"),
         })
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
    // The pieces above compare the quote with the labels; this fixed total ties both to a known
    // figure.
    QCOMPARE(program.text("CenaCelkem"), QStringLiteral("5762.00"));

    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The copy carries the quote a second time as HTML, where the figures stand in table cells
    // aligned to the right.
    QVERIFY(data->hasHtml());
    QVERIFY(data->html().contains(
        QStringLiteral("<td align=\"right\">12 ks × %1 Kč</td>").arg(czech(program.text("Cena")))));
    // The labels keep their own form.
    QCOMPARE(program.text("Cena").contains(QLatin1Char('.')), true);
}

// The prices come from the list loaded at start, so the quote names that list, whatever stands at
// the path since: another list, a folder, a FIFO nobody writes to. Nothing is read again for it.
void QuoteActionsTest::quoteNamesTheListAsLoadedWhateverTheFileBecomes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::filesystem::path path =
        folder.filePath(QStringLiteral("Tessaroquint.DAT")).toStdString();
    // The test overwrites and removes the list, so it works on a copy in a temporary folder.
    std::filesystem::copy_file(DefaultDataFile(), path);
    ProgramUnderTest program(path);
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Hash and total are taken while the file is still the one the program loaded. Every quote
    // below must repeat them.
    const QString loaded = QStringLiteral(", otisk ") + QString::fromStdString(publicHash(path));
    const QString total =
        QStringLiteral("Celkem s DPH: %1 Kč").arg(czech(program.text("CenaCelkem")));

    PriceDataSet other;
    LoadPriceData(other, path);
    // One changed price is enough to give the list another hash. The check after saving proves
    // that it did; otherwise an unchanged hash in the quote would show nothing.
    other.CenikOboustranne.setCell(BoardColumn::DrilledTinnedMasked, 1, "999");
    SavePriceData(other, path);
    QVERIFY(publicHash(path) != publicHash(DefaultDataFile()));

    // The path holds a plain file when this runs, so remove is enough, and create_directory needs
    // the name to be free.
    const auto makeFolder = [&] {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
#ifndef Q_OS_UNIX
    const std::function<void()> replacements[] = {[] {}, makeFolder};
#else
    // By now the path is the folder made before, hence remove_all. Opening a FIFO for reading
    // waits for a writer, so a program that read the list again would hang here instead of passing
    // by luck.
    const auto makeFifo = [&] {
        std::filesystem::remove_all(path);
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    };
    // The first replacement does nothing, because the changed list saved above is already the
    // first case. The order matters: each function clears away what the one before it left.
    const std::function<void()> replacements[] = {[] {}, makeFolder, makeFifo};
#endif
    for (const auto &replace : replacements) {
        replace();
        QApplication::clipboard()->clear();
        pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
        const QString text = clipboardText();
        QVERIFY2(text.contains(loaded), qPrintable(text));
        QVERIFY2(text.contains(total), qPrintable(text));
    }
}

// An order the price list cannot price gets no quote, but a box that says why; its inquiry asks the
// firm for an answer. Scoring at an express term finishes the run with the board at nothing per
// dm2, so the labels show figures: they are still no price.
void QuoteActionsTest::orderWithoutPriceGetsNoQuoteButAnInquiry()
{
    // Each case is a name for the failure message and a change made to an order that had a price.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char *name;
        void (*change)(ProgramUnderTest &);
    } cases[] = {
        {"lacquer on a machine-drilled board",
            [](ProgramUnderTest &program) { click(program.control<QRadioButton>("Lakovani")); }},
        {"scoring at an express term",
            [](ProgramUnderTest &program) {
                retype(program.control<QLineEdit>("Pocet"), QStringLiteral("50"));
                retype(program.control<QLineEdit>("DrazkaX"), QStringLiteral("5"));
                retype(program.control<QLineEdit>("DrazkaY"), QStringLiteral("2"));
                click(program.control<QCheckBox>("Drazkovani"));
                auto *termin = program.control<QComboBox>("Termin");
                termin->setFocus();
                // The Up key moves the choice one entry up the list of terms, as a user would, so
                // the window prices the order again through its own signals.
                QTest::keyClick(termin, Qt::Key_Up);
            }},
    };
    for (const auto &c : cases) {
        ProgramUnderTest program(DefaultDataFile());
        QVERIFY(program.start());
        typeDesignFileOrder(program, QStringLiteral("12"));
        c.change(program);
        // The status text is the reason that the boxes and the mail must repeat. It has to be
        // non-empty, since every text contains the empty one and the checks below would then pass
        // without meaning.
        const QString reason = program.statusText();
        QVERIFY2(!reason.isEmpty(), c.name);

        // Copy, print and PDF.
        for (const Qt::Key item : {Qt::Key_Z, Qt::Key_T, Qt::Key_I}) {
            // Back from the box before, as a user clicking into the window is.
            program.mainWindow.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
            QApplication::clipboard()->clear();
            // Set up before the menu pick, so that it is already watching when the box opens.
            ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
            pickFromMenu(program, Qt::Key_A, item);
            QTRY_VERIFY2(closer.box().seen, c.name);
            QVERIFY2(closer.box().text.contains(reason), qPrintable(closer.box().text));
            QVERIFY2(closer.box().text.contains(QStringLiteral("nelze")), c.name);
            // Checked after print and PDF as well as after copy: a refused item leaves nothing on
            // the clipboard.
            QVERIFY2(clipboardText().isEmpty(), qPrintable(clipboardText()));
        }

        program.mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
        LinkCatcher catcher;
        // From here the mail link goes to the catcher and no mail program is opened. The handler
        // is taken off again before the catcher goes out of scope at the end of the turn.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        {
            // A box is answered if one comes but is not required; the short wait gives a late one
            // time to appear.
            ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
            pickFromMenu(program, Qt::Key_A, Qt::Key_E);
            QTest::qWait(100);
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.links.size(), 1);
        // Decoding turns the percent codes back into text. The carriage returns are dropped so
        // that the phrases can be compared with plain line breaks.
        QString body = QUrlQuery(catcher.links.front())
                           .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                           .remove(QLatin1Char('\r'));
        QVERIFY2(body.contains(QStringLiteral("prosím o Vaši odpověď")), qPrintable(body));
        QVERIFY2(body.contains(reason), qPrintable(body));
        QVERIFY2(!body.contains(QStringLiteral("Celkem s DPH")), qPrintable(body));
        const QString labelTotal = program.text("CenaCelkem");
        // Scoring leaves a figure in the label, and that figure must not reach the mail as if it
        // were a price. An empty label is let through first, because every body contains an empty
        // text.
        QVERIFY2(labelTotal.isEmpty() || !body.contains(czech(labelTotal)), qPrintable(body));
    }
}

void QuoteActionsTest::inquiryMailCarriesTheQuote()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    // The copied quote is kept as the pattern for the mail, and the clipboard is emptied again:
    // what stands on it later was put there by the inquiry.
    const QString quote = clipboardText();
    QApplication::clipboard()->clear();
    bool boxSeen = false;
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, Qt::Key_E);
        QTest::qWait(100);
        // Taken out of the block because the closer ends with it. Both outcomes are valid, and the
        // end of the test checks the one that happened.
        boxSeen = closer.box().seen;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    QCOMPARE(catcher.links.size(), 1);
    const QUrl link = catcher.links.front();
    // The limit is on the encoded link, which is much longer than its text: a letter such as "ř"
    // is two bytes in UTF-8 and takes six characters, %C5%99.
    QVERIFY(link.toEncoded().size() < 2000);
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QString::fromStdString(BuildFirmContact().email));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Poptávka DPS 10 × 8 cm, 12 ks, ")
            + program.control<QComboBox>("Termin")->currentText());
    QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // Line breaks in a mailto body are CR and LF, so this is checked before the carriage returns
    // are removed.
    QVERIFY(body.contains(QStringLiteral("\r\n")));
    body.remove(QLatin1Char('\r'));
    QVERIFY2(body.startsWith(QStringLiteral("Dobrý den,\n")), qPrintable(body));
    // Three lines left blank for the customer to fill in, each ending in a space after its colon.
    QVERIFY2(body.contains(QStringLiteral("\nJméno: \nFirma: \nTelefon: \n")), qPrintable(body));

    // The last line is the order as "Uložit zakázku" writes it, which the staff can open.
    const QStringList lines = body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Empty parts were skipped in the split, so a line break at the end of the body does not hide
    // the order line. It is read with the same prices the window uses.
    const OrderFromLine read =
        ReadOrderLine(lines.back().toStdString(), program.konfigurace.prices());
    QVERIFY2(read.order.has_value(), qPrintable(lines.back()));
    // Both orders are written out as lines and the lines compared, which covers everything the
    // format holds without naming the fields one by one.
    QCOMPARE(WriteOrderLine(*read.order, program.konfigurace.prices()),
        WriteOrderLine(program.window.readInputs(), program.konfigurace.prices()));

    if (boxSeen) {
        // The quote did not fit beside the order: it is on the clipboard for pasting.
        QVERIFY2(body.contains(QStringLiteral("schránky")), qPrintable(body));
        QCOMPARE(clipboardText(), quote);
    } else {
        // The quote is in the body, without the firm's own letterhead.
        const QString withoutLetterhead = quote.mid(quote.indexOf(QStringLiteral("Orientační")));
        QVERIFY2(body.contains(withoutLetterhead), qPrintable(body));
        // The street stands for the letterhead: the mail goes to the firm itself, which needs no
        // copy of its own address.
        QVERIFY(!body.contains(QString::fromStdString(BuildFirmContact().street)));
        QVERIFY(clipboardText().isEmpty());
    }
}

void QuoteActionsTest::longQuoteGoesToTheClipboardWithANote()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    // Every option adds a line to the quote, which makes it too long to go into the link beside
    // the order.
    typeOrder(program, EveryOptionOrder(program.konfigurace.prices()));
    // With an empty status the order has a price, so the box awaited below is the note about the
    // clipboard and not a refusal.
    QVERIFY(program.statusText().isEmpty());
    pickFromMenu(program, Qt::Key_A, Qt::Key_Z);
    const QString quote = clipboardText();
    QApplication::clipboard()->clear();

    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    {
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, Qt::Key_E);
        // Here the box must come, unlike in the inquiry above, where the quote may still fit.
        QTRY_VERIFY(closer.box().seen);
        QVERIFY2(
            closer.box().text.contains(QStringLiteral("schránce")), qPrintable(closer.box().text));
        QCOMPARE(closer.count(), 1);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    QCOMPARE(catcher.links.size(), 1);
    // Leaving the quote out is what keeps the link under the same limit.
    QVERIFY(catcher.links.front().toEncoded().size() < 2000);
    const QString body =
        QUrlQuery(catcher.links.front()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QVERIFY2(body.contains(QStringLiteral("schránky")), qPrintable(body));
    // "Rozměr" is a line of the quote's inputs, so its absence shows that the quote was not put
    // into the body even in part.
    QVERIFY(!body.contains(QStringLiteral("Rozměr")));
    QCOMPARE(clipboardText(), quote);
    // Makes sure that the long quote really carried the options, milling among them, with its
    // travel written with a decimal comma.
    QVERIFY(quote.contains(QStringLiteral("Frézování: pojezd frézy 1 mm: 12,5 cm")));
}

void QuoteActionsTest::cutPriceListRefusesEveryQuote()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / DataFileName;
    {
        // The block closes both files before the program starts, so the cut list is fully written
        // when it is read. The first 3000 bytes are kept and the rest is lost.
        QFile whole(QString::fromStdString(DefaultDataFile()));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(QString::fromStdString(file.string()));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(3000));
    }
    ProgramUnderTest program(file);
    {
        // The notice comes up during the start, so its closer has to exist before start is called.
        ModalCloser notice(ModalCloser::clickButton(QStringLiteral("OK")));
        QVERIFY(program.start());
        QTRY_VERIFY(notice.box().seen);
    }
    program.mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
    typeDesignFileOrder(program, QStringLiteral("12"));
    // Total and status are remembered as one text before any item is tried; the last check
    // compares them again.
    const QString labels = program.text("CenaCelkem") + program.statusText();
    // The warning stays in the window after the notice is closed, and its tooltip gives the full
    // path of the file.
    auto *warning = program.mainWindow.findChild<QLabel *>(QStringLiteral("PriceListWarning"));
    QVERIFY(warning && warning->isVisible());
    QVERIFY2(warning->toolTip().contains(QString::fromStdString(file.string())),
        qPrintable(warning->toolTip()));

    // One catcher serves all five items, so a link sent by any of them would show at the end.
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QApplication::clipboard()->clear();
    // Copy, print, PDF, mail and the price table: each says why, and does nothing else.
    for (const Qt::Key item : {Qt::Key_Z, Qt::Key_T, Qt::Key_I, Qt::Key_E, Qt::Key_U}) {
        program.mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow));
        ModalCloser closer(ModalCloser::clickButton(QStringLiteral("OK")));
        pickFromMenu(program, Qt::Key_A, item);
        QTRY_VERIFY(closer.box().seen);
        // Exactly one message box: the refusal comes before any file dialog, print dialog or price
        // table could open.
        QCOMPARE(closer.count(), 1);
        QCOMPARE(closer.box().className, QStringLiteral("QMessageBox"));
        QVERIFY2(closer.box().text.contains(
                     QString::fromStdString(file.string()) + QStringLiteral(" není úplný")),
            qPrintable(closer.box().text));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QVERIFY(catcher.links.isEmpty());
    QVERIFY(clipboardText().isEmpty());
    // The form's labels and status are the calculation's, untouched.
    QCOMPARE(program.text("CenaCelkem") + program.statusText(), labels);
}

// Saves the PDF through the file dialog, then reads it back with outside tools: pdftotext for the
// words, pdffonts for the fonts, pdftoppm for pictures of the pages and zbarimg for the code.
void QuoteActionsTest::pdfHoldsTheCzechTextWithFontsEmbedded()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kalkulace"));
    QString suggested;
    {
        ModalCloser closer([&](QWidget *box) {
            auto *dialog = qobject_cast<QFileDialog *>(box);
            if (!dialog) {
                box->close();
                return;
            }
            // Read before selectFile replaces the suggestion. value(0) gives an empty text for an
            // empty list, so the comparison fails instead of the program stopping.
            suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(path);
            // QFileDialog makes accept protected, while it is public in QDialog. The call is
            // virtual, so the file dialog's own accept still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        pickFromMenu(program, Qt::Key_A, Qt::Key_I);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.count(), 1);
        QCOMPARE(closer.box().className, QStringLiteral("QFileDialog"));
    }
    // The suggested name carries the quote's number; the suffix is added when the name has none.
    QCOMPARE(suggested,
        QStringLiteral("kalkulace-%1.pdf")
            .arg(QString::fromStdString(program.mainWindow.currentQuote().number)));
    const QString pdf = path + QStringLiteral(".pdf");
    QVERIFY(QFile::exists(pdf));
    // The note in the window gives the file's name with the added suffix, without its folder.
    QCOMPARE(program.mainWindow.findChild<QLabel *>(QStringLiteral("DoneNote"))->text(),
        QStringLiteral("PDF uloženo: kalkulace.pdf"));

    // A missing tool fails the test rather than skipping it, so the checks on the PDF cannot go
    // undone unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is missing; scripts/install-deps installs it");
    // simplified turns line breaks and no-break spaces into single plain spaces, which is why the
    // total below is written "5 762,00" with an ordinary space.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    // The inputs are a table of two columns, which the text extraction may give column by column.
    for (const QString &phrase :
        {QStringLiteral("Orientační kalkulace plošného spoje"), QStringLiteral("Rozměr:"),
            QStringLiteral("10 × 8 cm"), QStringLiteral("Deska:"), QStringLiteral("oboustranná"),
            QStringLiteral("Povrchová úprava:"), QStringLiteral("cínování (HAL)"),
            QStringLiteral("návrhový systém EAGLE"), QStringLiteral("Plošný spoj 12 ks ×"),
            QStringLiteral("Celkem s DPH 5 762,00 Kč"), QStringLiteral("Ceny jsou orientační"),
            QString::fromStdString(BuildFirmContact().business)})
        QVERIFY2(text.contains(phrase), qPrintable(phrase + QStringLiteral(" not in: ") + text));

    // Every font is embedded: the last but one column of pdffonts says so.
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
    // pdffonts prints two lines of heading, so more than two lines means at least one font. The
    // loop starts after the heading.
    QVERIFY2(fonts.size() > 2, qPrintable(fonts.join('\n')));
    for (const QString &font : fonts.mid(2)) {
        const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
        // A row ends in emb, sub, uni and an object ID of two numbers, so "yes yes yes 12 0" has
        // emb fifth from the end. Counting from the end is needed because a type such as "CID
        // TrueType" contains a space.
        QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QStringLiteral("yes"),
            qPrintable(font));
    }
    // With -singlefile pdftoppm adds .png but no page number, so the name is passed without a
    // suffix and looked for with one.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
            QStringLiteral("-singlefile"), pdf,
            ScreenshotPath(QStringLiteral("tessaroquint-quote-pdf"))});
    QVERIFY(QFile::exists(ScreenshotPath(QStringLiteral("tessaroquint-quote-pdf.png"))));

    // Below the quote, a QR code of the link that opens this very order on the web page.
    QVERIFY2(
        text.contains(QStringLiteral("Zakázku otevřete v kalkulačce na webu")), qPrintable(text));
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QFAIL("zbarimg (zbar-tools) is missing; scripts/install-deps installs it");
    const QString pages = dir.filePath(QStringLiteral("strana"));
    // A finer picture than the one above, so that the small squares of the code can be told apart.
    // All pages are drawn, and pdftoppm puts a page number after "strana", hence the pattern
    // below.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf, pages});
    // zbarimg fails on a page without a code: the link is what the one page with it gives.
    QStringList found;
    const QStringList pictures = QDir(dir.path()).entryList({QStringLiteral("strana*.png")});
    QVERIFY(!pictures.isEmpty());
    for (const QString &name : pictures) {
        // With --raw zbarimg prints the content alone, without the kind of code in front, so the
        // output can be compared with the link as it is.
        const QString read = run(QStringLiteral("zbarimg"),
            {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(name)});
        if (!read.startsWith(QStringLiteral("<zbarimg failed")))
            found << read.trimmed();
    }
    // A page where zbarimg failed is passed over, so this count also catches a code that could not
    // be read, besides one printed twice.
    QCOMPARE(found.size(), 1);
    const QString link = found.constFirst();
    QCOMPARE(link, QString::fromStdString(program.mainWindow.orderLink()));
    QVERIFY2(link.startsWith(QStringLiteral("http")), qPrintable(link));
    // The order stands after the '#'. The sign must not be the first character, as the page's
    // address comes before it, and it is left out of what ReadOrderFragment gets.
    const qsizetype hash = link.indexOf('#');
    QVERIFY2(hash > 0, qPrintable(link));
    const OrderFromLine read =
        ReadOrderFragment(link.mid(hash + 1).toStdString(), program.konfigurace.prices());
    QVERIFY2(read.order.has_value(), read.error.c_str());
    // The full round: window to link, link to code, code to picture and back to an order that
    // writes the same line as the window's.
    QCOMPARE(WriteOrderLine(*read.order, program.konfigurace.prices()),
        WriteOrderLine(program.window.readInputs(), program.konfigurace.prices()));
}

// The PDF of an order whose link no QR code holds (size, count and milling travel pasted with
// trailing zeros to the fields' full length): the page says where the code would be that it is
// missing, rather than leaving the reader to look.
void QuoteActionsTest::linkTooLongForACodeIsSaidOnThePage()
{
    ProgramUnderTest program(DefaultDataFile());
    QVERIFY(program.start());
    typeDesignFileOrder(program, QStringLiteral("12"));
    click(program.control<QCheckBox>("Frezovani"));
    for (const char *name : {"X", "Y", "Pocet", "PocetMotivu", "FR1", "FR2", "FR3"}) {
        QLineEdit *field = program.control<QLineEdit>(name);
        // A decimal comma and zeros lengthen the text but not the number. For Pocet "12" the text
        // is "12,", three characters, so MaxFieldLength - 3 zeros follow.
        const QString text = field->text() + QStringLiteral(",");
        QApplication::clipboard()->setText(text + QString(MaxFieldLength - text.size(), u'0'));
        // The click gives the field the focus; select all and paste then replace its text the way
        // a user would.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The field took the whole text and cut nothing off.
        QCOMPARE(field->text().size(), MaxFieldLength);
    }
    const QString total = czech(program.text("CenaCelkem"));
    // Proves that the setup worked: the padding really made the link long. The next check shows
    // that the order still has its quote, so a missing code is due to the link's length and not to
    // a refusal.
    QVERIFY(program.mainWindow.orderLink().size() > 3000);
    QVERIFY2(program.mainWindow.currentQuote().refusal.empty(),
        program.mainWindow.currentQuote().refusal.c_str());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kalkulace.pdf"));
    {
        ModalCloser closer([&](QWidget *box) {
            auto *dialog = qobject_cast<QFileDialog *>(box);
            if (!dialog) {
                box->close();
                return;
            }
            dialog->selectFile(pdf);
            static_cast<QDialog *>(dialog)->accept();
        });
        pickFromMenu(program, Qt::Key_A, Qt::Key_I);
        QTRY_VERIFY(closer.box().seen);
        QCOMPARE(closer.box().className, QStringLiteral("QFileDialog"));
    }
    QVERIFY(QFile::exists(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    // The copy is needed because replace changes the text in place. Its no-break space becomes a
    // plain one to match what simplified did to the PDF's text.
    QVERIFY2(text.contains(QStringLiteral("Celkem s DPH ")
                 + QString(total).replace(QChar(0xA0), ' ') + QStringLiteral(" Kč")),
        qPrintable(text));
    // The explanation and the caption of the code exclude each other: the page must show the first
    // and not invite the reader to open an order from a code that is not there.
    QVERIFY2(text.contains(QString::fromUtf16(OrderLinkCode::TooLongForCode)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Zakázku otevřete v kalkulačce na webu")));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
            QStringLiteral("-singlefile"), pdf,
            ScreenshotPath(QStringLiteral("tessaroquint-quote-without-code"))});
    QVERIFY(QFile::exists(ScreenshotPath(QStringLiteral("tessaroquint-quote-without-code.png"))));
}

QTEST_MAIN(QuoteActionsTest)
#include "quote_actions_test.moc"
