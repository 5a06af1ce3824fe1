# Installing (`make install`, PREFIX and DESTDIR): the game and rpgkit, the demo game, the web
# page, the manual pages, a menu entry and its icon; and the Debian package (`make package`, CPack).
install(TARGETS rpg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET rpgkit)
  install(TARGETS rpgkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The built demo: every file the game reads, nothing else of the build's data folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${RPG_INSTALL_DATA_DIR}
        FILES_MATCHING PATTERN "*.PAL" PATTERN "*.FNT" PATTERN "*.SPR" PATTERN "*.FCE" PATTERN "*.MAP"
        PATTERN "*.DAT" PATTERN "*.TLK" PATTERN "GAME.TXT")
# The manual pages: a template each, with the options and commands from the programs' --help,
# which their option and command tables print.
set(RPG_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(program rpg rpgkit)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${RPG_MAN_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RPG_MAN_DIR}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/man_page.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${program}.1.in ${page} $<TARGET_FILE:${program}>
            ${PROJECT_VERSION}
    DEPENDS ${program} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${program}.1.in
            ${CMAKE_CURRENT_SOURCE_DIR}/packaging/man_page.sh
    COMMENT "man page: ${program}.1 from its --help" VERBATIM)
  list(APPEND man_pages ${page})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The web page from the browser build (make web), without its demo game: what rpgkit publish
# puts around a maker's game.
set(RPG_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The browser build's site folder, installed as the web page")
if(RPG_WEB_SITE)
  install(DIRECTORY ${RPG_WEB_SITE}/ DESTINATION ${RPG_INSTALL_PAGE_DIR} OPTIONAL
          PATTERN game.zip EXCLUDE)
endif()
install(CODE "if(NOT EXISTS \"${RPG_WEB_SITE}/index.html\")
  message(WARNING \"no web page installed: '${RPG_WEB_SITE}' holds no built page (make web first); rpgkit publish will not work\")
endif()")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rpg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(RPG_PICTURES_DIR)
  install(FILES ${RPG_PICTURES_DIR}/rpg.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
endif()
# The README and the docs it links to, laid out as in the source tree so its links hold.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rpg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "rpg developers <rpg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retro top-down role-playing game engine, its content tool and a demo game")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: rpgkit font build reads GNU Unifont's hex file.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "unifont")
# Maps are drawn in Tiled.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tiled")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
