/*
 * Builds the quote of one order as plain text and HTML, together with its number, a short summary
 * and a mail link. BuildQuote checks for refusals around the calculation, sets number and dates,
 * and lets buildModel gather finished strings in a QuoteModel, which renderPlain and renderHtml
 * only lay out. SummarizeQuote applies the same refusals and the same addFigures to a result its
 * caller already has, so the summary and the document show the same amounts. BuildInquiryMail
 * works on a quote text handed to it. No state is kept between calls.
 */
#include "pricing/quote_text.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/calculation.h"
#include "pricing/dispatch_date.h"
#include "pricing/no_price_reason.h"
#include "pricing/wording.h"

#include <map>
#include <vector>

namespace {

constexpr std::string_view Title = "Orientační kalkulace plošného spoje";
constexpr std::string_view Notice =
    "Ceny jsou orientační, podle uvedeného ceníku. Závaznou cenu Vám rádi sdělíme na dotaz.";
constexpr std::string_view Impossible = "Zakázku v této podobě nelze vyrobit";
// Stands in for the quote in the mail body when the link would be too long. It tells the reader
// that the text is on the clipboard, so it holds only if the caller has put it there.
constexpr std::string_view PasteNote =
    "Kalkulace je pro odkaz v e-mailu příliš dlouhá. Program ji zkopíroval do schránky, vložte "
    "ji prosím sem (Ctrl+V).";

// Label and value are raw text: the renderers add the colon, and renderHtml does the escaping.
// Markup placed here would show up literally in the HTML.
struct Entry
{
    std::string label;
    std::string value;
};

// One priced row: what, how many at what price where there is a count, and the amount with VAT.
struct PriceRow
{
    std::string label;
    std::string quantity; // "12 ks × 402,00 Kč"; empty for a row without a count
    std::string amount;
};

// One line for each VAT rate, not for each row: rows that share a rate are added together before
// they get here.
struct VatLine
{
    int rate = 0;
    std::string amount;
};

// What the quote says, in order; the plain and the HTML form are two renderings of it.
struct QuoteModel
{
    // Stays empty when the context asks for no letterhead; both renderers then leave out the
    // block.
    std::vector<std::string> firm;
    std::string number;
    std::vector<Entry> heading;
    std::vector<Entry> inputs;
    // Decides which of the fields below count. When false, `failure` is set and the prices, totals
    // and `masters` stay empty; `area` is filled either way.
    bool priced = false;
    std::vector<PriceRow> prices;
    std::string net; // the total without VAT
    std::vector<VatLine> vat;
    std::string total; // with VAT
    // Neither renderer prints this or `perPiece`; SummarizeQuote reads them.
    std::string vatTotal; // of all rates
    std::string perPiece; // the total divided by the count
    std::string masters;
    std::string area;
    std::string failure; // why the order cannot be made
};

// The separator goes in only once something has been written, so a missing part leaves no stray
// comma: "" and "celé DPS" give just "celé DPS".
std::string joinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string joined;
    for (const std::string_view part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += separator;
        joined += part;
    }
    return joined;
}

// A negative index means nothing is selected. List texts are held in code page 1250 and have to be
// converted before they join the UTF-8 quote.
std::string listItem(const ListInput &list)
{
    return list.index < 0 ? std::string("nevybrán") : Cp1250ToUtf8(list.text);
}

// Formats the figure as it stands, without rounding; the overload for numbers rounds to two
// decimals first and then comes here.
std::string money(std::string_view figure)
{
    return CzechNumber(figure) + " Kč";
}

std::string money(Editace::Extended amount)
{
    return money(Editace::NumberToText(2, amount));
}

// "0.80 dm2" as "0,80 dm2": the number before the unit in Czech form.
std::string czechFigure(std::string_view figure)
{
    const std::size_t space = figure.find(' ');
    if (space == std::string_view::npos)
        return CzechNumber(figure);
    // The second part starts at the space itself, so the gap and the unit are carried over
    // unchanged.
    return CzechNumber(figure.substr(0, space)) + std::string(figure.substr(space));
}

// A figure as shown, to the hundredth, so that the sums in the quote are those of what it shows.
Editace::Extended shownValue(const std::string &figure)
{
    // Parses, writes with two decimals and parses again: 402.004 counts as 402.00 from here on,
    // just as the customer sees it.
    return Editace::TextToNumber(Editace::NumberToText(2, Editace::TextToNumber(figure)));
}

