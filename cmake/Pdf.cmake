# The PDF printer draws its pages with cairo; cairo finds the system's
# monospace font through fontconfig.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
target_link_libraries(kwiz_platform_print PRIVATE PkgConfig::CAIRO)
