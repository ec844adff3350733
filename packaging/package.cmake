# `cmake --build build --target package` makes tessaroquint_<version>_amd64.deb from the install
# rules; in the Windows build, tessaroquint-<version>-windows-x64.zip.

set(CPACK_PACKAGE_NAME tessaroquint)
set(CPACK_PACKAGE_VENDOR ${TESSAROQUINT_VENDOR_NAME})
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME tessaroquint-${PROJECT_VERSION}-windows-x64)
    # Unpacked, it is one folder named for the program and its version.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
    include(CPack)
    return()
endif()

# The programs look for the installed price list under the prefix they were built for, so the
# package installs into that same prefix; only /usr makes a proper Debian package.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Install prefix ${CMAKE_INSTALL_PREFIX}: the .deb from the package target "
        "wants -DCMAKE_INSTALL_PREFIX=/usr (the default preset sets it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${TESSAROQUINT_VENDOR_NAME} <${TESSAROQUINT_VENDOR_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "price calculator for custom printed circuit boards")
set(CPACK_PACKAGE_DESCRIPTION
    "The indicative price list of ${TESSAROQUINT_VENDOR_NAME} for custom printed circuit boards.
The order window recalculates at every change the price of one board, of
the technological preparation, of digitization and of the film masters,
with VAT and without it, and the order total, from the firm's price data
file.

Also included: tessaroquint-quote, a batch calculator that prices orders
given as JSON lines with the same calculation; the price list editor
tessaroquint-konfigurace and the price list tool tessaroquint-cenik, for
the firm's staff.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSAROQUINT_VENDOR_WEB})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TESSAROQUINT_GUI)
    # Qt finds no display without a platform plugin, which Qt's own packages only recommend; Qt's
    # dialogs speak Czech only with Qt's translations; the windows' fixed layout is measured with
    # DejaVu Sans; the desktop knows saved orders by shared-mime-info.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
