# Runs one scenario and checks its exit code; prints the report either way.
execute_process(COMMAND ${EXE} --scenario ${FILE} --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${rc}\n${out}\n${err}")
endif()
message(STATUS "exit ${rc} as expected\n${out}")