// The order of the calls to `add` is the order of the lines in both renderings. Milling, grooving
// and digitization appear only when ordered, while the other inputs always get a line, even when
// the answer is that there is none.
std::vector<Entry> inputsInWords(
    const OrderInputs &in, const std::optional<std::chrono::year_month_day> &dispatch)
{
    std::vector<Entry> lines;
    const auto add = [&lines](std::string label, std::string value) {
        lines.push_back({std::move(label), std::move(value)});
    };
    add("Rozměr", SizeWords(in));
    add("Počet kusů", TypedNumber(in.Pocet));
    add("Deska", BoardWords(in));
    add("Materiál", listItem(in.Material));
    std::string term = listItem(in.Termin);
    // The date is added to the term's own line, so a term without a dispatch date simply stands
    // alone.
    if (dispatch)
        term += " – expedice nejpozději " + CzechDate(*dispatch) + " (orientační)";
    add("Termín výroby", std::move(term));
    add("Maska", in.Smaskou ? "s nepájivou maskou" : "bez nepájivé masky");
    // The first flag that is set wins: tinning hides passivation, and lacquer is what remains when
    // neither is set. The print and master choices below work the same way, with the last text as
    // the fallback.
    add("Povrchová úprava", in.Cinovani ? "cínování (HAL)" : in.Pasivace ? "pasivace" : "lakování");
    add("Potisk",
        in.OboustrannyPotisk       ? "oboustranný"
            : in.JednostranyPotisk ? "jednostranný"
                                   : "bez potisku");
    if (in.RucneVrtana)
        add("Vrtání", "ručně vrtaná, otvorů na desku: " + TypedNumber(in.RucneVrtanaOtvoru));
    else
        add("Vrtání", in.StrojneVrtana ? "strojně vrtaná" : "nevrtaná");
    if (in.Frezovani) {
        add("Frézování",
            "pojezd frézy 1 mm: " + TypedNumber(in.FR1) + " cm, 2 mm: " + TypedNumber(in.FR2)
                + " cm, 3 mm: " + TypedNumber(in.FR3) + " cm");
    }
    if (in.Drazkovani) {
        add("Drážkování",
            "rozložení na přířezu " + std::to_string(SpinFieldValue(in.DrazkaX)) + " × "
                + std::to_string(SpinFieldValue(in.DrazkaY)));
    }
    add("Předloha",
        in.NaPauzaku     ? "na pauzovacím papíře"
            : in.NaFilmu ? "na fólii nebo filmu"
            : in.Eagle   ? "návrhový systém EAGLE"
            : in.Jiny    ? "jiný elektronický formát"
                         : "na papíře");
    add("Počet motivů na předloze", TypedNumber(in.PocetMotivu));
    if (in.DigitalizaceVrtacky || in.DigitalizaceVse) {
        // At least one of the two boxes is ticked here, so the list before the pin count is never
        // empty. Both share the one count.
        add("Digitalizace",
            joinNonEmpty({in.DigitalizaceVrtacky ? "dat pro vrtačku" : "",
                             in.DigitalizaceVse ? "celé DPS" : ""},
                ", ")
                + ", počet pinů na DPS: " + TypedNumber(in.DigitalizacePocet));
    }
    return lines;
}

