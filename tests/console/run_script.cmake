# Runs one console script; see CMakeLists.txt.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${dir}/${name}.out)
file(READ ${SCRIPT} text)

set(args)
if(text MATCHES "# args:([^\n]*)")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
set(status 0)
if(text MATCHES "# status: *([0-9]+)")
  set(status ${CMAKE_MATCH_1})
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(EXISTS ${dir}/${name}.ini)
  configure_file(${dir}/${name}.ini ${WORK}/Volmira.ini COPYONLY)
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
                INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
string(REPLACE "\r\n" "\n" out "${out}")
file(WRITE ${WORK}/actual.out "${out}")

if(DEFINED ENV{VOLMIRA_UPDATE_EXPECTED})
  file(WRITE ${expected_file} "${out}")
endif()
file(READ ${expected_file} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "${name}: the output differs from ${expected_file}\n"
                      "actual output in ${WORK}/actual.out:\n${out}\nstderr:\n${err}")
endif()
if(NOT rc STREQUAL status)
  message(FATAL_ERROR "${name}: exit status ${rc}, expected ${status}\nstderr:\n${err}")
endif()
