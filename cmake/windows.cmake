# The parts of the build that only the Windows build has: static linking, the Wine
# prefix and server that its tests run in, and the ZIP package. Included from the
# top-level list when building for Windows.

# aspects.exe imports Windows' own DLLs only: the C++ runtime and threads linked in.
add_link_options(-static)

# The Wine prefix, made once at build time so that GoogleTest's discovery after each
# link finds it; a fixture starts a persistent wineserver before the tests and ends it
# after them, so that no Wine process outlives the run or holds its output open.
set(ASPECTS_WINE_SCRIPT ${PROJECT_SOURCE_DIR}/tools/wine.sh)
add_custom_command(OUTPUT ${ASPECTS_WINE_PREFIX}/.aspects-ready
                   COMMAND bash ${ASPECTS_WINE_SCRIPT} ${ASPECTS_WINE_PREFIX} init
                   COMMENT "Making the Wine prefix ${ASPECTS_WINE_PREFIX}")
add_custom_target(wine_prefix DEPENDS ${ASPECTS_WINE_PREFIX}/.aspects-ready)

macro(aspects_add_wine_fixture)
  add_test(NAME wine.start COMMAND bash ${ASPECTS_WINE_SCRIPT} ${ASPECTS_WINE_PREFIX} start)
  add_test(NAME wine.stop COMMAND bash ${ASPECTS_WINE_SCRIPT} ${ASPECTS_WINE_PREFIX} stop)
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
endmacro()

# The ZIP for Windows users (cpack -G ZIP): aspects-<version>-win64.zip, one folder
# holding aspects.exe, README.txt with CR LF line ends, the copyright and the sample
# DATA1.SEQ.
macro(aspects_windows_package exe)
  foreach(pair "README-windows.txt;README.txt" "copyright;COPYRIGHT.txt")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ ${PROJECT_SOURCE_DIR}/docs/${from} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/${to} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/${from})
  endforeach()
  install(TARGETS ${exe} RUNTIME DESTINATION .)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/COPYRIGHT.txt
                ${PROJECT_SOURCE_DIR}/examples/DATA1.SEQ DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME aspects)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME aspects-${PROJECT_VERSION}-win64)
  set(ASPECTS_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endmacro()