// The priced rows, the totals with and without VAT and the VAT of a priced order.
void addFigures(QuoteModel &model, const OrderInputs &inputs, const OrderResult &result,
    const PriceDataSet &prices)
{
    // The rows as the calculation adds them up: the boards, then preparation, films and
    // digitization, each with VAT. The amount without VAT is taken from each row's amount, so
    // that base and VAT add up to the total to the hundredth.
    using Editace::Extended;
    // Declared before the first calculation so that it lives through all the arithmetic of this
    // function.
    const Editace::ExtendedPrecision precision;
    const Extended count = Editace::TextToNumber(inputs.Pocet);
    const Extended piece = shownValue(result.Cena);
    // The shown piece price is multiplied and the product rounded again, so the row can be checked
    // by hand: 12 pieces at 402.00 give 4824.00.
    const Extended boards = shownValue(Editace::NumberToText(2, count * piece));
    struct Amount
    {
        std::string label;
        std::string quantity;
        Extended gross;
        // Points into `prices`, which outlives this local table. The text is turned into a rate
        // only for rows that are kept.
        const std::string *rateSetting;
    };
    const Amount amounts[] = {
        {"Plošný spoj", TypedNumber(inputs.Pocet) + " ks × " + money(result.Cena), boards,
            &prices.SazbaDPS},
        {"Tech. příprava", "", shownValue(result.CenaPriprava), &prices.SazbaTech},
        {"Digitalizace", "", shownValue(result.CenaDigit), &prices.SazbaDigit},
        {"Filmová předloha", "", shownValue(result.CenaFilm), &prices.SazbaFilm},
    };
    Extended net = 0;
    // Keyed by rate, so the VAT lines come out in ascending order of rate with no rate listed
    // twice.
    std::map<int, Extended> vatByRate;
    for (const Amount &amount : amounts) {
        // The amounts are already rounded, so anything that would show as 0,00 is dropped here. It
        // also keeps a rate that no remaining row uses from getting a VAT line.
        if (amount.gross == 0)
            continue;
        model.prices.push_back({amount.label, amount.quantity, money(amount.gross)});
        const std::uint8_t rate = VatRate(*amount.rateSetting);
        // Net is rounded row by row, and VAT is what is left of the gross. With a gross of 100.00
        // and a net of 82.64 the VAT is 17.36; rounding both separately could miss the gross by a
        // hundredth.
        const Extended rowNet = Editace::TextToNumber(
            Editace::NumberToText(2, Editace::NetFromGross(rate, amount.gross)));
        net = net + rowNet;
        // A rate met for the first time gets a new entry, and later rows with the same rate add to
        // it.
        Extended &vat = vatByRate[rate];
        vat = vat + (amount.gross - rowNet);
    }
    model.net = money(net);
    Extended vatTotal = 0;
    for (const auto &[rate, vat] : vatByRate) {
        model.vat.push_back({rate, money(vat)});
        vatTotal = vatTotal + vat;
    }
    model.vatTotal = money(vatTotal);
    // Taken from the calculation, whereas net and VAT are summed here. They agree only while the
    // rows above are rounded and chosen as the calculation does it, so a change there has to be
    // followed here.
    model.total = money(result.CenaCelkem);
    // Spreads the whole total, preparation and films included, and so can exceed the piece price
    // in the first row: 9127.00 for 12 pieces gives 760.58. countRefusal has to run first, because
    // it rules out a zero count and a quotient that overflows.
    model.perPiece =
        money(Editace::NumberToText(2, Editace::TextToNumber(result.CenaCelkem) / count));
    // Dereferenced directly, so a result with a price must carry this value; both callers check
    // hasPrice() before they call.
    model.masters = *result.PocetPredloh;
}

// Reads the number, the validity date and the dispatch date from `quote`, so BuildQuote has to set
// these three before the call.
QuoteModel buildModel(const OrderInputs &inputs, const OrderResult &result,
    const PriceDataSet &prices, const QuoteContext &context, const Quote &quote)
{
    QuoteModel model;
    const FirmContact &firm = context.firm;
    // Each line is taken by value because the elements of an initializer list are const; the move
    // below then empties only this copy.
    for (std::string line : {joinNonEmpty({firm.name, firm.business}, ", "),
             joinNonEmpty({firm.street, firm.city}, ", "),
             firm.phone.empty() ? std::string() : "Tel/Fax/Zázn.: " + firm.phone,
             firm.email.empty() ? std::string() : "E-mail: " + firm.email,
             firm.web.empty() ? std::string() : "Web: " + firm.web}) {
        if (context.letterhead && !line.empty())
            model.firm.push_back(std::move(line));
    }

    model.number = quote.number;
    model.heading.push_back({"Datum", CzechDate(context.date)});
    model.heading.push_back({"Platnost nabídky do", CzechDate(quote.validUntil)});
    // The identity is separate from the line count that PriceListRefusal checks, so a quote can
    // get this far without one. The heading then says so instead of leaving the line out.
    if (context.priceList) {
        const PriceListIdentity &list = *context.priceList;
        model.heading.push_back({"Ceník",
            list.fileName + " ze dne " + CzechDate(LocalDate(list.modified)) + ", otisk "
                + list.hash});
    } else {
        model.heading.push_back({"Ceník", "nenačten, soubor ceníku nelze přečíst"});
    }

    model.inputs = inputsInWords(inputs, quote.dispatch);

    model.priced = result.hasPrice();
    // Set before the early return below, because the area is printed for an order without a price
    // too.
    model.area = czechFigure(result.Plocha) + " / ks, celkem " + czechFigure(result.PlochaCelkem);
    if (!model.priced) {
        model.failure = std::string(Impossible) + ": " + NoPriceExplanation(result);
        return model;
    }

    addFigures(model, inputs, result, prices);
    return model;
}

} // namespace

