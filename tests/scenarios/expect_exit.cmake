# Runs the program once and checks its exit code, and its output when asked.
#   -DEXE=program -DEXPECT=code -DCONTENT=content folder
#   -DFILE=scenario          runs `--scenario FILE --content CONTENT`
#   -DARGS=a|b|c             or runs these arguments ("|" between them; @WORK@
#                            is a fresh folder for this test, @CONTENT@ the content)
#   -DEMPTY_LAST=1           adds one empty argument at the end
#   -DMATCH=regex            the output (stdout and stderr together) must match
#   -DNO_MATCH=regex         and must not match this
#   -DFIFO=name              makes a FIFO of that name in @WORK@ first
#   -DWRITE=name -DTEXT=...  writes that file in @WORK@ first
#   -DAFTER=glob             a file matching the glob must be in @WORK@ afterwards
#   -DUNSET=A|B              runs without these environment variables
cmake_minimum_required(VERSION 3.25)
if(DEFINED UNSET)
  string(REPLACE "|" ";" unset_list "${UNSET}")
  foreach(var ${unset_list})
    unset(ENV{${var}})
  endforeach()
endif()
if(DEFINED ARGS)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/cli-work/${TEST_NAME})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  if(DEFINED FIFO)
    execute_process(COMMAND mkfifo ${work}/${FIFO} RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "mkfifo failed")
    endif()
  endif()
  if(DEFINED WRITE)
    file(WRITE ${work}/${WRITE} "${TEXT}")
  endif()
  string(REPLACE "@WORK@" "${work}" ARGS "${ARGS}")
  string(REPLACE "@CONTENT@" "${CONTENT}" ARGS "${ARGS}")
  string(REPLACE "|" ";" args "${ARGS}")
  if(EMPTY_LAST)
    execute_process(COMMAND ${EXE} ${args} "" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${EXE} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
else()
  execute_process(COMMAND ${EXE} --scenario ${FILE} --content ${CONTENT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${rc}\n${out}\n${err}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match \"${MATCH}\":\n${out}\n${err}")
endif()
if(DEFINED NO_MATCH AND "${out}${err}" MATCHES "${NO_MATCH}")
  message(FATAL_ERROR "output matches \"${NO_MATCH}\" but must not:\n${out}\n${err}")
endif()
if(DEFINED AFTER)
  file(GLOB found ${work}/${AFTER})
  if(NOT found)
    message(FATAL_ERROR "no file ${AFTER} in ${work} afterwards\n${out}\n${err}")
  endif()
endif()
message(STATUS "exit ${rc} as expected\n${out}\n${err}")
