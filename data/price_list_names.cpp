/*
 * Turns the data set's names and positions into Czech UTF-8 text through two constant lookup
 * tables and chains of name comparisons. Table and setting lookups are exact, case-sensitive
 * linear searches, and a failed one falls back to the bare name, an empty view or a plain number
 * instead of raising an error. The column and row functions first settle which kind of table they
 * have, partly through its entry in the place table, then add cell text where it helps. Cells are
 * Windows-1250, so they are converted before they join the UTF-8 literals.
 */
#include "data/price_list_names.h"

#include "data/cp1250.h"
#include "data/table_columns.h"

#include <initializer_list>

namespace {

using Rows = TablePlace::Rows;

// The position of a text is its BoardColumn index, so the order must follow that namespace. A text
// left out at the end would still compile and leave an empty view in its place.
constexpr std::array<std::string_view, BoardColumn::Count> BoardColumns = {
    "mez plochy zakázky (dm²)",
    "lakovaná, bez masky a potisku, nevrtaná",
    "pasivovaná, bez masky, nevrtaná",
    "cínovaná, bez masky, nevrtaná",
    "přirážka za jednostranný potisk",
    "přirážka za oboustranný potisk",
    "pasivovaná, s maskou, nevrtaná",
    "cínovaná, s maskou, nevrtaná",
    "pasivovaná, bez masky, strojně vrtaná",
    "cínovaná, bez masky, strojně vrtaná",
    "pasivovaná, s maskou, strojně vrtaná",
    "cínovaná, s maskou, strojně vrtaná",
};

} // namespace

// The spelling must match the data set's exactly, including the capital C in
// NCenikFolioveOboustranne. The last field also steers ColumnWords and RowWords, so a wrong kind
// changes their wording. Entries with two parts leave the third one empty.
const std::array<TablePlace, 23> TablePlaces = {{
    {"CenikJednostranne", {"Prodejní ceny", "Jednostranné"}, Rows::Bands},
    {"CenikOboustranne", {"Prodejní ceny", "Oboustranné"}, Rows::Bands},
    {"CenikProkovene", {"Prodejní ceny", "Prokovené"}, Rows::Bands},
    {"CenikFolioveJednostranne", {"Prodejní ceny", "Fóliové", "Jednostranné"}, Rows::Bands},
    {"CenikFolioveOboustranne", {"Prodejní ceny", "Fóliové", "Oboustranné"}, Rows::Bands},
    {"NcenikJednostranne", {"Nákupní ceny", "Jednostranné"}, Rows::Bands},
    {"NcenikOboustranne", {"Nákupní ceny", "Oboustranné"}, Rows::Bands},
    {"NcenikProkovene", {"Nákupní ceny", "Prokovené"}, Rows::Bands},
    {"NcenikFolioveJednostranne", {"Nákupní ceny", "Fóliové", "Jednostranné"}, Rows::Bands},
    {"NCenikFolioveOboustranne", {"Nákupní ceny", "Fóliové", "Oboustranné"}, Rows::Bands},
    {"CenikFilmy", {"Filmové předlohy", "Ceník"}, Rows::Bands},
    {"DoporucenePocty", {"Filmové předlohy", "Doporučené počty předloh"}, Rows::Counts},
    {"CenikDigitalizaceVrtacky", {"Digitalizace", "Digitalizace vrtacích dat"}, Rows::Bands},
    {"CenikDigitalizace", {"Digitalizace", "Digitalizace celé desky"}, Rows::Bands},
    {"ExJ", {"Termíny", "Jednostranné"}, Rows::Named},
    {"ExO", {"Termíny", "Oboustranné"}, Rows::Named},
    {"ExP", {"Termíny", "Prokovené"}, Rows::Named},
    // The editor's own spelling of the film frame.
    {"ExF", {"Termíny", "Filmové přelohy"}, Rows::Named},
    {"MaterialyJ", {"Materiály", "Jednostranné"}, Rows::Named},
    {"MaterialyO", {"Materiály", "Oboustranné"}, Rows::Named},
    {"MaterialyP", {"Materiály", "Prokovené"}, Rows::Named},
    {"CenikDrazkovani", {"Drážkování/Frézování", "Drážkování"}, Rows::Bands},
    {"CenikFrezovani", {"Drážkování/Frézování", "Frézování"}, Rows::Bands},
}};

const std::array<SettingPlace, 27> SettingPlaces = {{
    {"MinCenaLak", "Minimální cena lakované DPS"},
    {"CenaRucnihoVrtani", "Cena ručního vrtání"},
    {"MinCenaFilmu", "Minimální cena filmové předlohy"},
    {"TechPripDraz", "Cena technologické přípravy drážkování / směr"},
    {"TechPripFrez", "Cena technologické přípravy frézování"},
    {"ZaokrDrazka", "Cenu drážkování zaokrouhlovat na"},
    {"ZaokrFreza", "Cenu frézování zaokrouhlovat na"},
    {"Pri1", "1. přirážka: Při ploše DPS menší než (dm2)"},
    {"Plus1", "1. přirážka: přičíst (kč)"},
    {"IndexJ", "Defaultní index materiálu jednostranného"},
    {"Pri2", "2. přirážka: Při ploše DPS menší než (dm2)"},
    {"Plus2", "2. přirážka: přičíst (kč)"},
    {"IndexO", "Defaultní index materiálu oboustranného"},
    {"Pri3", "3. přirážka: Při ploše DPS menší než (dm2)"},
    {"Plus3", "3. přirážka: přičíst (kč)"},
    {"IndexP", "Defaultní index materiálu prokoveného"},
    {"SazbaDigit", "Sazba DPH pro digitalizace"},
    {"ZaokrDig", "Cena digitalizace se zaokrouhluje"},
    {"SazbaFilm", "Sazba DPH pro filmové předlohy"},
    {"ZaokrFilmu", "Cena filmové předlohy se zaokrouhluje"},
    {"SazbaTech", "Sazba DPH pro technol.přípravu"},
    {"ZaokrTech", "Cena tech.přípravy se zaokrouhluje"},
    {"SazbaDPS", "Sazba DPH pro plošné spoje"},
    {"ZaokrDesky", "Cena desky se zaokrouhluje"},
    {"NMinCenaLak", "Mininimální nákupní cena lakované desky"},
    {"NZaokrDesky", "Nákupní cenu zaokrouhlovat"},
    {"NCenaRucnihoVrtani", "Nákupní cena ručního vrtání"},
}};

