#include "config/Tessaroquint_Konfigurace.h"

#include "data/price_data_file.h"

TKonfiguraceForm::TKonfiguraceForm(QWidget *parent)
    : QDialog(parent)
    , m_dataFilePath(DefaultDataFilePath())
{
    setWindowTitle(QStringLiteral("Konfigurace"));
}

TKonfiguraceForm::~TKonfiguraceForm() = default;

void TKonfiguraceForm::LoadPriceData()
{
    ::LoadPriceData(m_prices, m_dataFilePath);
}

void TKonfiguraceForm::SavePriceData()
{
    ::SavePriceData(m_prices, m_dataFilePath);
}
