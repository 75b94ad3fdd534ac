# The folders of src/, each with the folders its code uses. Each folder is a
# library linked to exactly these, and cmake/CheckIncludes.cmake fails the
# build when a file includes a header of a folder that is not on its list;
# tests/architecture/include_order_test.cpp reads the same list.
# The list runs from the bottom up: a folder names only folders above it here.
set(KWIZ_FOLDERS
  "platform/base="
  "sheets="
  "platform/terminal=platform/base"
  "platform/files=platform/base"
  "platform/print=platform/base,platform/files"
  "platform/paper=platform/base,platform/print,sheets"
  "platform/scan=platform/base"
  "kernel=platform/base,platform/files,platform/print"
  "input=kernel,platform/base"
  "bank=kernel,platform/base,platform/files"
  "booklet=bank,kernel,platform/base,platform/files"
  "interchange=bank,platform/base"
  "answer_sheets=bank,booklet,interchange,kernel,platform/base,platform/files,platform/paper,sheets"
  "marking=answer_sheets,booklet,interchange,kernel,platform/base,sheets"
  "reading=marking,platform/base,platform/scan,sheets"
  "dialogues=kernel,platform/base,platform/files"
  "initialize=bank,dialogues,kernel,platform/base,platform/files"
  "editor=bank,dialogues,input,kernel,platform/base,platform/files"
  "assembly=bank,booklet,input,kernel,platform/base,platform/files,platform/paper"
  "grading=booklet,input,kernel,platform/base,platform/files,platform/print"
  "help=kernel"
  "tools=answer_sheets,assembly,bank,booklet,grading,interchange,kernel,platform/base,platform/files,platform/paper,platform/print"
  "shell=answer_sheets,assembly,bank,booklet,editor,grading,help,initialize,interchange,kernel,platform/base,platform/files,platform/print,platform/terminal,tools"
  "grade=answer_sheets,bank,booklet,grading,interchange,marking,platform/base,platform/files,platform/paper,platform/scan,reading,sheets,tools"
  "modules=interchange,platform/base,platform/paper,platform/print"
)
string(JOIN "|" KWIZ_FOLDER_LIST ${KWIZ_FOLDERS})

function(kwiz_library_of folder out)
  string(REPLACE "/" "_" name "kwiz_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# With KWIZ_LINK_CHECK (scripts/test builds so in build-links) each folder
# is a shared library of its own, linked to exactly the folders of its list
# and refused with undefined symbols: a call into a folder not on the list
# fails the link even when it is declared by hand with no include. The
# program and its modules are linked as usual, from these libraries.
option(KWIZ_LINK_CHECK "Build each folder as a shared library linked only to the folders it uses" OFF)
if(KWIZ_LINK_CHECK)
  set(kwiz_folder_library_type SHARED)
  # Not passed on: a folder links only the folders it names, never those
  # they use in turn.
  set(kwiz_folder_use PRIVATE)
else()
  set(kwiz_folder_library_type STATIC)
  set(kwiz_folder_use PUBLIC)
endif()

set(kwiz_all_sources "")
foreach(entry IN LISTS KWIZ_FOLDERS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(uses "")
  if(n GREATER 1)
    list(GET parts 1 used)
    string(REPLACE "," ";" uses "${used}")
  endif()
  kwiz_library_of(${folder} library)
  # The libraries of the folders it uses, for code of the folder built
  # outside its library (main.cpp in the program).
  set(kwiz_uses_of_${library} "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/shell/main.cpp ${CMAKE_SOURCE_DIR}/src/grade/grade_main.cpp)
  list(APPEND kwiz_all_sources ${sources} ${headers})
  if(sources)
    add_library(${library} ${kwiz_folder_library_type} ${sources})
    if(KWIZ_LINK_CHECK)
      target_link_options(${library} PRIVATE LINKER:--no-undefined)
    endif()
  else()
    add_library(${library} INTERFACE)
  endif()
  if(sources)
    target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  else()
    target_include_directories(${library} INTERFACE ${CMAKE_SOURCE_DIR}/src)
  endif()
  foreach(use IN LISTS uses)
    kwiz_library_of(${use} used_library)
    if(NOT TARGET ${used_library})
      message(FATAL_ERROR "src/${folder} uses ${use}, which is not listed below it in cmake/Folders.cmake")
    endif()
    list(APPEND kwiz_uses_of_${library} ${used_library})
    if(sources)
      target_link_libraries(${library} ${kwiz_folder_use} ${used_library})
    else()
      target_link_libraries(${library} INTERFACE ${used_library})
    endif()
  endforeach()
  if(sources)
    add_dependencies(${library} kwiz_include_check)
  endif()
endforeach()

# The include check runs before anything is compiled, and again whenever a
# source changes.
set(kwiz_include_stamp ${CMAKE_BINARY_DIR}/include_check.stamp)
add_custom_command(OUTPUT ${kwiz_include_stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} "-DFOLDERS=${KWIZ_FOLDER_LIST}"
          -DSTAMP=${kwiz_include_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
  DEPENDS ${kwiz_all_sources} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake ${CMAKE_SOURCE_DIR}/cmake/Folders.cmake
  COMMENT "Checking that every include stays within the folders its folder uses"
  VERBATIM)
add_custom_target(kwiz_include_check DEPENDS ${kwiz_include_stamp})
