/*
 * Fills FirmContact from the vendor details, matched by member order alone.
 */
#include "pricing/firm_contact.h"

#include "vendor_details.h"

FirmContact BuildFirmContact()
{
    return {
        VendorName, VendorBusiness, VendorStreet, VendorCity, VendorPhone, VendorEmail, VendorWeb};
}
