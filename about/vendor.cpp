/*
 * Builds the vendor's details from the build's string macros on the first call and hands every
 * caller that same constant object.
 */
#include "about/vendor.h"

const Vendor &VendorDetails()
{
    static const Vendor vendor{
        QStringLiteral(TESSAROQUINT_VENDOR_NAME),
        QStringLiteral(TESSAROQUINT_VENDOR_BUSINESS),
        QStringLiteral(TESSAROQUINT_VENDOR_STREET),
        QStringLiteral(TESSAROQUINT_VENDOR_CITY),
        QStringLiteral(TESSAROQUINT_VENDOR_PHONE),
        QStringLiteral(TESSAROQUINT_VENDOR_EMAIL),
        QStringLiteral(TESSAROQUINT_VENDOR_WEB),
    };
    return vendor;
}
