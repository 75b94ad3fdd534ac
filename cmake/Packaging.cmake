# Installing and packaging. `cmake --install` lays the program out as a
# Debian terminal program is laid out (bin/, the manual page, the documents
# under share/doc/kwizomatic/), and `cpack -G DEB` wraps that same layout in
# a .deb whose run-time dependencies dpkg-shlibdeps works out from the binary
# (ncursesw, cairo, libxml2 and utf8proc among them; scripts/package-check
# checks that they are there).
# The package's version is the project's version.
include(GNUInstallDirs)

install(TARGETS kwizomatic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/kwizomatic.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(KWIZ_PACKAGE_MAINTAINER "KWIZOMATIC developers <kwizomatic@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME kwizomatic)
set(CPACK_PACKAGE_VENDOR "KWIZOMATIC developers")
set(CPACK_PACKAGE_CONTACT "${KWIZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps a bank of test questions and prints paper tests from it")
set(CPACK_PACKAGE_DESCRIPTION
    "KWIZOMATIC is a full-screen, keyboard-driven terminal program for a\n"
    "teacher who keeps a bank of test questions and turns it into paper tests:\n"
    "it writes the test as a text file, prints the teacher's answer key and the\n"
    "student answer sheet, and marks filled-in answer sheets fed back into the\n"
    "printer.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing to a CUPS queue goes through lp; without it pages go to a file.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)

include(CPack)
