# The two files Debian wants in share/doc/kwizomatic/ that the project keeps in
# its own form: `copyright` in Debian's machine-readable form, its licence text
# taken from LICENSE, and the changelog in Debian's form, made from
# CHANGELOG.md (a section "## VERSION (YYYY-MM-DD)" a release, "- " items).
# Both are written when CMake configures, so neither can drift from its source.

# The day of the week of a date, as the changelog's date line names it.
function(kwiz_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(kwiz_debian_copyright license output contact)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
  file(READ ${license} text)
  if(NOT text MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "${license} has no line 'Copyright (c) ...' followed by the licence text")
  endif()
  set(holders "${CMAKE_MATCH_1}")
  # A paragraph break is a line of one dot, and every line is indented by one.
  string(REPLACE "\n\n" "\n.\n" body "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " body " ${body}")
  file(WRITE ${output}
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: KWIZOMATIC\n"
    "Upstream-Contact: ${contact}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holders}\n"
    "License: Expat\n"
    "${body}\n")
endfunction()

function(kwiz_debian_changelog changelog output package version maintainer)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(READ ${changelog} text)
  set(heading_pattern "\n## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)\n")
  string(REGEX MATCHALL "\n## [^\n]*\n" headings "${text}")
  if(NOT headings)
    message(FATAL_ERROR "${changelog} has no section '## VERSION (YYYY-MM-DD)'")
  endif()
  set(entries "")
  set(first TRUE)
  foreach(heading IN LISTS headings)
    if(NOT heading MATCHES "^${heading_pattern}$")
      string(STRIP "${heading}" shown)
      message(FATAL_ERROR "${changelog}: the section '${shown}' is not '## VERSION (YYYY-MM-DD)'")
    endif()
    set(release ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    # As numbers: a leading zero would be read as octal.
    string(REGEX REPLACE "^0" "" month "${month}")
    string(REGEX REPLACE "^0" "" day "${day}")
    if(first AND NOT release VERSION_EQUAL version)
      message(FATAL_ERROR "${changelog}: the newest section is ${release}, the project's version is ${version}")
    endif()
    set(first FALSE)
    # The section's text runs from its heading to the next one or the end.
    string(FIND "${text}" "${heading}" start)
    string(LENGTH "${heading}" length)
    math(EXPR start "${start} + ${length}")
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n## " end)
    string(SUBSTRING "${rest}" 0 ${end} items)
    string(STRIP "${items}" items)
    string(REPLACE "\n  " "\n    " items "\n${items}")
    string(REPLACE "\n- " "\n  * " items "${items}")
    kwiz_weekday(${year} ${month} ${day} weekday)
    math(EXPR month_index "${month} - 1")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET months ${month_index} month_name)
    string(APPEND entries
      "${package} (${release}) unstable; urgency=medium\n"
      "${items}\n"
      "\n"
      " -- ${maintainer}  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000\n"
      "\n")
  endforeach()
  string(STRIP "${entries}" entries)
  file(WRITE ${output} "${entries}\n")
endfunction()
