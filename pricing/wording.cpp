/*
 * Words the calculation's figures, typed numbers, dates and order choices in Czech, and escapes
 * text for HTML and links. Computed numbers become text through NumberToText first, and the text
 * form of CzechNumber then groups the digits and swaps the point for a comma. The pieces of the
 * order go through TypedNumber instead, which does not group. The functions share no state, so
 * they can be called in any order.
 */
#include "pricing/wording.h"

#include "Editace/Editace.h"

namespace {

// An empty part passes, so CzechNumber checks for a missing integer part itself; "5." is accepted
// and becomes "5,".
bool digitsOnly(std::string_view part)
{
    return part.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::string CzechNumber(std::string_view figure)
{
    const std::size_t digitsStart = !figure.empty() && figure.front() == '-' ? 1 : 0;
    const std::size_t point = figure.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? figure.size() : point;
    if (integerEnd == digitsStart
        || !digitsOnly(figure.substr(digitsStart, integerEnd - digitsStart))
        || (point != std::string_view::npos && !digitsOnly(figure.substr(point + 1))))
        return std::string(figure);

    constexpr std::string_view NoBreakSpace = "\u00A0";
    std::string czech(figure.substr(0, digitsStart));
    for (std::size_t i = digitsStart; i < integerEnd; ++i) {
        // Counts the digits still to come: in "9127" three are left at the 1, so the space goes
        // before it. The first digit is exempt, or "-127" would get a space after its sign.
        if (i > digitsStart && (integerEnd - i) % 3 == 0)
            czech += NoBreakSpace;
        czech += figure[i];
    }
    if (point != std::string_view::npos) {
        czech += ',';
        czech += figure.substr(point + 1);
    }
    return czech;
}

std::string CzechNumber(Editace::Extended x, std::uint8_t decimals)
{
    if (!Editace::IsFinite(x))
        return "mimo rozsah";
    return CzechNumber(Editace::NumberToText(decimals, x));
}

std::string TypedNumber(std::string_view text)
{
    std::string number = Editace::NumberToText(6, Editace::TextToNumber(text));
    const std::size_t point = number.find('.');
    // Without a point the zeros are part of the value: "100" must not shrink to "1". Stripping
    // stops at the point at the latest, so its index stays valid.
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

std::string CzechDate(std::chrono::year_month_day date)
{
    return std::to_string(static_cast<unsigned>(date.day())) + ". "
        + std::to_string(static_cast<unsigned>(date.month())) + ". "
        + std::to_string(static_cast<int>(date.year()));
}

std::string CzechPercentChange(Editace::Extended percent)
{
    std::string figure = Editace::NumberToText(1, percent);
    // Checked on the rounded text, because -0.04 is not zero until it is rounded to "-0.0".
    if (figure == "-0.0")
        figure = "0.0";
    std::string text = CzechNumber(figure);
    // The sign is exchanged last, as CzechNumber recognises just the ASCII hyphen.
    if (text.starts_with('-'))
        text.replace(0, 1, "−");
    else if (text != "0,0")
        text.insert(0, "+");
    return text + " %";
}

std::string BoardWords(const OrderInputs &order)
{
    return order.Prokovena ? "prokovená" : order.Oboustranna ? "oboustranná" : "jednostranná";
}

std::string SizeWords(const OrderInputs &order)
{
    return TypedNumber(order.X) + " × " + TypedNumber(order.Y) + " cm";
}

std::string CountWords(const OrderInputs &order)
{
    return TypedNumber(order.Pocet) + " ks";
}

std::string EscapeHtml(std::string_view text)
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

std::string PercentEncode(std::string_view text, std::string_view alsoKept)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be signed, and a negative value would index outside Hex. "č" is the
        // bytes C4 8D and gives "%C4%8D".
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_'
            || byte == '~' || (byte != 0 && alsoKept.find(c) != std::string_view::npos);
        if (kept) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        }
    }
    return encoded;
}
