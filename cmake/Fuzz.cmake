# libFuzzer targets (tests/fuzz/*.cpp, one target a file), built with
# -DKWIZ_FUZZ=ON by clang only. Every library of the build is then compiled
# with the fuzzer's coverage instrumentation and the address and undefined
# behaviour sanitizers, so a fault anywhere below a target is reported.
# scripts/fuzz configures a separate build folder this way and runs them.
option(KWIZ_FUZZ "Build the libFuzzer targets in tests/fuzz (clang only)" OFF)

if(KWIZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "KWIZ_FUZZ needs clang (CXX=clang++); the fuzz targets are not built")
  else()
    # Applies to the targets defined after this point: put the include before the libraries.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)

    file(GLOB KWIZ_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
    add_custom_target(kwiz_fuzz)
    foreach(source ${KWIZ_FUZZ_SOURCES})
      get_filename_component(name ${source} NAME_WE)
      add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/tests/support/test_rig.cpp)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${name} PRIVATE kwiz_shell)
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
      add_dependencies(kwiz_fuzz ${name})
    endforeach()
  endif()
endif()