std::string NoPriceExplanation(const OrderResult &result)
{
    if (!result.Info.empty())
        return result.Info;
    if (const NoPriceReasonText *text = FindNoPriceReasonText(result.noPriceReason))
        return std::string(text->czech);
    // Reached when the run left no message and the reason has no text of its own. Callers thus
    // still get a sentence, which matters to BuildInquiryMail: it takes an empty explanation to
    // mean that the order has a price.
    return "Zvolenou kombinaci nelze vyrobit.";
}

namespace {

std::string vatLabel(const VatLine &line)
{
    return "DPH " + std::to_string(line.rate) + " %";
}

// `line` ends each line with a line feed, so a blank line is an empty call and the text ends with
// a line break. The mail link relies on bare line feeds here.
std::string renderPlain(const QuoteModel &model)
{
    std::string text;
    const auto line = [&text](std::string_view content) {
        text += content;
        text += '\n';
    };
    const auto entry = [&line](std::string_view label, std::string_view value) {
        std::string content(label);
        content += ": ";
        content += value;
        line(content);
    };
    for (const std::string &firmLine : model.firm)
        line(firmLine);
    if (!model.firm.empty())
        line("");
    line(std::string(Title) + " č. " + model.number);
    for (const Entry &heading : model.heading)
        entry(heading.label, heading.value);
    line("");
    for (const Entry &input : model.inputs)
        entry(input.label, input.value);
    line("");
    if (model.priced) {
        line("Položky (ceny s DPH):");
        // A row with a count reads "12 ks × 402,00 Kč = 4 824,00 Kč"; one without shows the amount
        // alone, with no equals sign.
        for (const PriceRow &row : model.prices)
            entry(row.label, row.quantity.empty() ? row.amount : row.quantity + " = " + row.amount);
        entry("Celkem bez DPH", model.net);
        for (const VatLine &vat : model.vat)
            entry(vatLabel(vat), vat.amount);
        entry("Celkem s DPH", model.total);
        line("");
        entry("Doporučený počet předloh (orientační)", model.masters);
    } else {
        line(model.failure);
    }
    entry("Plocha", model.area);
    line("");
    line(Notice);
    return text;
}

// Text from the model passes through EscapeHtml at the point where it is inserted, since it holds
// what the user typed and what the price list says. A new field needs the same treatment.
std::string renderHtml(const QuoteModel &model)
{
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += EscapeHtml(Title);
    html += "</title>\n</head>\n<body>\n";

    if (!model.firm.empty()) {
        html += "<p>";
        for (std::size_t i = 0; i < model.firm.size(); ++i) {
            if (i > 0)
                html += "<br>\n";
            // The first line present is the bold one. That is the firm's name and business, or the
            // address when both of those are empty.
            html += i == 0 ? "<b>" + EscapeHtml(model.firm[i]) + "</b>" : EscapeHtml(model.firm[i]);
        }
        html += "</p>\n";
    }
    html += "<h2>";
    // The number stays with its "č." when the heading wraps.
    html += EscapeHtml(std::string(Title)) + " č.&nbsp;" + EscapeHtml(model.number);
    html += "</h2>\n<p>";
    for (std::size_t i = 0; i < model.heading.size(); ++i) {
        if (i > 0)
            html += "<br>\n";
        html += EscapeHtml(model.heading[i].label) + ": " + EscapeHtml(model.heading[i].value);
    }
    html += "</p>\n<h3>Zadání</h3>\n<table cellspacing=\"0\" cellpadding=\"2\">\n";
    for (const Entry &input : model.inputs) {
        html += "<tr><th align=\"left\">" + EscapeHtml(input.label) + ":</th><td>"
            + EscapeHtml(input.value) + "</td></tr>\n";
    }
    html += "</table>\n<h3>Cena</h3>\n";

    // Both branches leave a paragraph open, and the area line after them closes it. A change to
    // one branch has to keep that tag balanced.
    if (model.priced) {
        html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
                "<tr><th align=\"left\">Položka</th><th align=\"right\">Množství × cena</th>"
                "<th align=\"right\">Cena s DPH</th></tr>\n";
        for (const PriceRow &row : model.prices) {
            html += "<tr><td>" + EscapeHtml(row.label) + "</td><td align=\"right\">"
                + EscapeHtml(row.quantity) + "</td><td align=\"right\">" + EscapeHtml(row.amount)
                + "</td></tr>\n";
        }
        // The label spans the first two columns, so the sums stand under the row amounts. Header
        // cells make the final total bold.
        const auto sumRow = [&html](std::string_view label, std::string_view amount, bool bold) {
            const std::string cell = bold ? "th" : "td";
            html += "<tr><" + cell + " align=\"left\" colspan=\"2\">" + EscapeHtml(label) + "</"
                + cell + "><" + cell + " align=\"right\">" + EscapeHtml(amount) + "</" + cell
                + "></tr>\n";
        };
        sumRow("Celkem bez DPH", model.net, false);
        for (const VatLine &vat : model.vat)
            sumRow(vatLabel(vat), vat.amount, false);
        sumRow("Celkem s DPH", model.total, true);
        html += "</table>\n";
        html += "<p>Doporučený počet předloh (orientační): " + EscapeHtml(model.masters) + "<br>\n";
    } else {
        html += "<p><b>" + EscapeHtml(model.failure) + "</b></p>\n<p>";
    }
    html += "Plocha: " + EscapeHtml(model.area) + "</p>\n";
    html += "<p><i>" + EscapeHtml(Notice) + "</i></p>\n</body>\n</html>\n";
    return html;
}

} // namespace

