#pragma once

// The firm's contact details as set for the build (the TESSAROQUINT_VENDOR_* cache variables): the
// contact dialog, the order window's caption, the quote and the page all take them from here.
// Texts are UTF-8.

#include <string>

struct FirmContact
{
    std::string name;
    std::string business;
    std::string street;
    std::string city;
    std::string phone;
    std::string email;
    std::string web;

    bool operator==(const FirmContact &other) const = default;
};

FirmContact BuildFirmContact();
