# `cmake --build build --target package` makes tessaroquint_<version>_amd64.deb (for customers) and
# tessaroquint-cenik_<version>_amd64.deb (for the firm's staff) from the install rules; in the
# Windows build, tessaroquint-<version>-windows-x64.zip.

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
# Each package's description starts with its own synopsis line; a package-wide summary would
# stand in front of both.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tessaroquint cenik)
set(CPACK_DEBIAN_TESSAROQUINT_PACKAGE_NAME tessaroquint)
set(CPACK_DEBIAN_CENIK_PACKAGE_NAME tessaroquint-cenik)
set(CPACK_COMPONENT_TESSAROQUINT_DESCRIPTION
    "price calculator for custom printed circuit boards
The indicative price list of ${TESSAROQUINT_VENDOR_NAME} for custom printed circuit boards.
The order window recalculates at every change the price of one board, of
the technological preparation, of digitization and of the film masters,
with VAT and without it, and the order total, from the firm's price data
file.

Also included: tessaroquint-quote, a batch calculator that prices orders
given as JSON lines with the same calculation, and the firm's price list
without its purchase prices.")
set(CPACK_COMPONENT_CENIK_DESCRIPTION
    "price list editor and tool for the staff of ${TESSAROQUINT_VENDOR_NAME}
The price list editor tessaroquint-konfigurace shows every table and
setting of the price data file, purchase prices included, and saves the
firm's own list to /etc/tessaroquint, where upgrades leave it alone. The
price list tool tessaroquint-cenik converts the list to JSON and back,
checks it, and makes the public list without purchase prices.")
# The staff's menu entry takes its icon from the customers' package.
set(CPACK_DEBIAN_CENIK_PACKAGE_DEPENDS "tessaroquint (= ${PROJECT_VERSION})")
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
    # DejaVu Sans; the desktop knows saved orders by shared-mime-info, which only the order
    # window's package registers.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
    string(APPEND CPACK_DEBIAN_CENIK_PACKAGE_DEPENDS ", qt6-qpa-plugins, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info")
    set(CPACK_DEBIAN_CENIK_PACKAGE_RECOMMENDS "fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