// Keeps the build setting inside this source file: users of the header call the function and need
// no definition of the macro.
int DefaultQuoteValidityDays()
{
    return TESSAROQUINT_QUOTE_VALIDITY_DAYS;
}

std::string PriceListRefusal(const QuoteContext &context)
{
    if (context.priceListLines >= DataFileLineCount)
        return {};
    std::string file = context.priceListPath;
    // The name shown comes from the path, else from the identity, else from the standard file
    // name, so the message always names a file even when nothing could be read.
    if (file.empty())
        file = context.priceList ? context.priceList->fileName : std::string(DataFileName);
    // No lines at all means the list did not load; a count between that and the full one is
    // reported as incomplete, with both numbers.
    if (context.priceListLines <= 0)
        return "Ceník " + file
            + " se nepodařilo načíst. Kalkulaci ani ceny podle počtu nelze vystavit.";
    return "Ceník " + file + " není úplný (má jen " + std::to_string(context.priceListLines) + " z "
        + std::to_string(DataFileLineCount)
        + " řádků), jeho ceny mohou být chybné. Kalkulaci ani ceny podle počtu z něj nelze "
          "vystavit; obnovte prosím soubor ceníku.";
}

std::string QuoteNumber(const OrderInputs &inputs, const QuoteContext &context)
{
    // Every input by name with its length, then the price list's hash: one order on one list, one
    // number, and no text of one field can pass for another field's.
    std::string key;
    // A field N holding "12" adds "N 2=12" and a line feed. Names, order and format all feed the
    // hash, so renaming, adding or reordering a field changes the numbers of the same orders.
    const auto add = [&key](std::string_view name, std::string_view value) {
        key.append(name);
        key += ' ';
        key += std::to_string(value.size());
        key += '=';
        key.append(value);
        key += '\n';
    };
    // The text goes in as typed: "12" and "12.0" give different numbers even though they mean the
    // same count.
    for (const OrderInputs::TextEntry &entry : OrderInputs::textEntries())
        add(entry.name, inputs.*entry.member);
    for (const OrderInputs::CheckBoxEntry &entry : OrderInputs::checkBoxEntries())
        add(entry.name, inputs.*entry.member ? "1" : "0");
    for (const OrderInputs::RadioGroupEntry &group : OrderInputs::radioGroups()) {
        const OrderInputs::Choice *choice = inputs.selected(group);
        add(group.name, choice ? choice->name : "-");
    }
    for (const OrderInputs::ListEntry &entry : OrderInputs::listEntries()) {
        const ListInput &list = inputs.*entry.member;
        // The position counts along with the text, so the same name at another place in the list
        // gives another number.
        add(entry.name, std::to_string(list.index) + ':' + list.text);
    }
    // The firm, the validity and the letterhead are left out of the key, so the quote in the mail,
    // built without letterhead, keeps the number of the printed one.
    add("", context.priceList ? context.priceList->hash : std::string("-"));

    const auto &date = context.date;
    // Pads to two digits, 7 to "07", so that month and day have a fixed width in the number.
    const auto two = [](unsigned value) {
        return std::string(1, static_cast<char>('0' + value / 10 % 10))
            + static_cast<char>('0' + value % 10);
    };
    // 64 bits: among a million quotes of one day two share a number with odds of about 1 in 37
    // million.
    return std::to_string(static_cast<int>(date.year())) + two(static_cast<unsigned>(date.month()))
        + two(static_cast<unsigned>(date.day())) + '-'
        + Sha256Hex(key).substr(0, QuoteNumberHexDigits);
}

