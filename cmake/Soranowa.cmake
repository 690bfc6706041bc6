# Shared settings for every target of the project.

# Compile options every target gets: strict Qt strings and a clean warning level.
function(soranowa_target_defaults target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Sources of one layer: every .cpp/.h below src/ that matches the filter.
# Files are picked up by their folder, so adding a file needs no CMake change.
function(soranowa_collect out_var)
  cmake_parse_arguments(ARG "" "" "INCLUDE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.ui)
  set(result)
  foreach(f IN LISTS all)
    set(keep OFF)
    foreach(pattern IN LISTS ARG_INCLUDE)
      if(f MATCHES "${pattern}")
        set(keep ON)
      endif()
    endforeach()
    foreach(pattern IN LISTS ARG_EXCLUDE)
      if(f MATCHES "${pattern}")
        set(keep OFF)
      endif()
    endforeach()
    if(keep)
      list(APPEND result ${f})
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# A GoogleTest binary. Its main() comes from the test support library.
function(soranowa_test_binary name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  soranowa_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
