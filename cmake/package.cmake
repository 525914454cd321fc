# Installing the program and packing it as a Debian package (scripts/package).
#
# The programs go to bin/, the files that sit beside them in a build folder to
# share/geodraw/ (an installed program copies them into the user's own program folder,
# see src/shell/program_folder.h), the manual pages, the desktop entry, its icon and the
# file type of the data files to where a desktop looks for them, and the README, the
# changes and the README's example scripts to share/doc/geodraw/.
include(GNUInstallDirs)

set(GEODRAW_EXAMPLES_DIR ${CMAKE_BINARY_DIR}/examples)
add_custom_command(OUTPUT ${GEODRAW_EXAMPLES_DIR}/example.gds
                   COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md -DOUT=${GEODRAW_EXAMPLES_DIR}
                           -P ${CMAKE_SOURCE_DIR}/cmake/readme_examples.cmake
                   DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/readme_examples.cmake
                   COMMENT "Example scripts of the README" VERBATIM)
add_custom_target(geodraw_examples ALL DEPENDS ${GEODRAW_EXAMPLES_DIR}/example.gds)

install(TARGETS geodraw geodraw-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/geodraw)
install(FILES ${GEODRAW_MANUAL_DIR}/geodraw.1.gz ${GEODRAW_MANUAL_DIR}/geodraw-script.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/geodraw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/geodraw.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/geodraw.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${GEODRAW_EXAMPLES_DIR}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME geodraw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Drawing Tools for Geochemical Data")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "X-Y, triangle, profile, histogram, spider and classification diagrams of rock
and mineral analyses, with PostScript pages, figures for papers (PDF, SVG, PNG),
composition conversions, the CIPW norm, mineral structural formulas and a clay
norm. Tables from outside (CSV, TSV, .xlsx) are imported through a column
chooser. geodraw-script runs the same program without windows on a script of
user actions, to replay a session or to draw the same diagrams for many files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The geodraw developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, libzip, expat, the C and C++ run-times) are
# found by dpkg-shlibdeps; what they load at run time is named here: Qt's platform
# plugins (the windows, and the offscreen platform of geodraw-script), and the metric
# twin of Times New Roman that the diagrams' texts are measured in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# TIFF figures need Qt's image format plugins; EPS figures are made by Ghostscript.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ghostscript")
include(CPack)

# The package built, unpacked and checked (tests/package/check_package.sh). A sanitizer
# build is no program to ship, so only the other builds run it.
if(NOT GEODRAW_SANITIZE)
  add_test(NAME package_debian
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${PROJECT_VERSION})
  set_tests_properties(package_debian PROPERTIES LABELS package TIMEOUT 600)
endif()
