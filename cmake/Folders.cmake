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
  "kernel=platform/base,platform/files,platform/print"
  "input=kernel,platform/base"
  "bank=kernel,platform/base,platform/files"
  "booklet=bank,kernel,platform/base,platform/files"
  "interchange=bank,platform/base"
  "answer_sheets=bank,booklet,interchange,kernel,platform/base,platform/files,platform/paper,sheets"
  "marking=answer_sheets,booklet,interchange,kernel,platform/base,sheets"
  "dialogues=kernel,platform/base,platform/files"
  "initialize=bank,dialogues,kernel,platform/base,platform/files"
  "editor=bank,dialogues,input,kernel,platform/base,platform/files"
  "assembly=bank,booklet,input,kernel,platform/base,platform/files,platform/paper"
  "grading=booklet,input,kernel,platform/base,platform/files,platform/print"
  "help=kernel"
  "tools=answer_sheets,assembly,bank,booklet,grading,interchange,kernel,platform/base,platform/files,platform/paper,platform/print"
  "shell=answer_sheets,assembly,bank,booklet,editor,grading,help,initialize,kernel,platform/base,platform/files,platform/print,platform/terminal,tools"
  "grade=answer_sheets,bank,booklet,grading,interchange,marking,platform/base,platform/files,platform/paper,sheets,tools"
  "modules=interchange,platform/base,platform/paper,platform/print"
)
string(JOIN "|" KWIZ_FOLDER_LIST ${KWIZ_FOLDERS})

function(kwiz_library_of folder out)
  string(REPLACE "/" "_" name "kwiz_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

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
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/shell/main.cpp ${CMAKE_SOURCE_DIR}/src/grade/grade_main.cpp)
  list(APPEND kwiz_all_sources ${sources} ${headers})
  if(sources)
    add_library(${library} STATIC ${sources})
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
    if(sources)
      target_link_libraries(${library} PUBLIC ${used_library})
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
