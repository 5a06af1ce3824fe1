# Installing (`make install`, PREFIX and DESTDIR): the game and rpgkit, the demo game, the manual
# pages, a menu entry and its icon; and the Debian package (`make package`, CPack).
install(TARGETS rpg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET rpgkit)
  install(TARGETS rpgkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The built demo: every file the game reads, nothing else of the build's data folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${RPG_INSTALL_DATA_DIR}
        FILES_MATCHING PATTERN "*.PAL" PATTERN "*.FNT" PATTERN "*.SPR" PATTERN "*.FCE" PATTERN "*.MAP"
        PATTERN "*.DAT" PATTERN "*.TLK")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rpg.1 ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rpgkit.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rpg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(RPG_PICTURES_DIR)
  install(FILES ${RPG_PICTURES_DIR}/rpg.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
endif()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rpg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "rpg developers <rpg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retro top-down role-playing game engine, its content tool and a demo game")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
