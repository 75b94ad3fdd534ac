# The program's modules: src/modules/<name>_module.cpp with the folder
# libraries it exports from, built as kwizomatic-<name>.so into lib/kwizomatic/modules/
# of the build folder and installed into <prefix>/lib/kwizomatic/modules/, where
# platform/base/module_loader finds them from the program's own place. The
# program itself is linked --as-needed, so the large libraries that only the
# modules' code calls (cairo, Pango, libzip, libqrencode, libxml2) are not
# among the libraries it needs at start-up.
# (A folder below lib/kwizomatic: a shared object right under a library folder
# would make the package run ldconfig, which a private module needs not.)
set(KWIZ_MODULE_DIR lib/kwizomatic/modules)

function(kwiz_module name)
  set(target kwizomatic-${name})
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/src/modules/${name}_module.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${KWIZ_MODULE_DIR})
  # Only the exported functions leave the module: the copies of the folder
  # libraries inside it stay its own.
  target_link_options(${target} PRIVATE LINKER:--exclude-libs,ALL LINKER:--as-needed)
  if(NOT KWIZ_SANITIZE AND NOT KWIZ_FUZZ)
    # (A sanitizer's run-time is the program's, so a sanitized module has undefined symbols.)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
  add_dependencies(${target} kwiz_include_check)
  add_dependencies(kwizomatic ${target})
  if(TARGET kwiz_fuzz)
    add_dependencies(kwiz_fuzz ${target})
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${KWIZ_MODULE_DIR})
endfunction()

kwiz_module(paper kwiz_platform_paper kwiz_platform_print kwiz_platform_base)
kwiz_module(markup kwiz_interchange kwiz_platform_base)

target_link_libraries(kwiz_platform_base PUBLIC ${CMAKE_DL_LIBS})
target_link_options(kwizomatic PRIVATE LINKER:--as-needed)