namespace {

std::string sizeRefusal(const OrderInputs &inputs)
{
    const Editace::ExtendedPrecision precision;
    // Written as "not greater than zero" so that a value that is not a number is refused too; a
    // test for "at most zero" would let it through.
    if (!(Editace::TextToNumber(inputs.X) > 0) || !(Editace::TextToNumber(inputs.Y) > 0))
        return "Deska nemá rozměr (" + TypedNumber(inputs.X) + " × " + TypedNumber(inputs.Y)
            + " cm): kalkulaci lze vystavit jen pro desku s rozměry.";
    return {};
}

// Nothing to quote for no pieces, and no price per piece where the count is too small to divide
// by. The window's labels show what the calculation gives all the same.
std::string countRefusal(const OrderInputs &inputs, const OrderResult &result)
{
    const Editace::ExtendedPrecision precision;
    const Editace::Extended count = Editace::TextToNumber(inputs.Pocet);
    if (!(count > 0))
        return "Počet kusů je " + TypedNumber(inputs.Pocet)
            + ": kalkulaci lze vystavit jen pro kladný počet kusů.";
    // Only a priced order is divided by its count, so the overflow matters only there; a count
    // that is not positive has already been refused.
    if (result.hasPrice() && !Editace::IsFinite(Editace::TextToNumber(result.CenaCelkem) / count))
        return TinyCountRefusal;
    return {};
}

std::string totalRefusal(const OrderResult &result)
{
    const Editace::ExtendedPrecision precision;
    // An order without a price passes, because it still gets a quote that explains why. Only a
    // priced order that comes to nothing is refused.
    if (result.hasPrice() && !(Editace::TextToNumber(result.CenaCelkem) > 0))
        return "Zakázka vychází na " + money(result.CenaCelkem)
            + ", ceník pro ni zřejmě nemá ceny. Takovou kalkulaci nelze vystavit.";
    return {};
}

// Gives no date when no term is selected, and passes on whatever DispatchDate answers for the
// selected one.
std::optional<std::chrono::year_month_day> dispatchOf(
    const OrderInputs &inputs, const QuoteContext &context)
{
    if (inputs.Termin.index < 0)
        return std::nullopt;
    return DispatchDate(Cp1250ToUtf8(inputs.Termin.text), context.date);
}

} // namespace

QuoteSummary SummarizeQuote(const OrderInputs &inputs, const OrderResult &result,
    const PriceDataSet &prices, const QuoteContext &context)
{
    const Editace::ExtendedPrecision precision;
    QuoteSummary summary;
    // All four checks run while the list is built, before the loop looks at the first, so each
    // must cope with input that another refuses. The first message in the list wins, in the order
    // BuildQuote uses.
    for (const std::string &refusal : {PriceListRefusal(context), sizeRefusal(inputs),
             countRefusal(inputs, result), totalRefusal(result)}) {
        if (!refusal.empty()) {
            summary.refusal = refusal;
            return summary;
        }
    }
    summary.dispatch = dispatchOf(inputs, context);
    // Only a vessel for addFigures: the totals are copied out, and the rows are dropped with it.
    QuoteModel model;
    summary.priced = result.hasPrice();
    if (!summary.priced)
        summary.noPrice = NoPriceExplanation(result);
    if (summary.priced) {
        addFigures(model, inputs, result, prices);
        summary.total = model.total;
        summary.net = model.net;
        summary.vat = model.vatTotal;
        summary.perPiece = model.perPiece;
    }
    return summary;
}

