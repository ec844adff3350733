#pragma once

// What one calculation run reads from the order window and what it writes back, as plain data so
// the window, the batch calculator and the tests share one calculation.

#include <optional>
#include <string>

// A drop-down list as the calculation sees it. `text` is the selected item's raw Windows-1250
// bytes as held in the data set, empty when nothing is selected.
struct ListInput
{
    int index = -1;
    int count = 0;
    std::string text;
};

// One field per input control, named after the control, at the window's initial values. Texts
// are as typed (UTF-8; the number fields only ever matter through TextToNumber).
struct OrderInputs
{
    std::string X = "0";
    std::string Y = "0";
    std::string Pocet = "1";
    std::string PocetMotivu = "1";
    std::string RucneVrtanaOtvoru = "0";
    std::string FR1 = "0";
    std::string FR2 = "0";
    std::string FR3 = "0";
    std::string DigitalizacePocet = "0";
    std::string DrazkaX = "1";
    std::string DrazkaY = "1";

    ListInput Material;
    ListInput Termin;

    bool Jednostranna = true;
    bool Oboustranna = false;
    bool Prokovena = false;

    bool BezMasky = true;
    bool Smaskou = false;

    bool Lakovani = true;
    bool Pasivace = false;
    bool Cinovani = false;

    bool BezPotisku = true;
    bool JednostranyPotisk = false;
    bool OboustrannyPotisk = false;

    bool Nevrtana = true;
    bool RucneVrtana = false;
    bool StrojneVrtana = false;

    bool NaPapire = true;
    bool NaPauzaku = false;
    bool NaFilmu = false;
    bool Eagle = false;
    bool Jiny = false;

    bool Frezovani = false;
    bool Drazkovani = false;
    bool DigitalizaceVrtacky = false;
    bool DigitalizaceVse = false;
};

// The label texts one run writes, UTF-8. `PocetPredloh` is empty when the run left that label as
// it was (an early end); every other label is written by every run.
struct OrderResult
{
    std::string Plocha;
    std::string PlochaCelkem;
    std::string Cena;
    std::string CenaBD;
    std::string CenaPriprava;
    std::string CenaPripravaBD;
    std::string CenaDigit;
    std::string CenaDigitBD;
    std::string CenaFilm;
    std::string CenaFilmBD;
    std::string CenaCelkem;
    std::optional<std::string> PocetPredloh;
    std::string Info; // the status panel

    bool operator==(const OrderResult &other) const = default;
};
