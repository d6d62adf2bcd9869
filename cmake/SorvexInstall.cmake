# Installed under a prefix P: the program is P/bin/sorvex; everything it
# reads (message file, GUI definition, default window places, help, C-source
# template, icons, the wide-products shared object (in lib/ there), the
# statistics package's stand-in) lies in one program folder, P/lib/sorvex, which the program finds
# from where its binary is (../lib/sorvex); the example pattern sets are in
# P/share/sorvex/examples. Nothing is ever written into these folders: the
# program writes into the user's own folder.
set(SORVEX_INSTALL_FOLDER lib/sorvex)
# Installing (and packaging) takes what the build made; it builds nothing itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS sorvex RUNTIME DESTINATION bin)
# The installed program finds its shared object in its program folder, in a
# folder of its own there: a private object of the program, which the
# system's loader cache has no business with (the package then runs no
# ldconfig).
set_target_properties(sorvex PROPERTIES INSTALL_RPATH "$ORIGIN/../${SORVEX_INSTALL_FOLDER}/lib")
if(TARGET sorvex_wide_products)
  # A shared object is read, not run.
  install(TARGETS sorvex_wide_products sorvex_avx2_products LIBRARY DESTINATION ${SORVEX_INSTALL_FOLDER}/lib
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(TARGETS qva_fil qva_win RUNTIME DESTINATION ${SORVEX_INSTALL_FOLDER}/statpkg)

install(FILES
  ${SORVEX_PROGRAM_DIR}/qnn.msg
  ${SORVEX_PROGRAM_DIR}/qnn.lay
  ${SORVEX_PROGRAM_DIR}/QNNDEF.POS
  ${SORVEX_PROGRAM_DIR}/qnn.hlp
  ${SORVEX_PROGRAM_DIR}/ctemplate.bin
  DESTINATION ${SORVEX_INSTALL_FOLDER})
# The program's own pictures, its icon theme among them (the frame's icon is
# read from there); the theme goes to the desktop's place too, below.
install(DIRECTORY ${SORVEX_PROGRAM_DIR}/icons DESTINATION ${SORVEX_INSTALL_FOLDER})

file(GLOB _sorvex_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.pat)
install(FILES ${_sorvex_examples} DESTINATION share/sorvex/examples)

# The desktop's files: the menu entry, the software centre's description, the
# file types, the icon theme's pictures (drawn by the build) and the manual.
set(_desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${_desktop}/sorvex.desktop DESTINATION share/applications)
configure_file(${_desktop}/invalid.sorvex.workbench.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/invalid.sorvex.workbench.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/invalid.sorvex.workbench.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_desktop}/sorvex.xml DESTINATION share/mime/packages)
install(DIRECTORY ${SORVEX_PROGRAM_DIR}/icons/hicolor DESTINATION share/icons OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/man/sorvex.1.gz DESTINATION share/man/man1)

# What every Debian package carries in its documentation folder.
configure_file(${_desktop}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog COMMENT "Compressing the changelog")
add_custom_target(sorvex_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${_desktop}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION share/doc/sorvex)
