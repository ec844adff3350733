#pragma once

// The order window: every input of one board order, every figure of its price, and the handlers
// that recalculate at each change. The figures come from Calculate(); the window only reads its
// controls into OrderInputs and writes OrderResult into its labels.

#include "pricing/order.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class OrderLineEdit;
class SpinField;
class GroupRadioButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class PriceTable;
class TAbout;
class TKonfiguraceForm;

class TTessaroquintform : public QWidget
{
    Q_OBJECT

public:
    explicit TTessaroquintform(QWidget *parent = nullptr);
    ~TTessaroquintform() override;

    // This window is created before the dialogs, so it gets them afterwards; call before show().
    // Every close of the configuration dialog recalculates.
    void attach(TKonfiguraceForm &konfigurace, TAbout &about);

    // Shows the configuration dialog modally. No control is bound to it: in this program prices
    // change by supplying a new data file.
    void BitBtn3Click();

    // For the menu window over this form: the order as the controls hold it; an order set into
    // them as a user would set it, the board type first, then one calculation run; the cursor
    // put in the first field, as at start; and a calculation run.
    OrderInputs readInputs() const;
    void applyInputs(const OrderInputs &order);
    void focusFirstField();
    void XChange();

signals:
    // After every calculation run. Nothing in the program listens; tests count runs with it.
    void calculated();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FrezovaniClick();
    void DrazkovaniClick();
    void FormShow();
    void XKeyPress(QChar key);
    void PocetMotivuKeyPress(QChar key);
    void PocetKeyPress(QChar key);
    void JednostrannaClick();
    void OboustrannaClick();
    void ProkovenaClick();
    void BitBtn2Click();

    // Each control by rectangle, one part of the window at a time.
    void buildControls();
    void buildOrderFields();
    void buildOptionBoxes();
    void buildMillingAndScoring();
    void buildArtworkAndDigitization();
    void buildResults();
    void buildButtonsAndStatus();
    void connectHandlers();
    void buildTabOrder();
    // Pairs each input of OrderInputs with its control, by the control's name.
    void bindInputs();

    void showResult(const OrderResult &result);
    // Refills material and term for the board type, with a calculation between the two refills.
    void switchBoardType(bool doubleSided);

    TKonfiguraceForm *m_konfigurace = nullptr;
    TAbout *m_about = nullptr;
    bool m_shown = false;

    OrderLineEdit *X = nullptr;
    OrderLineEdit *Y = nullptr;
    OrderLineEdit *Pocet = nullptr;
    QComboBox *Material = nullptr;
    QComboBox *Termin = nullptr;
    OrderLineEdit *PocetMotivu = nullptr;

    GroupRadioButton *Jednostranna = nullptr;
    GroupRadioButton *Oboustranna = nullptr;
    GroupRadioButton *Prokovena = nullptr;
    GroupRadioButton *BezMasky = nullptr;
    GroupRadioButton *Smaskou = nullptr;
    GroupRadioButton *Lakovani = nullptr;
    GroupRadioButton *Pasivace = nullptr;
    GroupRadioButton *Cinovani = nullptr;
    GroupRadioButton *Nevrtana = nullptr;
    GroupRadioButton *RucneVrtana = nullptr;
    GroupRadioButton *StrojneVrtana = nullptr;
    OrderLineEdit *RucneVrtanaOtvoru = nullptr;
    GroupRadioButton *BezPotisku = nullptr;
    GroupRadioButton *JednostranyPotisk = nullptr;
    GroupRadioButton *OboustrannyPotisk = nullptr;
    GroupRadioButton *NaPapire = nullptr;
    GroupRadioButton *NaPauzaku = nullptr;
    GroupRadioButton *NaFilmu = nullptr;
    GroupRadioButton *Eagle = nullptr;
    GroupRadioButton *Jiny = nullptr;

    QCheckBox *Frezovani = nullptr;
    OrderLineEdit *FR1 = nullptr;
    OrderLineEdit *FR2 = nullptr;
    OrderLineEdit *FR3 = nullptr;
    QCheckBox *Drazkovani = nullptr;
    SpinField *DrazkaX = nullptr;
    SpinField *DrazkaY = nullptr;
    QCheckBox *DigitalizaceVrtacky = nullptr;
    OrderLineEdit *DigitalizacePocet = nullptr;
    QCheckBox *DigitalizaceVse = nullptr;

    QLabel *CenaCelkem = nullptr;
    QLabel *CenaDigit = nullptr;
    QLabel *CenaDigitBD = nullptr;
    QLabel *CenaFilm = nullptr;
    QLabel *CenaFilmBD = nullptr;
    QLabel *CenaPriprava = nullptr;
    QLabel *CenaPripravaBD = nullptr;
    QLabel *Cena = nullptr;
    QLabel *CenaBD = nullptr;
    QLabel *PocetPredloh = nullptr;
    QLabel *Plocha = nullptr;
    QLabel *PlochaCelkem = nullptr;

    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn4 = nullptr;

    QStatusBar *Info = nullptr;
    QLabel *m_infoPanel = nullptr;

    // Where each result label of the calculation shows.
    std::vector<std::pair<const OrderResult::LabelEntry *, QLabel *>> m_resultLabels;
    // The control of each input, in the order of OrderInputs' tables; a group's buttons in the
    // order of its choices.
    std::vector<std::pair<const OrderInputs::TextEntry *, OrderLineEdit *>> m_textFields;
    std::vector<std::pair<const OrderInputs::RadioGroupEntry *, std::vector<GroupRadioButton *>>>
        m_radioGroups;
    std::vector<std::pair<const OrderInputs::CheckBoxEntry *, QCheckBox *>> m_checkBoxes;
    std::vector<std::pair<const OrderInputs::ListEntry *, QComboBox *>> m_lists;
};
