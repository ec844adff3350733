#include "pricing/quote_text.h"

#include "Editace/Editace.h"
#include "data/cp1250.h"
#include "pricing/calculation.h"
#include "pricing/no_price_reason.h"

#include <vector>

namespace {

constexpr std::string_view Title = "Orientační kalkulace plošného spoje";
constexpr std::string_view Notice =
    "Ceny jsou orientační, podle uvedeného ceníku. Závaznou cenu Vám rádi sdělíme na dotaz.";
constexpr std::string_view Impossible = "Zakázku v této podobě nelze vyrobit";
constexpr std::string_view PasteNote =
    "Kalkulace je pro odkaz v e-mailu příliš dlouhá. Program ji zkopíroval do schránky, vložte "
    "ji prosím sem (Ctrl+V).";

struct Entry
{
    std::string label;
    std::string value;
};

struct PriceRow
{
    std::string label;
    std::string withVat;
    std::string withoutVat;
};

// What the quote says, in order; the plain and the HTML form are two renderings of it.
struct QuoteModel
{
    std::vector<std::string> firm;
    std::vector<Entry> heading;
    std::vector<Entry> inputs;
    bool priced = false;
    std::vector<PriceRow> prices;
    std::string total;
    std::string masters;
    std::string area;
    std::string warning; // the status message of a run that priced the order
    std::string failure; // why the order cannot be made
};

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

std::string listItem(const ListInput &list)
{
    return list.index < 0 ? std::string("nevybrán") : Cp1250ToUtf8(list.text);
}

std::string money(const std::string &figure)
{
    return figure + " Kč";
}

std::vector<Entry> inputsInWords(const OrderInputs &in)
{
    std::vector<Entry> lines;
    const auto add = [&lines](std::string label, std::string value) {
        lines.push_back({std::move(label), std::move(value)});
    };
    add("Rozměr", TypedNumber(in.X) + " × " + TypedNumber(in.Y) + " cm");
    add("Počet kusů", TypedNumber(in.Pocet));
    add("Deska", in.Prokovena ? "prokovená" : in.Oboustranna ? "oboustranná" : "jednostranná");
    add("Materiál", listItem(in.Material));
    add("Termín výroby", listItem(in.Termin));
    add("Maska", in.Smaskou ? "s nepájivou maskou" : "bez nepájivé masky");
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
        add("Digitalizace",
            joinNonEmpty({in.DigitalizaceVrtacky ? "dat pro vrtačku" : "",
                             in.DigitalizaceVse ? "celé DPS" : ""},
                ", ")
                + ", počet pinů na DPS: " + TypedNumber(in.DigitalizacePocet));
    }
    return lines;
}

QuoteModel buildModel(
    const OrderInputs &inputs, const OrderResult &result, const QuoteContext &context)
{
    QuoteModel model;
    const FirmContact &firm = context.firm;
    for (std::string line : {joinNonEmpty({firm.name, firm.business}, ", "),
             joinNonEmpty({firm.street, firm.city}, ", "),
             firm.phone.empty() ? std::string() : "Tel/Fax/Zázn.: " + firm.phone,
             firm.email.empty() ? std::string() : "E-mail: " + firm.email,
             firm.web.empty() ? std::string() : "Web: " + firm.web}) {
        if (!line.empty())
            model.firm.push_back(std::move(line));
    }

    model.heading.push_back({"Datum", CzechDate(context.date)});
    if (context.priceList) {
        const PriceListIdentity &list = *context.priceList;
        model.heading.push_back({"Ceník",
            list.fileName + " ze dne " + CzechDate(LocalDate(list.modified)) + ", otisk "
                + list.hash});
    } else {
        model.heading.push_back({"Ceník", "nenačten, soubor ceníku nelze přečíst"});
    }

    model.inputs = inputsInWords(inputs);

    // A run that ends early leaves PocetPredloh unwritten; that is the mark of an impossible order.
    model.priced = result.PocetPredloh.has_value();
    model.area = result.Plocha + " / ks, celkem " + result.PlochaCelkem;
    if (model.priced) {
        model.prices = {
            {"Plošný spoj / ks", money(result.Cena), money(result.CenaBD)},
            {"Tech. příprava", money(result.CenaPriprava), money(result.CenaPripravaBD)},
            {"Digitalizace", money(result.CenaDigit), money(result.CenaDigitBD)},
            {"Filmová předloha", money(result.CenaFilm), money(result.CenaFilmBD)},
        };
        model.total = money(result.CenaCelkem);
        model.masters = *result.PocetPredloh;
        model.warning = result.Info;
    } else {
        model.failure = std::string(Impossible) + ": " + NoPriceExplanation(result);
    }
    return model;
}

} // namespace

std::string NoPriceExplanation(const OrderResult &result)
{
    if (!result.Info.empty())
        return result.Info;
    if (const NoPriceReasonText *text = FindNoPriceReasonText(result.noPriceReason))
        return std::string(text->czech);
    return "Zvolenou kombinaci nelze vyrobit.";
}

