# The game on the desktop: `cmake --install` puts the program in bin/, its menu entry, its icon
# (our SVG and PNG sizes in the hicolor theme), the AppStream metainfo and the manual page
# (section 6, written from the program's --help); `cpack -G DEB` packs the same as a .deb.
include(GNUInstallDirs)

set(MORVALE_APP_ID "io.github.morvale.Morvale" CACHE STRING "The desktop's name for the game (menu entry, icon, metainfo)")
set(MORVALE_HOMEPAGE "https://morvale.example/" CACHE STRING "The game's home page, for the metainfo")
set(MORVALE_SCREENSHOT_URL "${MORVALE_HOMEPAGE}screenshots/" CACHE STRING
    "Where packaging/screenshots/ is published, for the metainfo")
set(MORVALE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(MORVALE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

configure_file(${MORVALE_PACKAGING}/morvale.desktop.in ${MORVALE_PACKAGING_OUT}/${MORVALE_APP_ID}.desktop @ONLY)
configure_file(${MORVALE_PACKAGING}/morvale.metainfo.xml.in
               ${MORVALE_PACKAGING_OUT}/${MORVALE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS morvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MORVALE_PACKAGING_OUT}/${MORVALE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVALE_PACKAGING_OUT}/${MORVALE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVALE_PACKAGING}/morvale.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MORVALE_APP_ID}.svg)

# The manual page, from --help: a flag added to the program is in the page at the next build.
add_custom_command(
  OUTPUT ${MORVALE_PACKAGING_OUT}/morvale.6 ${MORVALE_PACKAGING_OUT}/morvale.6.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:morvale> -DOUTPUT=${MORVALE_PACKAGING_OUT}/morvale.6
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS morvale ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Writing the manual page from morvale --help"
  VERBATIM)
add_custom_target(morvale_man_page ALL DEPENDS ${MORVALE_PACKAGING_OUT}/morvale.6)
install(FILES ${MORVALE_PACKAGING_OUT}/morvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET morvale_render)
  # The window's own icon, the same SVG.
  set(MORVALE_EMBEDDED_ICON ${CMAKE_BINARY_DIR}/generated/embedded_icon.cpp)
  add_custom_command(
    OUTPUT ${MORVALE_EMBEDDED_ICON}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${MORVALE_PACKAGING}/morvale.svg -DOUTPUT=${MORVALE_EMBEDDED_ICON}
            -DSYMBOL=GameIconSvg -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${MORVALE_PACKAGING}/morvale.svg ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding the icon")
  target_sources(morvale_render PRIVATE ${MORVALE_EMBEDDED_ICON})

  # The icon's PNG sizes, drawn by the SVG reader the game draws its art with.
  add_executable(morvale_svg_to_png ${MORVALE_PACKAGING}/svg_to_png.cpp)
  target_link_libraries(morvale_svg_to_png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  set(MORVALE_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${MORVALE_PACKAGING_OUT}/icons/${size}x${size}/${MORVALE_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVALE_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND morvale_svg_to_png ${MORVALE_PACKAGING}/morvale.svg ${size} ${png}
      DEPENDS morvale_svg_to_png ${MORVALE_PACKAGING}/morvale.svg
      VERBATIM)
    list(APPEND MORVALE_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(morvale_icons ALL DEPENDS ${MORVALE_ICON_PNGS})

  if(MORVALE_TESTS)
    # Installs into a temporary prefix, checks what landed there and runs the installed program
    # the way its menu entry starts it.
    add_test(NAME Install.IntoATemporaryPrefixAndRunFromThere
             COMMAND bash ${MORVALE_PACKAGING}/install_test.sh ${CMAKE_BINARY_DIR} ${MORVALE_APP_ID})
    set_tests_properties(Install.IntoATemporaryPrefixAndRunFromThere PROPERTIES TIMEOUT 120)
  endif()
endif()

# A Debian package of what is installed: `cd build && cpack -G DEB`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvale)
set(CPACK_PACKAGE_VENDOR "The Morvale developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Base building and tower defence on a desert strip")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Morvale developers <morvale@morvale.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVALE_HOMEPAGE})
# The libraries from what the program and its window module link; the fonts it finds on the
# system, and libcurl, which it opens at its first request.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, libcurl4")
include(CPack)
