#pragma once

// The vendor's logo, painted rather than shipped as a file: a small board with copper tracks
// that draw a V.

#include <QPixmap>

QPixmap VendorLogo(int width, int height);
