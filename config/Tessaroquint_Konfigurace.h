#pragma once

// The configuration dialog: owns the program's one price data set, shows it for editing, and
// saves it to or reloads it from the data file.

#include "data/price_data_set.h"

#include <QDialog>
#include <filesystem>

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

    // Throw DataFileError; the caller shows it.
    void LoadPriceData();
    void SavePriceData();

signals:
    // Emitted whenever the dialog closes, however it was closed; the main window recalculates.
    void closed();

private:
    PriceDataSet m_prices;
    std::filesystem::path m_dataFilePath;
};