// The pointer leads into the constant array, so callers may keep it and must not free it.
const TablePlace *FindTablePlace(std::string_view table)
{
    for (const TablePlace &place : TablePlaces)
        if (place.table == table)
            return &place;
    return nullptr;
}

std::string TablePlaceText(std::string_view table, std::string_view separator)
{
    const TablePlace *place = FindTablePlace(table);
    if (!place)
        return std::string(table);
    std::string text;
    for (const std::string_view part : place->parts) {
        if (part.empty())
            continue;
        // The separator goes in only once something precedes it, so none leads or trails:
        // CenikFilmy with " / " gives "Filmové předlohy / Ceník", its empty third part skipped.
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

std::string_view SettingCaption(std::string_view setting)
{
    for (const SettingPlace &place : SettingPlaces)
        if (place.name == setting)
            return place.caption;
    return {};
}

// The range is tested before the cast, since a negative index would turn into a huge unsigned one.
std::string_view BoardColumnWords(int boardColumn)
{
    return boardColumn >= 0 && boardColumn < BoardColumn::Count
        ? BoardColumns[static_cast<std::size_t>(boardColumn)]
        : std::string_view();
}

// Tables with their own column texts are matched by name first; what remains is told apart by its
// row kind, so a new band table without a branch here would be worded as a board table.
std::string ColumnWords(const PriceTable &table, int column)
{
    const std::string_view name = table.name();
    // A column beyond the listed words gets its number instead, so the list may be shorter than
    // the table is wide.
    const auto pick = [column](std::initializer_list<std::string_view> words) -> std::string {
        if (column < 0 || column >= static_cast<int>(words.size()))
            return "sloupec " + std::to_string(column);
        return std::string(words.begin()[column]);
    };
    if (name == "CenikFilmy")
        return pick({"mez plochy předloh (dm²)", "jiný elektronický formát", "na papíře", "EAGLE"});
    if (name == "CenikDigitalizaceVrtacky" || name == "CenikDigitalizace")
        return pick({"mez počtu vývodů", "cena za vývod"});
    if (name == "CenikDrazkovani")
        return pick({"mez délky drážek (m)", "cena za metr"});
    if (name == "CenikFrezovani")
        return pick({"mez dráhy frézy (m)", "fréza 1 mm", "fréza 2 mm", "fréza 3 mm"});
    // This must come before the "Ex" prefix test, which would also match ExF and reduce its column
    // 2 to "sloupec 2".
    if (name == "ExF")
        return pick({"název", "přirážka (%)", "pevná částka"});
    if (name.starts_with("Ex"))
        return pick({"název", "přirážka (%)"});
    if (name.starts_with("Materialy"))
        return pick({"název", "koeficient", "index ceníku"});
    const TablePlace *place = FindTablePlace(name);
    if (place && place->rows == TablePlace::Rows::Counts) {
        // The heading row holds the lower limits of the area of one motif.
        if (column == 0)
            return "mez počtu kusů";
        // The number alone stands when the heading cell is empty, so a column without a limit can
        // still be named.
        std::string words = "sloupec " + std::to_string(column);
        if (column > 0 && column < table.columnCount()) {
            if (const std::string &area = table.cell(column, 0); !area.empty())
                words += " (od " + Cp1250ToUtf8(area) + " dm²)";
        }
        return words;
    }
    // BoardColumnOf indexes its array unchecked, so the column must be known to lie inside the
    // table first. Column 3 of the seven-column CenikProkovene maps to board column 8,
    // "pasivovaná, bez masky, strojně vrtaná"; in a twelve-column table column 3 stays 3,
    // "cínovaná, bez masky, nevrtaná".
    if (place && place->rows == TablePlace::Rows::Bands && column >= 0
        && column < table.columnCount())
        // The board price tables, selling and purchase alike.
        return std::string(BoardColumnWords(BoardColumnOf(table.columnCount(), column)));
    return "sloupec " + std::to_string(column);
}

// The row number is there in every case; the first cell only adds to it, and a row outside the
// table or with an empty first cell keeps the number alone.
std::string RowWords(const PriceTable &table, int row)
{
    std::string words = "řádek " + std::to_string(row);
    if (row < 0 || row >= PriceTable::RowCount)
        return words;
    const std::string &first = table.cell(0, row);
    if (first.empty())
        return words;
    const TablePlace *place = FindTablePlace(table.name());
    // Row 0 of the counts table holds area limits, so its first cell is no piece count and is left
    // out.
    if (place && place->rows == TablePlace::Rows::Counts)
        return row == 0 ? words : words + " (od " + Cp1250ToUtf8(first) + " ks)";
    return words + " „" + Cp1250ToUtf8(first) + "“";
}