Quote BuildQuote(const OrderInputs &inputs, const PriceDataSet &prices, const QuoteContext &context)
{
    Quote quote;
    // Comes before the calculation, so an incomplete list is never used to work out a price.
    quote.refusal = PriceListRefusal(context);
    if (!quote.refusal.empty())
        return quote;

    const Editace::ExtendedPrecision precision;
    quote.refusal = sizeRefusal(inputs);
    if (!quote.refusal.empty())
        return quote;
    const OrderResult result = Calculate(inputs, prices);
    // These two need the result, which is why they follow Calculate while the size is checked
    // before it.
    for (const std::string &refusal : {countRefusal(inputs, result), totalRefusal(result)}) {
        if (!refusal.empty()) {
            quote.refusal = refusal;
            return quote;
        }
    }

    // Set only after the last refusal, so a refused quote has neither number nor texts.
    quote.number = QuoteNumber(inputs, context);
    // Going through a day count carries over month and year ends: 2027-01-20 plus 14 days is
    // 2027-02-03.
    quote.validUntil = std::chrono::year_month_day{
        std::chrono::sys_days{context.date} + std::chrono::days{context.validityDays}};
    quote.dispatch = dispatchOf(inputs, context);
    const QuoteModel model = buildModel(inputs, result, prices, context, quote);
    quote.priced = model.priced;
    if (!quote.priced)
        quote.noPrice = NoPriceExplanation(result);
    // Rendered for an order without a price as well; the texts then carry the explanation in place
    // of the price table.
    quote.plain = renderPlain(model);
    quote.html = renderHtml(model);
    return quote;
}

std::string InquirySubject(const OrderInputs &order)
{
    std::string subject = "Poptávka DPS " + SizeWords(order) + ", " + CountWords(order);
    if (order.Termin.index >= 0)
        subject += ", " + Cp1250ToUtf8(order.Termin.text);
    return subject;
}

// Tries up to three bodies, each shorter than the last: the quote with the order line, the note
// with the order line, and the note alone.
InquiryMail BuildInquiryMail(std::string_view address, const OrderInputs &order,
    std::string_view noPrice, std::string_view quote, std::string_view orderLine)
{
    // Mail links break lines with CR LF.
    const auto withCrLf = [](std::string_view text) {
        std::string converted;
        // Puts a carriage return before every line feed, so the text must come with bare line
        // feeds; one that already had CR LF would get the return twice.
        for (const char c : text) {
            if (c == '\n')
                converted += '\r';
            converted += c;
        }
        return converted;
    };
    // An order the price list cannot price needs the firm's own answer, and the mail asks for it.
    const std::string request = noPrice.empty()
        ? std::string("poptávám plošné spoje podle kalkulace níže.")
        : "prosím o Vaši odpověď k zakázce níže: podle ceníku ji v této podobě nelze vyrobit ("
            + std::string(noPrice) + "). Sdělte mi prosím, zda a za kolik ji můžete vyrobit.";
    const std::string opening = "Dobrý den,\n\n" + request
        + "\n\n"
          "Jméno: \n"
          "Firma: \n"
          "Telefon: \n\n"
          "Data desky (Gerber, vrtací data) přikládám k tomuto e-mailu.\n\n";
    std::string line(orderLine);
    // The saved line ends with its own line break, and the closing text adds one again.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const std::string closing =
        "\nZakázka pro program (uložená zakázka, pro obsluhu):\n" + line + "\n";
    const std::string head = "mailto:" + std::string(address)
        + "?subject=" + PercentEncode(InquirySubject(order)) + "&body=";
    const auto link = [&](std::string_view body, std::string_view end) {
        // Line ends are converted before encoding, so each break becomes %0D%0A. Length is
        // measured on the encoded link, where one "č" takes six characters, %C4%8D, so a Czech
        // quote reaches the limit much sooner than its letter count suggests.
        return head
            + PercentEncode(withCrLf(std::string(opening) + std::string(body) + std::string(end)));
    };
    InquiryMail mail;
    mail.link = link(quote, closing);
    // A link of exactly the limit already counts as too long. When this is false, the caller has
    // to supply the quote by way of the clipboard.
    mail.wholeQuote = mail.link.size() < MailLinkLimit;
    if (!mail.wholeQuote) {
        // The order line lets the staff open the order; it stays where it fits.
        const std::string note = std::string(PasteNote) + "\n";
        mail.link = link(note, closing);
        if (mail.link.size() >= MailLinkLimit)
            mail.link = link(note, "");
    }
    return mail;
}
