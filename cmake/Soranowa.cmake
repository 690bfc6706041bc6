# Shared settings for every target of the project.

# Compile options every target gets: strict Qt strings and a clean warning level.
function(soranowa_target_defaults target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes its sources like headers, and GCC then takes every test fixture kept in
    # an anonymous namespace for one leaking out of a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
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

# One folder of src/ (an engine folder such as "board", or its screens as "board/screens") as a
# library of its own. DEPENDS lists the folders it builds on; they are linked, and an include of
# any folder that is neither one of them nor below them fails the build, so the layers cannot
# grow an upward dependency. Files are picked up by their folder: adding one needs no change.
function(soranowa_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS;EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" name "soranowa_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  set(scope PUBLIC)
  if(NOT sources MATCHES "\\.cpp")
    # A work area that has no files yet: its dependants still link and reach through it.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name} STATIC ${sources})
    soranowa_target_defaults(${name})
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)

  set(reach ${folder})
  foreach(dep IN LISTS ARG_DEPENDS)
    string(REPLACE "/" "_" dep_name "soranowa_${dep}")
    target_link_libraries(${name} ${scope} ${dep_name})
    get_property(dep_reach GLOBAL PROPERTY SORANOWA_REACH_${dep_name})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY SORANOWA_REACH_${name} ${reach})
  if(ARG_LIBS)
    target_link_libraries(${name} ${scope} ${ARG_LIBS})
  endif()
  if(scope STREQUAL "PUBLIC" AND folder MATCHES "/screens$" AND NOT folder STREQUAL "ui/screens")
    # One precompiled <QtWidgets> for every screens folder (made by ui/screens).
    target_precompile_headers(${name} REUSE_FROM soranowa_ui_screens)
  endif()
  if(scope STREQUAL "PUBLIC")
    soranowa_check_includes(${name} "${folder}" "${reach}" "${sources}" "${ARG_DEPENDS}")
  endif()
endfunction()

# Fails the build of target when one of its sources includes a folder outside reach, or when a
# layer it declares in depends (optional) is included by none of its sources.
function(soranowa_check_includes target folder reach sources)
  set(depends ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=${folder}" "-DREACH=${reach}" "-DSOURCES=${sources}"
            "-DDEPENDS=${depends}" "-DSTAMP=${stamp}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of src/${folder}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The folders a target built from folder may include (for executables over many layers).
function(soranowa_reach out_var)
  set(reach)
  foreach(dep IN LISTS ARGN)
    string(REPLACE "/" "_" dep_name "soranowa_${dep}")
    get_property(dep_reach GLOBAL PROPERTY SORANOWA_REACH_${dep_name})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out_var} ${reach} PARENT_SCOPE)
endfunction()
