# Installs the build into PREFIX and checks that every file is in place and both programs run.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected bin/soranowa-cli)
if(GUI)
  list(APPEND expected bin/soranowa share/applications/soranowa.desktop
    share/icons/hicolor/scalable/apps/soranowa.svg share/metainfo/jp.soranowa.Soranowa.metainfo.xml)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(programs soranowa-cli)
if(GUI)
  list(APPEND programs soranowa)
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT output MATCHES "[0-9]+\\.[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "${program} --version: ${result} ${output} ${error}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