namespace {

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
    line("");
    line(Title);
    for (const Entry &heading : model.heading)
        entry(heading.label, heading.value);
    line("");
    for (const Entry &input : model.inputs)
        entry(input.label, input.value);
    line("");
    if (model.priced) {
        for (const PriceRow &row : model.prices)
            entry(row.label, row.withVat + " s DPH (" + row.withoutVat + " bez DPH)");
        entry("Zakázka celkem", model.total + " s DPH");
        entry("Doporučený počet předloh (orientační)", model.masters);
    } else {
        line(model.failure);
    }
    entry("Plocha", model.area);
    if (!model.warning.empty()) {
        line("");
        entry("Upozornění", model.warning);
    }
    line("");
    line(Notice);
    return text;
}

std::string escapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string renderHtml(const QuoteModel &model)
{
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += escapeHtml(Title);
    html += "</title>\n</head>\n<body>\n";

    html += "<p>";
    for (std::size_t i = 0; i < model.firm.size(); ++i) {
        if (i > 0)
            html += "<br>\n";
        html += i == 0 ? "<b>" + escapeHtml(model.firm[i]) + "</b>" : escapeHtml(model.firm[i]);
    }
    html += "</p>\n<h2>";
    html += escapeHtml(Title);
    html += "</h2>\n<p>";
    for (std::size_t i = 0; i < model.heading.size(); ++i) {
        if (i > 0)
            html += "<br>\n";
        html += escapeHtml(model.heading[i].label) + ": " + escapeHtml(model.heading[i].value);
    }
    html += "</p>\n<h3>Zadání</h3>\n<table cellspacing=\"0\" cellpadding=\"2\">\n";
    for (const Entry &input : model.inputs) {
        html += "<tr><th align=\"left\">" + escapeHtml(input.label) + ":</th><td>"
            + escapeHtml(input.value) + "</td></tr>\n";
    }
    html += "</table>\n<h3>Cena</h3>\n";

    if (model.priced) {
        html +=
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
            "<tr><th></th><th align=\"right\">s DPH</th><th align=\"right\">bez DPH</th></tr>\n";
        for (const PriceRow &row : model.prices) {
            html += "<tr><td>" + escapeHtml(row.label) + "</td><td align=\"right\">"
                + escapeHtml(row.withVat) + "</td><td align=\"right\">" + escapeHtml(row.withoutVat)
                + "</td></tr>\n";
        }
        html += "<tr><th align=\"left\">Zakázka celkem</th><th align=\"right\">"
            + escapeHtml(model.total) + "</th><td></td></tr>\n</table>\n";
        html += "<p>Doporučený počet předloh (orientační): " + escapeHtml(model.masters) + "<br>\n";
    } else {
        html += "<p><b>" + escapeHtml(model.failure) + "</b></p>\n<p>";
    }
    html += "Plocha: " + escapeHtml(model.area) + "</p>\n";
    if (!model.warning.empty())
        html += "<p><b>Upozornění:</b> " + escapeHtml(model.warning) + "</p>\n";
    html += "<p><i>" + escapeHtml(Notice) + "</i></p>\n</body>\n</html>\n";
    return html;
}

} // namespace

Quote BuildQuote(const OrderInputs &inputs, const PriceDataSet &prices, const QuoteContext &context)
{
    const QuoteModel model = buildModel(inputs, Calculate(inputs, prices), context);
    return {model.priced, renderPlain(model), renderHtml(model)};
}

std::string CzechDate(std::chrono::year_month_day date)
{
    return std::to_string(static_cast<unsigned>(date.day())) + ". "
        + std::to_string(static_cast<unsigned>(date.month())) + ". "
        + std::to_string(static_cast<int>(date.year()));
}

std::string TypedNumber(std::string_view text)
{
    std::string number = Editace::NumberToText(6, Editace::TextToNumber(text));
    const std::size_t point = number.find('.');
    if (point != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
        else
            number[point] = ',';
    }
    if (number == "-0")
        number = "0";
    return number;
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_'
            || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

InquiryMail BuildInquiryMail(std::string_view address, std::string_view quote)
{
    // Mail links break lines with CR LF.
    const auto withCrLf = [](std::string_view text) {
        std::string converted;
        for (const char c : text) {
            if (c == '\n')
                converted += '\r';
            converted += c;
        }
        return converted;
    };
    const std::string head =
        "mailto:" + std::string(address) + "?subject=" + PercentEncode(InquirySubject) + "&body=";
    InquiryMail mail;
    mail.link = head + PercentEncode(withCrLf(quote));
    mail.wholeQuote = mail.link.size() < MailLinkLimit;
    if (!mail.wholeQuote)
        mail.link = head + PercentEncode(withCrLf(std::string(PasteNote) + "\n\n"));
    return mail;
}
