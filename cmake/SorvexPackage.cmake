# The Debian package (`make deb`): build/sorvex_<version>_amd64.deb with the
# files of the install rules under /usr. Its dependencies are found by
# dpkg-shlibdeps from the libraries the binaries link, not written by hand;
# beside them the packages of the other files the program reads or runs: its
# fonts, and fontconfig, asked for other fonts when those cannot be read.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sorvex developers")
set(CPACK_PACKAGE_CONTACT "The Sorvex developers <developers@sorvex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${SORVEX_FONT_PACKAGE}, fontconfig")
# The program's own shared object lies in its program folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${SORVEX_PROGRAM_DIR})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for artificial neural networks")
# The synopsis comes from the summary; this is the long description.
set(CPACK_PACKAGE_DESCRIPTION "Load or import a table of cases, design a network (multilayer perceptron,
radial basis function, Kohonen, linear, probabilistic, generalized
regression, simple recurrent), train it while the error graphs update, run
and analyse it, select inputs with a genetic algorithm, let the automatic
designer search for good networks, and save networks, pattern sets and
network sets or write a network out as C source or as an ONNX model, exact
or in single precision, for other programs' runtimes.")
include(CPack)
