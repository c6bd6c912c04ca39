# `cpack -G DEB` in a build tree makes one .deb of everything `cmake --install` puts in place,
# installed under /usr, and `cpack -G RPM` the same as an RPM where rpmbuild is installed
# (Debian's package rpm). Its dependencies come from the libraries the programs link
# (dpkg-shlibdeps, rpm's own scan), plus the Qt platform plugins that Qt loads at run time.
# `cpack --config CPackSourceConfig.cmake` makes the source archive.
set(CPACK_PACKAGE_NAME ini-quintell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The INI Quintell developers")
set(CPACK_PACKAGE_CONTACT "The INI Quintell developers <iniquintell@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Windows .INI files")
# Lines under 80 columns, as Debian's tools read a description.
set(CPACK_PACKAGE_DESCRIPTION
    "INI Quintell is a single-window editor for Windows initialisation files:\n"
    "pick a drive, a directory and an .INI file, then edit its sections, keys\n"
    "and values, with confirmations, backup copies, context help and recent\n"
    "files. The command-line tool quintl-ini reads and writes the same files\n"
    "from scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(QUINTL_RPMBUILD rpmbuild)
set(CPACK_GENERATOR DEB)
if(QUINTL_RPMBUILD)
    list(APPEND CPACK_GENERATOR RPM)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://iniquintell.github.io/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Recommended, not required: without Qt's Wayland plugin the window runs through XWayland,
# which every Wayland desktop provides, and X11 sessions need neither.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Editors")
set(CPACK_RPM_PACKAGE_URL https://iniquintell.github.io/)
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The directories the system owns (the icon theme's among them) are not the package's, nor
# are rpm's links by build id.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/applications /usr/share/icons /usr/share/icons/hicolor /usr/share/man
    /usr/share/man/man1 /usr/share/metainfo /usr/share/mime /usr/share/mime/packages
    /usr/share/doc)
foreach(size 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable)
    list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
         /usr/share/icons/hicolor/${size} /usr/share/icons/hicolor/${size}/apps)
endforeach()
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ini-quintell-${PROJECT_VERSION})
# Regular expressions, written once more into CPackSourceConfig.cmake: each \\ is doubled.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/build-" "/\\\\.git" "/\\\\.cache/" "~$")

# No .comment or .note sections of the compilers in the installed programs, as Debian's own
# strip step leaves none.
find_program(QUINTL_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
if(QUINTL_OBJCOPY AND CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(program quintl quintl-ini)
        install(CODE "execute_process(COMMAND \"${QUINTL_OBJCOPY}\" --remove-section=.comment
            --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")")
    endforeach()
endif()
include(CPack)
