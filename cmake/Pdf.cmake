# The PDF printer draws its pages with cairo; cairo finds the system's
# monospace font through fontconfig. The test paper is laid out by Pango on
# cairo, and its OpenDocument form is packed by libzip. The scannable answer
# sheets carry a QR code made by libqrencode.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(kwiz_platform_print PRIVATE PkgConfig::CAIRO)
target_link_libraries(kwiz_platform_paper PRIVATE PkgConfig::CAIRO PkgConfig::PANGOCAIRO PkgConfig::LIBZIP PkgConfig::QRENCODE)
