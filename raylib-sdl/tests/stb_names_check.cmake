# stb_names_check.cmake -- the layer's archive defines no function or variable
# under an stb name, so a library linked beside it with an stb part of its
# own (libxmp's Vorbis decoder) keeps that part in a static link.
#   cmake -DNM=<nm> -DARCHIVE=<libraylib.a> -P stb_names_check.cmake
# A name found here is missing from stb/stb_names.h.
execute_process(COMMAND ${NM} -g -C --defined-only ${ARCHIVE}
                OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${ARCHIVE}: ${errors}")
endif()
string(REGEX MATCHALL " [A-Za-z] stb[A-Za-z0-9_]*" leaked "${symbols}")
if(leaked)
  list(REMOVE_DUPLICATES leaked)
  string(REPLACE ";" "\n" leaked "${leaked}")
  message(FATAL_ERROR "the layer's archive defines stb's own names (add them to stb/stb_names.h):\n${leaked}")
endif()
string(REGEX MATCHALL " [A-Za-z] rlsdl_stb" renamed "${symbols}")
list(LENGTH renamed renamed_count)
if(renamed_count EQUAL 0)
  message(FATAL_ERROR "no rlsdl_stb* symbol in ${ARCHIVE}: is it the layer's archive?")
endif()
message(STATUS "${renamed_count} stb symbols, all under the layer's names")
