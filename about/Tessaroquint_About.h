#pragma once

// The contact dialog: the firm's address with a mail link and a web link. The vendor's details are
// settings of the build; the links go to the user's default programs through an opener that tests
// can replace.

#include <QDialog>
#include <functional>

class LinkLabel;
class QPushButton;
class QToolButton;
class QUrl;

class TAbout : public QDialog
{
    Q_OBJECT

public:
    // The modal result of "&Zavřít"; the close box gives Rejected. Nobody reads either.
    static constexpr int AbortResult = 3;

    using LinkOpener = std::function<void(const QUrl &)>;

    explicit TAbout(QWidget *parent = nullptr);
    ~TAbout() override;

    // "mailto:" with the address and the subject "Plošný spoj", percent-encoded as UTF-8.
    QUrl mailLink() const;
    // The web address exactly as shown.
    QUrl webLink() const;

    // Replaces QDesktopServices::openUrl; failures of either are not reported.
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void connectHandlers();

    void StaticText7Click();
    void StaticText8Click();

    LinkOpener m_openLink;
    QToolButton *SpeedButton1 = nullptr;
    LinkLabel *StaticText7 = nullptr;
    LinkLabel *StaticText8 = nullptr;
    QPushButton *BitBtn1 = nullptr;
};
