# Every header compiles on its own: one generated source per header under src/, holding nothing but
# its include, so a header that leans on what its includer happened to include first fails the
# build. The sources are written again only when the list of headers changes.
set(MORVALE_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header_check)
file(GLOB_RECURSE MORVALE_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
  ${CMAKE_SOURCE_DIR}/src/*.h)

# Each folder is compiled with the libraries its own code is built with. The check only parses:
# no optimiser and no debug information (they would cost time and find nothing here), and no
# precompiled header, which would hide a missing include.
set(MORVALE_HEADER_CHECK_OPTIONS -O0 -g0)
set(MORVALE_HEADER_CHECK_GAME "")
set(MORVALE_HEADER_CHECK_TEXT "")
set(MORVALE_HEADER_CHECK_WINDOW "")
foreach(header ${MORVALE_HEADERS})
  set(source ${MORVALE_HEADER_CHECK_DIR}/${header}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
  if(header MATCHES "^text/")
    list(APPEND MORVALE_HEADER_CHECK_TEXT ${source})
  elseif(header MATCHES "^(render|app)/")
    list(APPEND MORVALE_HEADER_CHECK_WINDOW ${source})
  else()
    list(APPEND MORVALE_HEADER_CHECK_GAME ${source})
  endif()
endforeach()

add_library(morvale_header_check_game OBJECT ${MORVALE_HEADER_CHECK_GAME})
target_compile_options(morvale_header_check_game PRIVATE ${MORVALE_HEADER_CHECK_OPTIONS})
target_link_libraries(morvale_header_check_game PRIVATE morvale_game)

if(TARGET morvale_text)
  add_library(morvale_header_check_text OBJECT ${MORVALE_HEADER_CHECK_TEXT})
  target_compile_options(morvale_header_check_text PRIVATE ${MORVALE_HEADER_CHECK_OPTIONS})
  target_link_libraries(morvale_header_check_text PRIVATE morvale_text)
endif()

if(TARGET morvale_render)
  add_library(morvale_header_check_window OBJECT ${MORVALE_HEADER_CHECK_WINDOW})
  target_compile_options(morvale_header_check_window PRIVATE ${MORVALE_HEADER_CHECK_OPTIONS})
  target_link_libraries(morvale_header_check_window PRIVATE morvale_render)
  target_compile_definitions(morvale_header_check_window PRIVATE MORVALE_WINDOW=1)
endif()
