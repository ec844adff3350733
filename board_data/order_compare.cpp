/*
 * Compares an order with what was read from the customer's data and collects a Czech sentence for
 * each conflict found. CompareWithOrder passes the same list to one compare function per topic,
 * and each appends to it or leaves it alone. The data side comes through find, which looks up a
 * suggestion by field name and gives null when the data say nothing. A missing suggestion mostly
 * ends the check in silence, because absence of knowledge is no conflict. Figures go through
 * number, so differently typed texts of equal value compare as equal.
 */
#include "board_data/order_compare.h"

#include "Editace/Editace.h"
#include "Editace/extended.h"

namespace BoardData {

namespace {

using Editace::Extended;

// Figures of the form are read and compared as the calculation reads them, on the extended type
// (where it is software, as on the page, it has no conversion to double).
Extended number(const std::string &text)
{
    return Editace::TextToNumber(text);
}

// Writes the value with three decimals and strips what carries nothing: 12.500 becomes 12.5, and
// 20.000 loses its zeros and then the point to give 20. The point stops the first loop, so the
// zero of 20 itself survives. A small negative that rounds to zero would leave "-0", which is
// turned into "0".
std::string decimal(Extended value)
{
    std::string text = Editace::NumberToText(3, value);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// Sizes 10 and 10.01 count as equal, 10 and 10.02 as different. The order of the arguments does
// not matter, since the absolute difference is compared.
bool differ(Extended ordered, Extended data)
{
    // The tolerance itself is no difference: 0.01 cm apart as typed must not become one by the
    // binary fractions of either side.
    static const Extended tolerance =
        Editace::Constant::OneHundredth + Editace::Constant::OneQuadrillionth * Extended(1000000);
    return Editace::Abs(ordered - data) > tolerance;
}

// The pointer leads into the findings' own map, so it is good only while the findings live
// unchanged.
const Suggestion *find(const Findings &findings, const char *field)
{
    const auto found = findings.suggested.find(field);
    return found == findings.suggested.end() ? nullptr : &found->second;
}

// Both sides of the board must be known from the data. A side ordered as 0 is left out of the
// comparison while the other is still checked.
void compareSize(const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    const Suggestion *x = find(findings, "X");
    const Suggestion *y = find(findings, "Y");
    if (!x || !y)
        return;
    const Extended dataX = number(x->value);
    const Extended dataY = number(y->value);
    const Extended orderX = number(order.X);
    const Extended orderY = number(order.Y);
    const bool checkX = orderX != 0, checkY = orderY != 0;
    const bool wrongX = checkX && differ(orderX, dataX);
    const bool wrongY = checkY && differ(orderY, dataY);
    // A turned board gets one sentence instead of two: 10 × 16 ordered against 16 × 10 in the data
    // is wrong on both axes but fits crosswise. With one side not entered, its wrong flag stays
    // false and this case cannot arise.
    if (wrongX && wrongY && !differ(orderX, dataY) && !differ(orderY, dataX)) {
        out.push_back("objednán rozměr " + decimal(orderX) + " × " + decimal(orderY)
            + " cm, data mají desku otočenou: " + x->value + " × " + y->value + " cm");
        return;
    }
    if (wrongX)
        out.push_back(
            "objednán rozměr X " + decimal(orderX) + " cm, data mají " + x->value + " cm");
    if (wrongY)
        out.push_back(
            "objednán rozměr Y " + decimal(orderY) + " cm, data mají " + y->value + " cm");
}

// The ordered kind is spelled like the suggestion's values so that the two can be compared as
// text. An order with neither of the first two flags set counts as Prokovena, and a suggestion
// that is neither of the first two values falls to the last branch.
void compareBoard(const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    const Suggestion *board = find(findings, "Deska");
    if (!board)
        return;
    const std::string ordered = order.Jednostranna ? "Jednostranna"
        : order.Oboustranna                        ? "Oboustranna"
                                                   : "Prokovena";
    if (board->value == ordered)
        return;
    const std::string what = order.Jednostranna ? "objednána jednostranná deska"
        : order.Oboustranna                     ? "objednána oboustranná deska"
                                                : "objednána prokovená deska";
    if (board->value == "Jednostranna") {
        out.push_back(what + ", data mají jen jednu vrstvu mědi");
    } else if (board->value == "Oboustranna") {
        out.push_back(what + ", data mají dvě vrstvy mědi bez prokovů");
    } else {
        const Suggestion *layers = find(findings, "MedeneVrstvy");
        const Suggestion *vias = find(findings, "Prokovy");
        std::string detail = "vrstvy mědi: " + (layers ? layers->value : std::string("?"));
        if (vias && vias->value != "0")
            detail += ", prokovy: " + vias->value;
        out.push_back(what + ", data jsou pro prokovenou desku (" + detail + ")");
    }
}

// The flag that contradicts the data is tested directly, so an order with neither mask flag set
// yields no sentence.
void compareMask(const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    const Suggestion *mask = find(findings, "Maska");
    if (!mask)
        return;
    if (mask->value == "Smaskou" && order.BezMasky)
        out.push_back("objednáno bez nepájivé masky, data mají vrstvu masky");
    else if (mask->value == "BezMasky" && order.Smaskou)
        out.push_back("objednána nepájivá maska, data nemají vrstvu masky");
}

// The suggestion only tells that the data speak about print at all; the sides are counted from the
// layers themselves. A layer that failed to read or holds no features does not count as print.
void comparePrint(const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    if (!find(findings, "Potisk"))
        return;
    bool top = false, bottom = false;
    for (const LayerFinding &layer : findings.layers) {
        if (!layer.error.empty() || !layer.hasFeatures)
            continue;
        top = top || layer.kind == LayerKind::SilkTop;
        bottom = bottom || layer.kind == LayerKind::SilkBottom;
    }
    const std::string has = top && bottom ? "data mají potisk na obou stranách"
        : top                             ? "data mají potisk jen na straně součástek"
        : bottom                          ? "data mají potisk jen na straně spojů"
                                          : "data nemají potisk";
    if (order.OboustrannyPotisk && !(top && bottom))
        out.push_back("objednán oboustranný potisk, " + has);
    else if (order.JednostranyPotisk && top == bottom)
        out.push_back("objednán jednostranný potisk, " + has);
    else if (order.BezPotisku && (top || bottom))
        out.push_back("objednáno bez potisku, " + has);
}

void compareDrilling(
    const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    // Read layers only: an input that gave none says nothing about holes.
    if (findings.layers.empty())
        return;
    // No suggestion means there is no drill file, while a value of "0" means one without holes.
    // Both count as not drilled, but the sentence tells them apart.
    const Suggestion *holes = find(findings, "Otvory");
    const Suggestion *perBoard = find(findings, "RucneVrtanaOtvoru");
    const std::string none = holes ? "data nemají žádné otvory" : "data nemají vrtací soubor";
    const bool drilled = holes && holes->value != "0";
    if (order.StrojneVrtana && !drilled) {
        out.push_back("objednáno strojní vrtání, " + none);
    } else if (order.Nevrtana && drilled) {
        out.push_back("objednána deska bez vrtání, data mají otvory: " + holes->value);
    } else if (order.RucneVrtana) {
        // An ordered count of 0 is not compared. With 120 ordered and 118 holes on the board, the
        // sentence names both numbers.
        const Extended ordered = number(order.RucneVrtanaOtvoru);
        if (!drilled)
            out.push_back("objednáno ruční vrtání, " + none);
        else if (perBoard && ordered > 0 && ordered != number(perBoard->value))
            out.push_back("objednáno ruční vrtání (otvorů: " + decimal(ordered)
                + "), data mají na desce otvory: " + perBoard->value);
    }
    // Checked apart from the drilling kinds above, so an order can get a sentence from each.
    const Suggestion *pins = find(findings, "DigitalizacePocet");
    const Extended orderedPins = number(order.DigitalizacePocet);
    if ((order.DigitalizaceVrtacky || order.DigitalizaceVse) && pins && orderedPins > 0
        && orderedPins != number(pins->value))
        out.push_back("objednána digitalizace (pinů: " + decimal(orderedPins)
            + "), data mají na desce otvory: " + pins->value);
}

void compareMillingAndScoring(
    const Findings &findings, const OrderInputs &order, std::vector<std::string> &out)
{
    if (const Suggestion *milling = find(findings, "Frezovani"); milling && !order.Frezovani)
        out.push_back("objednáno bez frézování, " + milling->reason);
    // Panel counts are compared only when scoring is ordered and the data give both directions.
    // They are compared as numbers without a tolerance, so 2 and 2.0 agree.
    const Suggestion *across = find(findings, "DrazkaX");
    const Suggestion *down = find(findings, "DrazkaY");
    if (across && down && order.Drazkovani
        && (number(order.DrazkaX) != number(across->value)
            || number(order.DrazkaY) != number(down->value)))
        out.push_back("objednáno drážkování " + order.DrazkaX + " × " + order.DrazkaY
            + ", data mají panel " + across->value + " × " + down->value);
}

} // namespace

std::vector<std::string> CompareWithOrder(const Findings &findings, const OrderInputs &order)
{
    std::vector<std::string> notes;
    // Data that could not be read prove nothing against the order, so the list stays empty.
    if (!findings.error.empty())
        return notes;
    compareSize(findings, order, notes);
    compareBoard(findings, order, notes);
    compareMask(findings, order, notes);
    comparePrint(findings, order, notes);
    compareDrilling(findings, order, notes);
    compareMillingAndScoring(findings, order, notes);
    return notes;
}

} // namespace BoardData
