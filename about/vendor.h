#pragma once

// The vendor's details, settings of the build (TESSAROQUINT_VENDOR_* in about/CMakeLists.txt): the
// contact dialog shows them all, and the order window's caption names the vendor.

#include <QString>

struct Vendor
{
    QString name;
    QString business;
    QString street;
    QString city;
    QString phone;
    QString email;
    QString web;
};

const Vendor &VendorDetails();
