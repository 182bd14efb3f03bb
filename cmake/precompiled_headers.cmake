# Precompiled headers: the standard library's headers that most of our files include, parsed once
# per build rather than once per file. Our own headers stay out of it (they change too often to
# pay), and the header check compiles without it, so a header that forgets an include still stops
# the build. The tests add gtest and gmock to theirs (tests/CMakeLists.txt).
option(MORVALE_PCH "Precompile the common standard and test headers" ON)

set(MORVALE_PCH_STANDARD_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <limits> <map> <memory>
  <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)

# GCC before 13 loses the standard library's own `#pragma GCC diagnostic` lines in a precompiled
# header, and with them its silencing of three warnings that are false inside std::string's
# copies; every file that uses a precompiled header silences them itself.
set(MORVALE_PCH_OPTIONS "")
if(MORVALE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(MORVALE_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# ccache caches a compile that uses a precompiled header only when told that the header's
# macros and time stamps need no check (the header is rebuilt whenever what it includes changes).
find_program(MORVALE_ENV_PROGRAM env)
if(MORVALE_PCH AND MORVALE_ENV_PROGRAM AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MORVALE_ENV_PROGRAM}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# A target of its own makes the libraries' header, with no definitions of any library (a header
# made with one that another lacks is refused); every game library, the window module and the
# program reuse it. The module's code is position-independent, and so is the header it reuses.
function(morvale_precompile_libraries)
  if(NOT MORVALE_PCH)
    return()
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/generated/precompiled_headers.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Makes the precompiled header of the game's libraries.\n" @ONLY)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    if(pic OR type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
      set(maker morvale_precompiled_headers_pic)
    else()
      set(maker morvale_precompiled_headers)
    endif()
    if(NOT TARGET ${maker})
      add_library(${maker} OBJECT ${anchor})
      target_precompile_headers(${maker} PRIVATE ${MORVALE_PCH_STANDARD_HEADERS})
      if(maker MATCHES "_pic$")
        set_target_properties(${maker} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${maker})
    target_compile_options(${target} PRIVATE ${MORVALE_PCH_OPTIONS})
  endforeach()
endfunction()
