# SPDX-License-Identifier: MIT
# One library per source folder, with its sources listed by name, so that a
# file is part of exactly one library. A library's include root holds only
# its own headers (linked under their source path), and it reaches another
# library's headers only by linking it: an include of a folder the library
# has not declared fails to compile. USES names the libraries its own headers
# include (passed on to whoever links it); LINK those only its sources use.
function(glyphveil_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  glyphveil_include_root(${name} PUBLIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_LINK})
  if(GLYPHVEIL_STRICT_WARNINGS)
    # The program's own code; tests are left out (GoogleTest's macros name
    # their own parameters and would shadow ours), and so is the generated C
    # glue, to which the C++-only warnings don't apply.
    target_compile_options(${name} PRIVATE
      -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> -Wformat=2 -Wimplicit-fallthrough
      $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
  endif()
endfunction()

# Gives target an include root of the headers among sources, each linked
# from <build>/include/<target>/<its path in the source tree>. The root is
# made afresh at every configure so a header taken out of a library can't
# still be included through a stale link.
function(glyphveil_include_root target visibility)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(source ${ARGN})
    if(source MATCHES "\\.h$")
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
      get_filename_component(folder ${root}/${relative} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${absolute} ${root}/${relative} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# One GoogleTest executable per test folder, discovered at test time so that
# building never needs a display.
function(glyphveil_folder_tests name)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GLYPHVEIL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    GLYPHVEIL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_LABELS)
    set(ARG_LABELS core)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
