#include "order_io/order_link.h"

#include "order_io/answer.h"
#include "pricing/calculation.h"
#include "pricing/lists.h"
#include "tests/support/board_orders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, OrderInputs>> linkedOrders()
{
    const PriceDataSet &prices = DefaultPriceData();
    std::vector<std::pair<std::string, OrderInputs>> orders;
    orders.emplace_back("fresh window", OrderForBoardType(prices, false));

    OrderInputs design = DesignFileOrder(prices, "25");
    const auto materials = FillListFromTable(prices.MaterialyO);
    // The last material has Czech letters.
    design.Material = PickFromList(materials, static_cast<int>(materials.size()) - 1);
    design.Frezovani = true;
    design.FR2 = "12,5";
    design.Drazkovani = true;
    design.DrazkaX = "2";
    // Texts that JSON and the address both escape: quotes, backslash, percent, hash, blanks.
    design.PocetMotivu = " 1 \"%#\\&+?";
    orders.emplace_back("design files, milled and scored", design);

    OrderInputs nothing = OrderForBoardType(prices, false);
    nothing.Material = PickFromList(FillListFromTable(prices.MaterialyJ), -1);
    nothing.X = "-0";
    orders.emplace_back("no material selected", nothing);
    return orders;
}

TEST(OrderLink, ReopensTheOrderItWasMadeOf)
{
    const PriceDataSet &prices = DefaultPriceData();
    for (const auto &[name, order] : linkedOrders()) {
        SCOPED_TRACE(name);
        const std::string fragment = OrderFragment(order, prices);
        ASSERT_TRUE(fragment.starts_with("zakazka=")) << fragment;
        EXPECT_EQ(fragment.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                             "0123456789-._~:,%="),
            std::string::npos)
            << fragment;
        EXPECT_EQ(OrderLink("https://example.cz/kalkulacka/", order, prices),
            "https://example.cz/kalkulacka/#" + fragment);

        // The fragment holds the saved order without its blanks and initial values.
        const std::string line = percentDecoded(fragment.substr(8));
        EXPECT_EQ(nlohmann::ordered_json::parse(line).dump(), line);
        json saved = json::parse(WriteOrderLine(order, prices));
        json linked = json::parse(line);
        for (const auto &[field, value] : linked.items())
            EXPECT_EQ(saved[field], value) << field;

        const OrderFromLine read = ReadOrderFragment(fragment, prices);
        ASSERT_TRUE(read.order.has_value()) << read.error << "\n" << fragment;
        EXPECT_EQ(WriteOrderLine(*read.order, prices), WriteOrderLine(order, prices));
        EXPECT_EQ(Calculate(*read.order, prices), Calculate(order, prices));
    }
}

TEST(OrderLink, FreshOrderNamesOnlyTheLists)
{
    const PriceDataSet &prices = DefaultPriceData();
    const OrderInputs fresh = OrderForBoardType(prices, false);
    const json linked = json::parse(percentDecoded(OrderFragment(fresh, prices).substr(8)));
    EXPECT_EQ(linked.size(), 2U) << linked;
    EXPECT_TRUE(linked.contains("Material") && linked.contains("Termin")) << linked;
}

TEST(OrderLink, ReadsWhatABrowserOrAPersonMayHaveChanged)
{
    const PriceDataSet &prices = DefaultPriceData();
    const OrderInputs order = DesignFileOrder(prices, "25");
    const std::string expected = WriteOrderLine(order, prices);
    std::string lower = OrderFragment(order, prices);
    for (std::size_t i = lower.find('%'); i != std::string::npos; i = lower.find('%', i + 1)) {
        lower[i + 1] = static_cast<char>(std::tolower(lower[i + 1]));
        lower[i + 2] = static_cast<char>(std::tolower(lower[i + 2]));
    }
    for (const std::string &fragment :
        {lower, "zakazka=" + percentDecoded(OrderFragment(order, prices).substr(8))}) {
        const OrderFromLine read = ReadOrderFragment(fragment, prices);
        ASSERT_TRUE(read.order.has_value()) << read.error << "\n" << fragment;
        EXPECT_EQ(WriteOrderLine(*read.order, prices), expected);
    }
}

TEST(OrderLink, BrokenFragmentSaysWhatIsWrong)
{
    const PriceDataSet &prices = DefaultPriceData();
    const struct
    {
        std::string fragment;
        std::string czech;
        std::string field;
    } cases[] = {
        {"Kontakt", "odkaz nezačíná zakazka=", ""},
        {"zakazka=%7B%22X%22:%221%2", "poškozený zápis znaku (%) na pozici 24", ""},
        {"zakazka=%7B%22X%22:%G1%7D", "poškozený zápis znaku (%) na pozici 20", ""},
        {"zakazka=", "řádek není objekt JSON (u bajtu 1)", ""},
        {"zakazka=%7B%22X%22:%2210%22", "řádek není objekt JSON (u bajtu 10)", ""},
        {"zakazka=%7B%22Barva%22:%22modr%C3%A1%22%7D", "Barva: zakázka takovou položku nemá",
            "Barva"},
        {"zakazka=%7B%22Material%22:%22Zlato%22%7D", "Material: seznam nemá položku \"Zlato\"",
            "Material"},
        {"zakazka=%7B%22Deska%22:%22Prokovena%22%7D", "", "Deska"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fragment);
        const OrderFromLine read = ReadOrderFragment(c.fragment, prices);
        EXPECT_FALSE(read.order.has_value());
        if (!c.czech.empty()) {
            EXPECT_EQ(read.error, c.czech);
        }
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(read.field, c.field);
    }
    EXPECT_FALSE(IsOrderFragment("Kontakt"));
    EXPECT_TRUE(IsOrderFragment("zakazka=%7B%7D"));
}

} // namespace
