#include "about/Tessaroquint_About.h"

#include "about/link_label.h"
#include "about/vendor_logo.h"
#include "pricing/firm_contact.h"
#include "program_info.h"
#include "ui/window_setup.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

QFont boldFont()
{
    QFont font = DialogFont();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// Static texts grow to their text like the platform's auto-sized ones; the given width is the
// least they take.
template <typename Label>
Label *addText(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new Label(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(boldFont());
    label->setGeometry(place);
    label->resize(std::max(place.width(), label->sizeHint().width()), place.height());
    return label;
}

// The style's abort picture where it has one; else a red disc with a white cross, which says the
// same at a glance.
QIcon abortPicture(const QStyle &style)
{
    const QIcon standard = style.standardIcon(QStyle::SP_DialogAbortButton);
    if (!standard.pixmap(16).isNull())
        return standard;
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
        painter.setBrush(QColor(0xD0, 0x10, 0x10));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TAbout::TAbout(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint),
      m_openLink([](const QUrl &link) { QDesktopServices::openUrl(link); })
{
    setWindowTitle(QStringLiteral("O programu"));
    setFont(DialogFont());
    buildControls();
    connectHandlers();
    setFixedSize(271, 215);
}

TAbout::~TAbout() = default;

void TAbout::buildControls()
{
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(20, 8, 53, 49);
    SpeedButton1->setAutoRaise(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setIconSize(QSize(45, 41));
    SpeedButton1->setIcon(QIcon(VendorLogo(45, 41)));
    // A picture has no caption: this tells a screen reader what it shows.
    const FirmContact vendor = BuildFirmContact();
    const auto text = [](const std::string &value) { return QString::fromStdString(value); };
    SpeedButton1->setAccessibleName(QStringLiteral("Logo firmy ") + text(vendor.name));

    // Under the logo, in the plain font: which program a customer asks the firm about.
    auto *version =
        new QLabel(QStringLiteral("verze ") + QString::fromLatin1(TessaroquintVersion), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setGeometry(8, 58, 77, 14);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    addText<QLabel>(this, "StaticText1", text(vendor.name), QRect(100, 12, 104, 20));
    addText<QLabel>(this, "StaticText3", text(vendor.business), QRect(100, 32, 164, 20));
    addText<QLabel>(this, "StaticText2", text(vendor.street), QRect(100, 52, 99, 20));
    addText<QLabel>(this, "StaticText4", text(vendor.city), QRect(48, 72, 89, 20));
    addText<QLabel>(this, "StaticText5", QStringLiteral("Tel/Fax/Zázn. : ") + text(vendor.phone),
        QRect(24, 104, 236, 20));
    addText<QLabel>(this, "StaticText6", QStringLiteral("e-mail :"), QRect(24, 124, 56, 20));
    StaticText7 =
        addText<LinkLabel>(this, "StaticText7", text(vendor.email), QRect(80, 124, 122, 20));
    StaticText8 =
        addText<LinkLabel>(this, "StaticText8", text(vendor.web), QRect(24, 144, 191, 20));
    for (LinkLabel *link : {StaticText7, StaticText8}) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
        link->setPalette(palette);
        link->setCursor(Qt::PointingHandCursor);
    }

    BitBtn1 = new QPushButton(abortPicture(*style()), QStringLiteral("&Zavřít"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(12, 176, 245, 25);
    // Neither default nor cancel button: Enter presses it only because it holds the focus.
    BitBtn1->setDefault(false);
    BitBtn1->setFocus();
}

void TAbout::connectHandlers()
{
    connect(StaticText7, &LinkLabel::clicked, this, &TAbout::StaticText7Click);
    connect(StaticText8, &LinkLabel::clicked, this, &TAbout::StaticText8Click);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(AbortResult); });
}

QUrl TAbout::mailLink() const
{
    // QUrl percent-encodes the subject's blank and its š and ý as UTF-8 on the way out.
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(QString::fromStdString(BuildFirmContact().email));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Plošný spoj"));
    link.setQuery(query);
    return link;
}

QUrl TAbout::webLink() const
{
    return QUrl(QString::fromStdString(BuildFirmContact().web));
}

void TAbout::StaticText7Click()
{
    m_openLink(mailLink());
}

void TAbout::StaticText8Click()
{
    m_openLink(webLink());
}

void TAbout::keyPressEvent(QKeyEvent *event)
{
    // Esc does nothing here: only "&Zavřít" and the close box close the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    CentreOnScreen(*this);
    BitBtn1->setFocus();
}
