#pragma once

// The price list in the editor's words: where the editor shows each table (its tab, inner tab and
// frame), what each column holds, and each setting's caption. The editor builds its captions from
// these, and whatever names a place of the price list for a person (the steps of a calculation,
// the comparison of two lists) names it from here, so the three cannot differ.

#include "data/price_table.h"

#include <array>
#include <string>
#include <string_view>

struct TablePlace
{
    std::string_view table; // the data set's name
    // Outermost first; an empty part is absent. Each face joins them with its own separator.
    std::array<std::string_view, 3> parts;
    // How a row is told apart: by the lower limit of a band in its first cell, by the name in its
    // first cell, or, for the one table with a heading row of limits, by the piece count.
    enum class Rows { Bands, Named, Counts } rows;
};

// Every table, in the order of the editor's tabs.
extern const std::array<TablePlace, 23> TablePlaces;

// The place of a table; nullptr for a name the data set does not have.
const TablePlace *FindTablePlace(std::string_view table);

// The parts joined by `separator` ("Prodejní ceny › Fóliové › Jednostranné"); the name itself
// for a table the data set does not have.
std::string TablePlaceText(std::string_view table, std::string_view separator);

// The tab of the settings.
inline constexpr std::string_view SettingsTab = "Ostatní";

struct SettingPlace
{
    std::string_view name; // the data set's name
    std::string_view caption; // the editor's caption without its colon
};

// Every setting, as the settings tab shows them, top to bottom, left half first.
extern const std::array<SettingPlace, 27> SettingPlaces;

// The caption of a setting; empty for a name the data set does not have.
std::string_view SettingCaption(std::string_view setting);

// What a column of the board price tables holds ("cínovaná, s maskou, strojně vrtaná"), by its
// BoardColumn index; empty for an index outside them.
std::string_view BoardColumnWords(int boardColumn);

// What a column of `table` holds ("cínovaná, s maskou, strojně vrtaná"), or "sloupec N", N
// counted from 0 as the data file counts, where the editor has no words for it. A column of the
// recommended counts names the area limit at its head: "sloupec 3 (od 0,5 dm²)".
std::string ColumnWords(const PriceTable &table, int column);

// "řádek 3 „5“": the row's number as the grid counts it (the heading row is 0) and its first
// cell, where it has one, in UTF-8; a row of the recommended counts says its piece count:
// "řádek 5 (od 50 ks)".
std::string RowWords(const PriceTable &table, int row);
