# The files that only the Debian package carries: its changelog, compressed as Debian
# keeps it, and its lintian overrides. CPack runs this while it stages the package
# into DESTDIR; `make install` does not.
if("$ENV{DESTDIR}" STREQUAL "" OR "${CPACK_PACKAGING_INSTALL_PREFIX}" STREQUAL "")
  message(FATAL_ERROR "package_files.cmake runs only inside cpack's staging")
endif()
set(root "$ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc_dir "${root}/share/doc/aspects")
set(overrides_dir "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${doc_dir}" "${overrides_dir}")

# gzip -9n: no file name or time stamp inside, so the same text gives the same bytes.
execute_process(COMMAND gzip -9n -c "${CMAKE_CURRENT_LIST_DIR}/changelog"
                OUTPUT_FILE "${doc_dir}/changelog.Debian.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the Debian changelog failed: ${status}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "${overrides_dir}/aspects" COPYONLY)
file(CHMOD "${doc_dir}/changelog.Debian.gz" "${overrides_dir}/aspects"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
