# Runs lupdate over the application sources into a copy of the Vietnamese
# catalogue and fails when any text lacks a finished translation.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${CATALOGUE}" DESTINATION "${WORK_DIR}")
get_filename_component(name "${CATALOGUE}" NAME)
set(copy "${WORK_DIR}/${name}")

execute_process(
  COMMAND "${LUPDATE}" -silent -no-obsolete -locations none -extensions cpp,h "${SOURCE_DIR}" -ts "${copy}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()

file(READ "${copy}" updated)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n\r\t]*<translation type=\"unfinished\"" missing "${updated}")
if(missing)
  list(JOIN missing "\n" listing)
  message(FATAL_ERROR "Texts without a finished Vietnamese translation in ${name}:\n${listing}")
endif()
