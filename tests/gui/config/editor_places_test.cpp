// The price list tool names a cell's place as the editor shows it: its words must be the editor's
// own tab, frame and setting captions.

#include "config/Tessaroquint_Konfigurace.h"
#include "config/price_grid.h"
#include "tools/cenik/price_list_diff.h"

#include <QLabel>
#include <QtTest>

class EditorPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void tablesAreNamedByTheirTabsAndFrames();
    void settingsAreNamedByTheirCaptions();
};

void EditorPlacesTest::tablesAreNamedByTheirTabsAndFrames()
{
    TKonfiguraceForm dialog;
    const QList<PriceGrid *> grids = dialog.findChildren<PriceGrid *>();
    QCOMPARE(grids.size(), static_cast<qsizetype>(PriceDataSet::tableEntries().size()));
    for (PriceGrid *grid : grids) {
        const std::string &name = grid->table().name();
        // The dialog joins the captions with commas for screen readers.
        const QString place = QString::fromStdString(EditorPlace(name))
                                  .replace(QStringLiteral(" › "), QStringLiteral(", "));
        QCOMPARE(place, grid->accessibleName());
    }
}

void EditorPlacesTest::settingsAreNamedByTheirCaptions()
{
    TKonfiguraceForm dialog;
    QStringList captions;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        captions << label->text().trimmed();
    const auto check = [&](std::string_view name) {
        const QString place = QString::fromStdString(EditorPlace(name));
        QVERIFY2(place.startsWith(QStringLiteral("Ostatní › ")), name.data());
        QString caption = place.mid(10);
        // The small-area surcharges share their captions; the tool numbers them by their line.
        if (name.starts_with("Pri") || name.starts_with("Plus")) {
            QVERIFY2(caption.startsWith(QString::fromLatin1(name.data() + name.size() - 1, 1)
                         + QStringLiteral(". přirážka: ")),
                qPrintable(caption));
            return;
        }
        caption.remove(QStringLiteral(" / směr"));
        bool found = false;
        for (const QString &shown : captions)
            found = found || shown == caption + QStringLiteral(" :")
                || shown == caption + QLatin1Char(':');
        QVERIFY2(found, qPrintable(caption));
    };
    for (const auto &entry : PriceDataSet::textEntries())
        check(entry.name);
    for (const auto &entry : PriceDataSet::roundingEntries())
        check(entry.name);
}

QTEST_MAIN(EditorPlacesTest)
#include "editor_places_test.moc"
