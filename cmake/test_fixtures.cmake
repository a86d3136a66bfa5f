# SPDX-License-Identifier: MIT
# No test runs a binary older than the sources. The entry build.tree brings the tree it belongs to
# up to date before anything else, and every other entry needs it; an entry that drives another
# tree's binaries needs that tree's own build entry too (velkor_build_fixture). The builds run alone,
# so no timing test shares the cores with a compiler.

add_test(NAME build.tree COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} -j 2)
set_tests_properties(build.tree PROPERTIES FIXTURES_SETUP tree RUN_SERIAL ON LABELS "build;quick" TIMEOUT 1800)

# NAME: an entry build.NAME that runs COMMAND (from the source folder) to make the tree FIXTURE.
function(velkor_build_fixture NAME FIXTURE)
  add_test(NAME build.${NAME} COMMAND ${ARGN} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(build.${NAME} PROPERTIES FIXTURES_SETUP ${FIXTURE} RUN_SERIAL ON LABELS build TIMEOUT 1800)
endfunction()

# Every entry of the calling folder but the builds needs this tree built first.
function(velkor_tests_need_tree)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    if(NOT test MATCHES "^build\\.")
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED tree)
    endif()
  endforeach()
endfunction()
