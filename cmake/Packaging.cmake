# Installing and packaging. `cmake --install` lays the program out as a
# Debian terminal program is laid out (bin/, the manual page, the documents
# and the copyright file under share/doc/kwizomatic/, the samples under
# share/kwizomatic/, the bash completion), and `cpack -G DEB` wraps that same layout in
# a .deb whose run-time dependencies dpkg-shlibdeps works out from the binary.
# The package's version is the project's version.
include(GNUInstallDirs)

set(KWIZ_PACKAGE_MAINTAINER "KWIZOMATIC developers <kwizomatic@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The manual page and the changelog are installed compressed, as Debian keeps
# them: gzip -n leaves the name and time out, so the same sources always give
# the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
find_program(KWIZ_GZIP gzip REQUIRED)
set(KWIZ_PACKAGE_FILES ${CMAKE_CURRENT_BINARY_DIR}/package-files)
kwiz_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${KWIZ_PACKAGE_FILES}/copyright "${KWIZ_PACKAGE_MAINTAINER}")
kwiz_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${KWIZ_PACKAGE_FILES}/changelog
  kwizomatic ${PROJECT_VERSION} "${KWIZ_PACKAGE_MAINTAINER}")
function(kwiz_gzipped source name)
  add_custom_command(OUTPUT ${KWIZ_PACKAGE_FILES}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KWIZ_PACKAGE_FILES}/${name}.plain
    COMMAND ${KWIZ_GZIP} -9nf ${KWIZ_PACKAGE_FILES}/${name}.plain
    COMMAND ${CMAKE_COMMAND} -E rename ${KWIZ_PACKAGE_FILES}/${name}.plain.gz ${KWIZ_PACKAGE_FILES}/${name}.gz
    DEPENDS ${source} VERBATIM)
endfunction()
kwiz_gzipped(${PROJECT_SOURCE_DIR}/docs/kwizomatic.1 kwizomatic.1)
kwiz_gzipped(${KWIZ_PACKAGE_FILES}/changelog changelog)
add_custom_target(kwiz_package_files ALL
  DEPENDS ${KWIZ_PACKAGE_FILES}/kwizomatic.1.gz ${KWIZ_PACKAGE_FILES}/changelog.gz)

install(TARGETS kwizomatic kwizomatic-grade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sample bank's questions, to import into an empty folder to try the program.
install(FILES ${PROJECT_SOURCE_DIR}/samples/sample.csv ${PROJECT_SOURCE_DIR}/samples/sample.gift
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kwizomatic)
install(FILES ${KWIZ_PACKAGE_FILES}/kwizomatic.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The grading helper is described in the same manual page, under grade: its
# page is a link to it, as Debian links the pages of a program's other names.
file(MAKE_DIRECTORY ${KWIZ_PACKAGE_FILES})
file(CREATE_LINK kwizomatic.1.gz ${KWIZ_PACKAGE_FILES}/kwizomatic-grade.1.gz SYMBOLIC)
install(FILES ${KWIZ_PACKAGE_FILES}/kwizomatic-grade.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The bash completion goes where bash-completion looks for it, under the
# install prefix: bash-completion's own folder taken relative to its prefix
# (share/bash-completion/completions on Debian), so that an install under
# another prefix stays under it.
find_package(PkgConfig QUIET)
set(kwiz_completions "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
if(PKG_CONFIG_FOUND)
  pkg_get_variable(kwiz_bash_completion_prefix bash-completion prefix)
  pkg_get_variable(kwiz_bash_completion_dir bash-completion completionsdir)
  if(kwiz_bash_completion_prefix AND kwiz_bash_completion_dir MATCHES "^${kwiz_bash_completion_prefix}/(.+)$")
    set(kwiz_completions "${CMAKE_MATCH_1}")
  endif()
endif()
set(KWIZ_BASH_COMPLETION_DIR "${kwiz_completions}"
    CACHE STRING "Where the bash completion is installed (relative: under the install prefix)")
install(FILES ${PROJECT_SOURCE_DIR}/completion/kwizomatic.bash DESTINATION ${KWIZ_BASH_COMPLETION_DIR}
        RENAME kwizomatic)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        ${KWIZ_PACKAGE_FILES}/changelog.gz ${KWIZ_PACKAGE_FILES}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME kwizomatic)
set(CPACK_PACKAGE_VENDOR "KWIZOMATIC developers")
set(CPACK_PACKAGE_CONTACT "${KWIZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps a bank of test questions and prints paper tests from it")
set(CPACK_PACKAGE_DESCRIPTION
    "KWIZOMATIC is a full-screen, keyboard-driven terminal program for a\n"
    "teacher who keeps a bank of test questions and turns it into paper tests:\n"
    "it writes the test as a text file, as a PDF test paper to hand out and as\n"
    "an OpenDocument text, prints the teacher's answer key and the student\n"
    "answer sheet, and marks filled-in answer sheets fed back into the printer.\n"
    "Questions come in from CSV and GIFT files, and a class set of booklets is\n"
    "made in one command.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Among them ncursesw, cairo, pangocairo, libzip, libxml2 and utf8proc; scripts/package-check checks them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The test paper is set in DejaVu Sans when it is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# Printing to a CUPS queue goes through lp; without it pages go to a file.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)

include(CPack)
