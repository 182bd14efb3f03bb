# The window as a module that the program opens (dlopen) only when it opens a window:
# morvale-window.so holds render/, text/ and the window loop with SDL2 and its libraries, so the
# headless game, --check-data and --help load none of them. The module takes the game's code from
# the program, which therefore holds all of it (whole archives) and exports its symbols.
include(GNUInstallDirs)

if(TARGET morvale_render AND TARGET morvale_text)
  add_library(morvale_window MODULE ${MORVALE_WINDOW_MODULE_SOURCES})
  set_target_properties(morvale_window PROPERTIES
    PREFIX ""
    OUTPUT_NAME morvale-window
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    MORVALE_GAME_FROM_PROGRAM ON)
  target_link_libraries(morvale_window PRIVATE morvale_render morvale_text morvale_game_headers)
  target_compile_definitions(morvale_window PRIVATE MORVALE_WINDOW=1)
  set_target_properties(morvale_render morvale_text PROPERTIES POSITION_INDEPENDENT_CODE ON)

  set_target_properties(morvale PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(morvale PRIVATE
    "LINKER:--whole-archive" $<TARGET_FILE:morvale_game> $<TARGET_FILE:morvale_nrbf>
    $<TARGET_FILE:morvale_platform> "LINKER:--no-whole-archive")
  # The program and its module always come from the same build.
  add_dependencies(morvale morvale_window)

  install(TARGETS morvale_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/morvale)
  # Where an installed program finds it: its library folder, relative to the program's folder.
  file(RELATIVE_PATH MORVALE_WINDOW_MODULE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_FULL_LIBDIR}/morvale)
  target_compile_definitions(morvale PRIVATE MORVALE_WINDOW_MODULE_DIR="${MORVALE_WINDOW_MODULE_DIR}")
endif()
