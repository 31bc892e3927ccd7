# SPDX-License-Identifier: MIT
# Release builds get the hardening a Debian maintainer's build gets: stack
# protector, fortified string functions, read-only relocations bound at start
# and a position-independent executable. The flags come from dpkg-buildflags
# where it exists, so a package built here equals one built by the Debian
# tools; elsewhere the same flags are set by hand.
option(GLYPHVEIL_HARDENING "Build release binaries with the distribution's hardening flags" ON)

if(NOT GLYPHVEIL_HARDENING OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

find_program(GLYPHVEIL_DPKG_BUILDFLAGS dpkg-buildflags)
if(GLYPHVEIL_DPKG_BUILDFLAGS)
  function(glyphveil_buildflag var kind)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${GLYPHVEIL_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${var} "${flags}" PARENT_SCOPE)
  endfunction()
  glyphveil_buildflag(deb_cppflags CPPFLAGS)
  glyphveil_buildflag(deb_cxxflags CXXFLAGS)
  glyphveil_buildflag(deb_ldflags LDFLAGS)
  # The build type keeps its own optimisation level (-O3 after -O2 wins), and
  # the prefix map points at this source tree, so paths in the binary don't
  # name the build machine's folders.
  string(REGEX REPLACE "-ffile-prefix-map=[^ ]*" "" deb_cxxflags "${deb_cxxflags}")
  set(hardening_compile "${deb_cppflags} ${deb_cxxflags}")
  set(hardening_link "${deb_ldflags}")
else()
  set(hardening_compile "-D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security")
  set(hardening_link "-Wl,-z,relro -Wl,-z,now")
endif()
string(APPEND hardening_compile " -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
# Newer Debian releases add these two to the defaults; a build here gets them
# already where the compiler knows them.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "GLYPHVEIL_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known} AND NOT hardening_compile MATCHES "${flag}")
    string(APPEND hardening_compile " ${flag}")
  endif()
endforeach()

separate_arguments(hardening_compile UNIX_COMMAND "${hardening_compile}")
separate_arguments(hardening_link UNIX_COMMAND "${hardening_link}")
add_compile_options(${hardening_compile})
add_link_options(${hardening_link})
