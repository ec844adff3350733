/*
 * Carries an order in the fragment of a page address and reads it back. Writing puts the key in
 * front of the compact JSON object, percent-encoded. Reading refuses a wrong key or an overlong
 * fragment first, then decodes the escapes in one pass and hands the plain bytes to ReadOrderLine.
 * Errors found before that call leave both the order and the field name empty.
 */
#include "order_io/order_link.h"

#include "pricing/wording.h"

#include <optional>

namespace {

// Takes both letter cases, so 'b' and 'B' both give 11. A missing value, unlike 0, lets the caller
// tell a bad digit from a real zero.
std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

} // namespace

std::string OrderFragment(const OrderInputs &order, const PriceDataSet &prices)
{
    // Letters, digits and the few marks that no mail program or chat takes as the end of a link
    // stay as they are; everything else, the JSON quotes and braces and every byte of a Czech
    // letter included, is percent-encoded.
    return std::string(OrderFragmentKey)
        + PercentEncode(WriteOrderObject(order, prices, true), ":,");
}

std::string OrderLink(std::string_view site, const OrderInputs &order, const PriceDataSet &prices)
{
    std::string link(site);
    link += '#';
    link += OrderFragment(order, prices);
    return link;
}

bool IsOrderFragment(std::string_view fragment)
{
    return fragment.starts_with(OrderFragmentKey);
}

OrderFromLine ReadOrderFragment(std::string_view fragment, const PriceDataSet &prices)
{
    OrderFromLine result;
    if (!IsOrderFragment(fragment)) {
        result.error = "odkaz nezačíná " + std::string(OrderFragmentKey);
        return result;
    }
    if (fragment.size() > MaxOrderFragmentLength) {
        result.error = "odkaz je příliš dlouhý (" + std::to_string(fragment.size())
            + " znaků, odkaz na zakázku jich má nejvýše " + std::to_string(MaxOrderFragmentLength)
            + ")";
        return result;
    }
    fragment.remove_prefix(OrderFragmentKey.size());
    std::string line;
    line.reserve(fragment.size());
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        if (fragment[i] != '%') {
            line += fragment[i];
            continue;
        }
        // The length is tested before each digit is read, so a '%' at the very end counts as
        // broken instead of reading past the text.
        const std::optional<int> high =
            i + 1 < fragment.size() ? hexDigit(fragment[i + 1]) : std::nullopt;
        const std::optional<int> low =
            i + 2 < fragment.size() ? hexDigit(fragment[i + 2]) : std::nullopt;
        if (!high || !low) {
            // Counted from 1 over the whole fragment, key included: a bad '%' right after the
            // eight characters of the key is at position 9.
            const std::string at = std::to_string(OrderFragmentKey.size() + i + 1);
            result.error = "poškozený zápis znaku (%) na pozici " + at;
            return result;
        }
        line += static_cast<char>(*high * 16 + *low);
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    result = ReadOrderLine(line, prices);
    RefuseOverlongFields(result);
    return result;
}
