# The layering check on a small tree of its own: an include of a folder the layer does not build
# on fails, a declared layer that nothing includes fails, and a tree that agrees passes.
cmake_minimum_required(VERSION 3.25)
set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/low/Low.h "#pragma once\n")
file(WRITE ${tree}/mid/Mid.cpp "#include \"low/Low.h\"\n#include \"mid/Mid.h\"\n#include <QString>\n")
file(WRITE ${tree}/mid/Upward.cpp "#include \"top/Top.h\"\n")
file(WRITE ${tree}/mid/screens/Screen.cpp "#include \"low/screens/Grid.h\"\n")

# sources | reach | declared layers | the message expected, empty when the check passes
set(cases
  "mid/Mid.cpp|mid,low|low|"
  "mid/Mid.cpp,mid/Upward.cpp|mid,low|low|includes \"top/Top.h\", but src/mid does not build on src/top"
  "mid/Mid.cpp|mid,low,other|low,other|declares that it builds on src/other, but includes nothing of it"
  "mid/Mid.cpp|mid,low|low,mid|"
  "mid/screens/Screen.cpp|mid/screens,low/screens|low/screens|"
  "mid/screens/Screen.cpp|mid/screens,low/screens,low|low/screens,low|src/low, but includes nothing"
)
set(failures)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 sources)
  list(GET fields 1 reach)
  list(GET fields 2 depends)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 3)
    list(GET fields 3 expected)
  endif()
  string(REPLACE "," ";" sources "${sources}")
  list(TRANSFORM sources PREPEND ${tree}/)
  string(REPLACE "," ";" reach "${reach}")
  string(REPLACE "," ";" depends "${depends}")
  set(stamp ${WORK_DIR}/stamp)
  file(REMOVE ${stamp})
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=mid "-DREACH=${reach}" "-DSOURCES=${sources}"
      "-DDEPENDS=${depends}" -DSTAMP=${stamp} -P ${SCRIPT}
    RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT EXISTS ${stamp})
      list(APPEND failures "[${case}] should pass: ${error}")
    endif()
  elseif(result EQUAL 0 OR EXISTS ${stamp})
    list(APPEND failures "[${case}] should fail")
  else()
    string(FIND "${error}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "[${case}] says: ${error}")
    endif()
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
