/*
 * Holds the Czech hints in one constant table keyed by control name. HelpTexts hands out the whole
 * table for callers that walk the form, while HelpTextOf searches it for a single control. Both
 * return views into static data, so nothing is copied and the results stay usable for the whole
 * run.
 */
#include "pricing/help_texts.h"

#include <algorithm>
#include <array>

namespace {

// The array's length is deduced from the entries, which is why each one spells out its type;
// adding a hint needs no count changed. The order here is the order callers of HelpTexts see.
// Adjacent literals are joined without a separator, so a text split over lines needs its space
// inside the quotes. DrazkaX and DrazkaY repeat one text because lookup goes by the exact name,
// and a change to one belongs in the other too.
constexpr std::array Texts{
    HelpText{"X",
        "Šířka desky v centimetrech, u nepravoúhlé desky šířka obdélníku, do kterého se vejde."},
    HelpText{"Y",
        "Výška desky v centimetrech, u nepravoúhlé desky výška obdélníku, do kterého se vejde."},
    HelpText{"Material",
        "Základní materiál desky a jeho tloušťka. FR4 je běžný sklolaminát, pertinax (FR2) "
        "levnější papírový laminát, polyimidová fólie je ohebná."},
    HelpText{"Termin",
        "Jak rychle desky vyrobíme a odešleme; rychlejší termín je dražší. Délku termínu "
        "udává jeho název."},
    HelpText{"PocetMotivu",
        "Kolik kopií návrhu desky je na jedné předloze (filmu) vedle sebe. Obvykle 1; víc, "
        "když se z jednoho přířezu vyrábí několik stejných desek najednou."},
    HelpText{"Prokovena",
        "Otvory oboustranné desky jsou pokoveny mědí, takže spojují obě strany. Cenu sdělíme "
        "na dotaz."},
    HelpText{"Smaskou",
        "Nepájivá maska je barevný ochranný lak (obvykle zelený), který kryje spoje mimo "
        "pájecí plošky a brání zkratům při pájení."},
    HelpText{
        "Pasivace", "Ochrana mědi tenkou vrstvou proti oxidaci, která zachová dobrou pájitelnost."},
    HelpText{"Cinovani",
        "HAL: měděné plošky se pocínují ponořením do roztavené pájky; nejlépe se pájejí a "
        "dlouho vydrží."},
    HelpText{"RucneVrtanaOtvoru", "Počet otvorů jedné desky, které vyvrtáme ručně."},
    HelpText{"StrojneVrtana",
        "Otvory vyvrtá CNC vrtačka podle vrtacích dat; potřebujete data pro vrtačku nebo "
        "jejich digitalizaci."},
    HelpText{"JednostranyPotisk",
        "Potisk (servisní potisk) jsou popisky součástek natištěné barvou na desce, zde z "
        "jedné strany."},
    HelpText{"OboustrannyPotisk", "Popisky součástek natištěné barvou na obou stranách desky."},
    HelpText{"Frezovani",
        "Obrys desky nebo výřezy vyfrézované frézou. Pojezd frézy je délka dráhy frézy na "
        "jedné desce v centimetrech, zvlášť pro frézu 1, 2 a 3 mm."},
    HelpText{"Drazkovani",
        "Drážkování: do přířezu s více deskami se vyfrézují drážky ve tvaru V, podél kterých "
        "se desky po osazení snadno odlomí. Potřebuje strojní vrtání."},
    HelpText{"DrazkaX",
        "Rozložení na přířezu: kolik desek je na jednom přířezu vedle sebe (X) a nad sebou "
        "(Y). Počet kusů musí být násobkem X × Y."},
    HelpText{"DrazkaY",
        "Rozložení na přířezu: kolik desek je na jednom přířezu vedle sebe (X) a nad sebou "
        "(Y). Počet kusů musí být násobkem X × Y."},
    HelpText{"NaPauzaku", "Předloha vytištěná na průsvitném pauzovacím papíře."},
    HelpText{"NaFilmu", "Hotový film nebo fólie s motivem spojů, který použijeme přímo."},
    HelpText{"Jiny", "Data z jiného návrhového programu, nejlépe Gerber a vrtací data (Excellon)."},
    HelpText{"DigitalizaceVrtacky",
        "Z Vaší předlohy připravíme data pro CNC vrtačku (polohy a průměry otvorů)."},
    HelpText{"DigitalizaceVse",
        "Z papírové předlohy překreslíme celou desku do elektronické podoby: spoje i otvory."},
    HelpText{"DigitalizacePocet",
        "Počet pinů (pájecích bodů a otvorů) na jedné desce, podle kterého se počítá cena "
        "digitalizace."},
};

} // namespace

std::span<const HelpText> HelpTexts()
{
    return Texts;
}

// Linear search by exact, case-sensitive name: "DrazkaY" finds its text, "drazkay" gives an empty
// view.
std::string_view HelpTextOf(std::string_view control)
{
    const auto found = std::find_if(Texts.begin(), Texts.end(),
        [control](const HelpText &help) { return help.control == control; });
    // The empty view has a null data pointer, so callers should test empty() rather than use
    // data() as a C string.
    return found == Texts.end() ? std::string_view() : found->text;
}
