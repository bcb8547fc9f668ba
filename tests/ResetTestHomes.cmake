# Empties every test's home folder, so no test reads what an earlier run
# saved there (preference files above all). Run by CTest before the tests.
if(NOT ROOT MATCHES "/test-home$")
  message(FATAL_ERROR "ROOT must be the build's test-home folder, not '${ROOT}'")
endif()
file(GLOB entries LIST_DIRECTORIES true "${ROOT}/*/*" "${ROOT}/*/.*")
if(entries)
  file(REMOVE_RECURSE ${entries})
endif()
