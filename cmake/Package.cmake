# `cpack -G DEB` in a build tree makes one .deb of everything `cmake --install` puts in place,
# installed under /usr. Its dependencies come from the libraries the programs link
# (dpkg-shlibdeps), plus the Qt platform plugins that Qt loads at run time.
set(CPACK_PACKAGE_NAME ini-quintell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The INI Quintell developers")
set(CPACK_PACKAGE_CONTACT "The INI Quintell developers <iniquintell@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Windows .INI files")
set(CPACK_PACKAGE_DESCRIPTION
    "INI Quintell is a single-window editor for Windows initialisation files: pick a\n"
    "drive, a directory and an .INI file, then edit its sections, keys and values, with\n"
    "confirmations, backup copies, context help and recent files. Free software under\n"
    "the MIT licence.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://iniquintell.github.io/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
include(CPack)
