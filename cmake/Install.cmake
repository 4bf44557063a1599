# `cmake --install` and the Debian package (CPack): the two programs in bin/, the player's window and video
# modules in lib/storybook/, the player's assets in
# share/storybook/, the content server's sample content in share/content-server/, man pages made from each
# program's --help, the desktop entry, AppStream metainfo and icons under the app's package id.
set(STORYBOOK_APP_ID "org.storybook.redhood" CACHE STRING "reverse-DNS id: desktop entry, metainfo, icon name")
set(STORYBOOK_SCREENSHOT_BASE "https://storybook.example.org/docs" CACHE STRING
    "address the metainfo's screenshots (the pictures of docs/) are published under")

install(TARGETS storybook content-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The player's window and video modules, which it looks for in this folder relative to its own program.
install(TARGETS storybook_window storybook_video LIBRARY DESTINATION ${STORYBOOK_MODULES_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/storybook
        PATTERN tools EXCLUDE PATTERN icons EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/server/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/content-server)
install(FILES ${PROJECT_SOURCE_DIR}/docs/screenshots.json DESTINATION ${CMAKE_INSTALL_DATADIR}/storybook/scripts)

# Man pages from the programs' own --help text (help2man), so the two never disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  set(man_pages)
  foreach(program storybook content-server)
    if(program STREQUAL "storybook")
      set(what "an interactive picture book for children, with a hub of web content")
    else()
      set(what "plays the storybook app's servers on loopback from sample content")
    endif()
    add_custom_command(
      OUTPUT ${man_dir}/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION} "--name=${what}"
              --output=${man_dir}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${man_dir}/${program}.1
      DEPENDS ${program}
      COMMENT "Man page of ${program} from its --help"
      VERBATIM)
    list(APPEND man_pages ${man_dir}/${program}.1.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no man pages (scripts/install-deps.sh installs it)")
endif()

# Desktop entry, metainfo, icons.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${STORYBOOK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${STORYBOOK_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${STORYBOOK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${STORYBOOK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${STORYBOOK_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${STORYBOOK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian's documentation files: the copyright and a compressed changelog.
set(STORYBOOK_DEBIAN_VERSION ${PROJECT_VERSION}-1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME storybook)
set(CPACK_PACKAGE_VENDOR "The Storybook developers")
set(CPACK_PACKAGE_CONTACT "Storybook developers <packages@storybook.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive picture book for children")
set(CPACK_PACKAGE_DESCRIPTION "A fairy tale told over story pages with animated, touchable pictures
and narration, inside a hub of web content (cartoons, chapters, web games),
with server messages, a gift cartoon, a mini TV, simulated ad networks and
cross-promotion. Also holds content-server, which plays the app's servers on
loopback from sample content.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the shared libraries: the font the labels are drawn with; Chromium shows the web pages when present.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefarsi")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium")
include(CPack)
