# The Debian package of the program, built by CPack from the install rules:
#   cpack --preset package     (after configuring and building that preset)
# or tools/package, which does all three.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <developers@velmora.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "length converter for N scale model railways")
# The long description, in lines short enough for a terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A desktop program for builders of N scale (1:160) model railways: type"
    "a length in prototype feet, inches or millimetres, or in N scale"
    "millimetres or inches, and read it at once in all the other measures,"
    "each with three decimals. A fraction calculator turns fractions of an"
    "inch into decimals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.app/")
# The Qt libraries and the C++ runtime, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in the user's language come from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
