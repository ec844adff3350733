#pragma once

// The configuration dialog: owns the program's one price data set, shows it for editing, and
// saves it to or reloads it from the data file. It knows nothing of the main window: it reports
// every close through closed(), and the program connects that to the recalculation.

#include "data/price_data_file.h"
#include "data/price_data_set.h"
#include "data/price_list_identity.h"

#include <QDialog>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

class PriceGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The application's name, on the task bar and on the error box, in the order window's program and
// in the price list editor alike.
inline constexpr char ApplicationTitle[] = "Tessaroquint";

// The error box for a data file failure, wherever one happens: the system's description with a
// full stop added, under the application's title.
void ShowDataFileError(QWidget *parent, const std::exception &error);
// The information box for a data file that loaded without all its lines.
void ShowIncompleteDataFile(
    QWidget *parent, const std::filesystem::path &path, const DataFileLoadReport &report);

class TKonfiguraceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKonfiguraceForm(QWidget *parent = nullptr);
    ~TKonfiguraceForm() override;

    PriceDataSet &prices() { return m_prices; }
    const PriceDataSet &prices() const { return m_prices; }

    // The data file; "Tessaroquint.DAT" beside the program unless a test or tool sets another.
    const std::filesystem::path &dataFilePath() const { return m_dataFilePath; }
    void setDataFilePath(std::filesystem::path path) { m_dataFilePath = std::move(path); }

    // Throw DataFileError; the caller shows it, and what the reports tell.
    DataFileLoadReport LoadPriceData();
    // Complete lines of the file the prices in memory came from: 0 before any load and after a
    // failed one, DataFileLineCount once they are saved whole.
    int loadedLines() const { return m_loadedLines; }
    DataFileSaveReport SavePriceData();

    // The price list the data set holds as it was last loaded or saved, named from those very
    // bytes; nullopt when no load has succeeded. Reads nothing.
    const std::optional<PriceListIdentity> &priceListIdentity() const
    {
        return m_priceListIdentity;
    }

    // As the price list editor, a program of its own, the dialog is the only keeper of the edits:
    // a failed save keeps it open with every edit and offers to save to another file, a save over
    // a file that changed since it was loaded asks first, closing with unsaved edits asks what to
    // do with them, and the title names the file.
    void setOwnProgram(bool own);
    bool isOwnProgram() const { return m_ownProgram; }

    // Closing paths: save, cancel (also Esc) and the close box, which keeps the edits unsaved.
    void done(int result) override;
    void reject() override;

signals:
    // Emitted whenever the dialog closes, however it was closed; the main window recalculates.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    // `pages` holds each tab page by its place in the dialog's Page list.
    void buildGrids(std::span<QWidget *const> pages);
    void buildNotes(std::span<QWidget *const> pages);
    void buildSettings(QWidget *page);
    void addTextSetting(QWidget *page, std::string PriceDataSet::*setting, const QString &caption,
        int x, int y, int captionWidth, int fieldWidth);
    void addRoundingSetting(QWidget *page, RoundingSetting PriceDataSet::*setting,
        const QString &caption, int x, int y, int captionWidth);
    void buildButtons();
    void connectHandlers();
    // Puts the data set's current content into every grid and field.
    void refreshFromData();

    void FormClose();
    // The save of the dialog opened from the order window: true when the dialog is to close.
    bool BitBtn2Click();
    // The save of the price list editor: true when the edits are in a file.
    bool saveKeepingEdits();
    // After `problem` (Czech), offers to save to another file until one takes the edits or the user
    // goes back to editing.
    bool offerAnotherFile(QString problem);
    bool saveTo(const std::filesystem::path &path, QString &problem);
    // Writes the data set to `path`, which then is the data file; throws as SavePriceData does.
    DataFileSaveReport saveAs(const std::filesystem::path &path);
    // Where "Ulož" writes: the file loaded, but never the package's list, which the next upgrade
    // replaces; its edits go to the firm's own list instead.
    std::filesystem::path saveTarget() const;
    // Why saving to `target` would write over what the editor never read, in Czech; empty when
    // it would not.
    QString overwriteOfUnreadText(const std::filesystem::path &target) const;
    enum class OverwriteAnswer { Overwrite, Elsewhere, Back };
    OverwriteAnswer askOverwrite(const QString &text, bool offerElsewhere);
    // After a save to `target` that the user did not name, says where the list now is.
    void tellWhereSaved(const std::filesystem::path &target);
    // Stores the text of open cell editors; true when the data set differs from the file's as last
    // loaded or saved.
    bool hasUnsavedEdits();
    // As the price list editor: whether it may close, after asking what to do with unsaved edits.
    bool mayCloseEditor();
    void showTitle();
    void BitBtn3Click();
    void UvolniBtnClick();
    void CenikDigitalizaceKeyPress(PriceGrid &grid);
    void MaterialyJKeyPress(PriceGrid &grid);
    void ExJKeyPress(PriceGrid &grid);

    // A grid with the key handler that Enter in it runs.
    struct GridField
    {
        PriceGrid *grid;
        void (TKonfiguraceForm::*enterKeyPress)(PriceGrid &grid);
    };
    struct TextField
    {
        QLineEdit *edit;
        std::string PriceDataSet::*setting;
    };
    struct RoundingField
    {
        QComboBox *list;
        RoundingSetting PriceDataSet::*setting;
    };

    PriceDataSet m_prices;
    // The data set as last loaded or saved, which tells the edits since.
    PriceDataSet m_unedited;
    std::filesystem::path m_dataFilePath;
    int m_loadedLines = 0;
    // Why the last load failed, in Czech; empty when it did not.
    std::string m_loadFailure;
    std::optional<PriceListIdentity> m_priceListIdentity;
    // The file as last loaded or saved here; nullopt when it was not.
    std::optional<DataFileStamp> m_fileStamp;
    bool m_ownProgram = false;

    QTabWidget *m_pages = nullptr;
    std::vector<GridField> m_grids;
    std::vector<TextField> m_textFields;
    std::vector<RoundingField> m_roundingFields;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *UvolniBtn = nullptr;
};
