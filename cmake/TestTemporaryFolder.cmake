# Every test of the suite runs with TMPDIR in a folder of the build's own, which the suite
# empties before its first test and checks empty after its last: whatever a test, or a program
# it starts, leaves in the temporary folder fails the run, and the check names it. The order
# comes from a CTest fixture, so it holds with `ctest -j` and with a subset of the tests (-R
# brings the fixture's two tests along).
set(QUELLIN_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
set(QUELLIN_TEST_PROPERTIES FIXTURES_REQUIRED quellin-test-tmpdir
    ENVIRONMENT_MODIFICATION "TMPDIR=set:${QUELLIN_TEST_TMPDIR}")

# The fixture's two tests; called once, in the tests' folder.
function(quellin_add_temporary_folder_check)
  set(script ${PROJECT_SOURCE_DIR}/tests/suite/temporary-folder.sh)
  add_test(NAME suite.temporary-folder.emptied COMMAND ${script} empty ${QUELLIN_TEST_TMPDIR})
  set_tests_properties(suite.temporary-folder.emptied PROPERTIES
    FIXTURES_SETUP quellin-test-tmpdir)
  add_test(NAME suite.temporary-folder.left-empty COMMAND ${script} check ${QUELLIN_TEST_TMPDIR})
  set_tests_properties(suite.temporary-folder.left-empty PROPERTIES
    FIXTURES_CLEANUP quellin-test-tmpdir)
endfunction()

# Gives every test that add_test made in the calling folder the suite's temporary folder;
# gtest_discover_tests takes the same properties as its PROPERTIES.
function(quellin_use_test_temporary_folder)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(NOT test MATCHES "^suite\\.temporary-folder\\.")
      set_tests_properties(${test} PROPERTIES ${QUELLIN_TEST_PROPERTIES})
    endif()
  endforeach()
endfunction()
