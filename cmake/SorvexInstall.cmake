# Installed under a prefix P: the program is P/bin/sorvex; everything it
# reads (message file, GUI definition, default window places, help, C-source
# template, icons, the wide-products shared object, the statistics package's
# stand-in) lies in one program folder, P/lib/sorvex, which the program finds
# from where its binary is (../lib/sorvex); the example pattern sets are in
# P/share/sorvex/examples. Nothing is ever written into these folders: the
# program writes into the user's own folder.
set(SORVEX_INSTALL_FOLDER lib/sorvex)

install(TARGETS sorvex RUNTIME DESTINATION bin)
# The installed program finds its shared object in its program folder.
set_target_properties(sorvex PROPERTIES INSTALL_RPATH "$ORIGIN/../${SORVEX_INSTALL_FOLDER}")
if(TARGET sorvex_wide_products)
  install(TARGETS sorvex_wide_products LIBRARY DESTINATION ${SORVEX_INSTALL_FOLDER})
endif()
install(TARGETS qva_fil qva_win RUNTIME DESTINATION ${SORVEX_INSTALL_FOLDER}/statpkg)

install(FILES
  ${SORVEX_PROGRAM_DIR}/qnn.msg
  ${SORVEX_PROGRAM_DIR}/qnn.lay
  ${SORVEX_PROGRAM_DIR}/QNNDEF.POS
  ${SORVEX_PROGRAM_DIR}/qnn.hlp
  ${SORVEX_PROGRAM_DIR}/ctemplate.bin
  DESTINATION ${SORVEX_INSTALL_FOLDER})
# The program's own pictures; the desktop's icon theme goes to its own place below.
install(DIRECTORY ${SORVEX_PROGRAM_DIR}/icons DESTINATION ${SORVEX_INSTALL_FOLDER}
  PATTERN hicolor EXCLUDE)

file(GLOB _sorvex_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.pat)
install(FILES ${_sorvex_examples} DESTINATION share/sorvex/examples)
