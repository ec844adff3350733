// Qt's own dialogs in the programs' Czech: the file dialog (Qt's own, as on a desktop without a
// native one) and a message box's standard buttons, with the translations the programs install.

#include "ui/window_setup.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Shows Qt's own dialogs on screen and checks the words on them. The translations go into the
// application once, in initTestCase, which Qt Test runs first; if it fails, the other slots are
// not run. The file dialog is judged by the texts gathered from its visible buttons and labels,
// the message box by asking for its standard buttons one by one. Accelerator marks are taken out
// before the texts are compared.
class CzechDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialogSpeaksCzech();
    void messageBoxButtonsAreCzech();
};

namespace {

// The search covers nested children too, so buttons inside a button box count. Hidden widgets are
// left out, and "&Open" is gathered as "Open".
QStringList visibleTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QPushButton *button : widget.findChildren<QPushButton *>()) {
        if (button->isVisible())
            texts << button->text().remove(QLatin1Char('&'));
    }
    for (const QLabel *label : widget.findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text().remove(QLatin1Char('&'));
    }
    return texts;
}

} // namespace

void CzechDialogsTest::initTestCase()
{
    QVERIFY2(InstallCzechTranslations(*qApp), "qtbase_cs.qm (qt6-translations-l10n) is missing");
}

void CzechDialogsTest::fileDialogSpeaksCzech()
{
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(nullptr, QStringLiteral("Zakázka"));
        // A native dialog would leave no Qt buttons and labels to read, so this is set before the
        // dialog is shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList texts = visibleTexts(dialog);
        // A half-translated dialog fails here even if its Czech buttons are right.
        for (const QString &english : {QStringLiteral("Cancel"), QStringLiteral("Open"),
                 QStringLiteral("Save"), QStringLiteral("Look in:"), QStringLiteral("File name:"),
                 QStringLiteral("Files of type:")})
            QVERIFY2(!texts.contains(english), qPrintable(texts.join(QStringLiteral(" | "))));
        QVERIFY2(texts.contains(QStringLiteral("Zrušit")),
            qPrintable(texts.join(QStringLiteral(" | "))));
        // The accept button's word follows the mode, hence the loop over both.
        QVERIFY2(texts.contains(mode == QFileDialog::AcceptOpen ? QStringLiteral("Otevřít")
                                                                : QStringLiteral("Uložit")),
            qPrintable(texts.join(QStringLiteral(" | "))));
        dialog.reject();
    }
}

void CzechDialogsTest::messageBoxButtonsAreCzech()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tessaroquint"), QStringLiteral("?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ano"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Ne"));
    QCOMPARE(
        box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Zrušit"));
    box.reject();
}

QTEST_MAIN(CzechDialogsTest)
#include "czech_dialogs_test.moc"
