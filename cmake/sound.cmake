# The game's sounds: synthesiser parameters in assets/sounds.json, embedded like the game data.
# The engine layer reads them (its one JSON reader besides the data's).
set(MORVALE_EMBEDDED_SOUNDS ${CMAKE_BINARY_DIR}/generated/embedded_sounds.cpp)
add_custom_command(
  OUTPUT ${MORVALE_EMBEDDED_SOUNDS}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/assets/sounds.json -DOUTPUT=${MORVALE_EMBEDDED_SOUNDS}
          -DSYMBOL=BuiltInSounds -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds.json ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding assets/sounds.json")
target_sources(morvale_game PRIVATE ${MORVALE_EMBEDDED_SOUNDS})
target_link_libraries(morvale_platform PRIVATE nlohmann_json::nlohmann_json)

# Sound through SDL2_mixer, for the program only.
if(TARGET morvale_render)
  find_package(SDL2_mixer REQUIRED)
  target_link_libraries(morvale_render PUBLIC SDL2_mixer::SDL2_mixer)
endif()
