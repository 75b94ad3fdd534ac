# The interchange formats compose accented letters with utf8proc (NFC) and
# read the HTML of learning platforms' question text with libxml2's HTML
# parser; iconv, for other encodings, is the C library's own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(kwiz_interchange PRIVATE PkgConfig::UTF8PROC PkgConfig::LIBXML2)
