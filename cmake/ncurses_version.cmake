# Refuses, at configure time, a curses older than ncurses 6 (macOS's own is 5.7 and
# has no wide-character library): the program's terminal needs ncurses 6's wide
# functions, and a build against the old one fails later with far less clear errors.
# Also runs as a script, for its test:
#   cmake -DASPECTS_CURSES_INCLUDE_DIRS=DIRS -P cmake/ncurses_version.cmake

# The version that curses.h in the first of include_dirs that has one states.
function(aspects_require_ncurses_6 include_dirs)
  set(header "")
  foreach(dir ${include_dirs})
    if(EXISTS "${dir}/curses.h")
      set(header "${dir}/curses.h")
      break()
    endif()
  endforeach()
  set(way_out "Install ncurses 6 or newer (on macOS: brew install ncurses) and name its \
folder with -DCMAKE_PREFIX_PATH=<folder> (for Homebrew's: $(brew --prefix ncurses)).")
  if(header STREQUAL "")
    message(FATAL_ERROR "No curses.h in the curses include folders (${include_dirs}). ${way_out}")
  endif()
  file(STRINGS "${header}" lines REGEX "^#define[ \t]+NCURSES_VERSION_(MAJOR|MINOR)[ \t]+[0-9]+")
  set(major "")
  set(minor "")
  foreach(line ${lines})
    if(line MATCHES "NCURSES_VERSION_MAJOR[ \t]+([0-9]+)")
      set(major ${CMAKE_MATCH_1})
    elseif(line MATCHES "NCURSES_VERSION_MINOR[ \t]+([0-9]+)")
      set(minor ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(major STREQUAL "")
    message(FATAL_ERROR "${header} is not ncurses' (it states no NCURSES_VERSION_MAJOR); \
aspects needs ncurses 6 or newer with its wide-character library. ${way_out}")
  endif()
  if(major LESS 6)
    message(FATAL_ERROR "${header} is ncurses ${major}.${minor}; aspects needs ncurses 6 or \
newer with its wide-character library. ${way_out}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  aspects_require_ncurses_6("${ASPECTS_CURSES_INCLUDE_DIRS}")
  message(STATUS "ncurses 6 or newer")
endif()
