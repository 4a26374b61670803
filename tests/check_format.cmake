# Fails when a tracked C++ file differs from what clang-format makes of it, and names the files.
cmake_minimum_required(VERSION 3.25)
find_program(CLANG_FORMAT NAMES clang-format clang-format-14 REQUIRED)
execute_process(COMMAND git ls-files -- "*.h" "*.cpp" WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE listed
                RESULT_VARIABLE git_rc ERROR_QUIET)
if(git_rc EQUAL 0)
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
else()
  # Not a git checkout (an unpacked archive): every source of the tree's own folders.
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/app/*.[hc]* ${ROOT}/bench/*.[hc]* ${ROOT}/engine/*.[hc]*
       ${ROOT}/game/*.[hc]* ${ROOT}/tests/*.[hc]*)
  list(FILTER files INCLUDE REGEX "\\.(h|cpp)$")
endif()
# Files listed by git but deleted in the working tree are not there to check.
set(present "")
foreach(f ${files})
  if(EXISTS ${ROOT}/${f})
    list(APPEND present ${f})
  endif()
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${present} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc ERROR_VARIABLE report OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" hits "${report}")
  set(bad "")
  foreach(h ${hits})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" f "${h}")
    list(APPEND bad ${f})
  endforeach()
  list(REMOVE_DUPLICATES bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "files that do not match .clang-format (run clang-format -i on them):\n  ${bad}")
endif()
