# Fresh output every run: stale files from an older generator must not pass the tests.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${MKDEMO}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkdemo failed: ${rc}")
endif()
