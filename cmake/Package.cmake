# The Debian package, made with CPack's DEB generator (`make package`): everything
# `cmake --install` lays out, for the prefix /usr, plus the licences and the Debian changelog
# in /usr/share/doc/quellin-widgets/. Those two are Debian's own and go only into the package:
# they are installed in a component of their own that a plain `cmake --install` leaves out.
# Dependencies on shared libraries come from the binaries (dpkg-shlibdeps); the fonts the
# drawing loads by path are named here.

set(QUELLIN_PACKAGE_NAME quellin-widgets)
set(QUELLIN_PACKAGE_RELEASE 1)
set(QUELLIN_PACKAGE_FULL_VERSION ${PROJECT_VERSION}-${QUELLIN_PACKAGE_RELEASE})
set(QUELLIN_PACKAGE_MAINTAINER "QuellinWidgets developers <widgets@quellin.example>" CACHE STRING
    "The Debian package's maintainer, as Name <address>")
set(QUELLIN_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QUELLIN_PACKAGE_NAME})
set(QUELLIN_PACKAGE_STAGE_DIR ${CMAKE_BINARY_DIR}/debian)

# The copyright file in the machine-readable format: the project's own paragraph, and the
# bundled font's licence when the font is bundled, its text indented as the format wants.
set(QUELLIN_FONT_COPYRIGHT "")
set(font_licence ${QUELLIN_FONTS_DIR}/node_modules/@expo-google-fonts/unbounded/LICENSE_FONT)
if(EXISTS ${font_licence})
  file(READ ${font_licence} licence_text)
  string(REGEX MATCH "Copyright [^\n]*" font_copyright "${licence_text}")
  string(REPLACE "Copyright " "" font_copyright "${font_copyright}")
  # Every line indented by one space, and an empty line written as " .".
  string(STRIP "${licence_text}" licence_text)
  string(REGEX REPLACE "[ \t]+\n" "\n" licence_text "${licence_text}")
  string(REPLACE "\n" "\n " indented " ${licence_text}")
  string(REPLACE "\n \n" "\n .\n" indented "${indented}")
  string(REPLACE "\n \n" "\n .\n" indented "${indented}")
  set(QUELLIN_FONT_COPYRIGHT
      "\nFiles: third_party/fonts/node_modules/@expo-google-fonts/unbounded/*\nCopyright: ${font_copyright}\nLicense: OFL-1.1\n${indented}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright.in ${QUELLIN_PACKAGE_STAGE_DIR}/copyright @ONLY)

configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${QUELLIN_PACKAGE_STAGE_DIR}/changelog @ONLY)
set(changelog_gz ${QUELLIN_PACKAGE_STAGE_DIR}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${QUELLIN_PACKAGE_STAGE_DIR}/changelog ${changelog_gz}
  DEPENDS ${QUELLIN_PACKAGE_STAGE_DIR}/changelog
  VERBATIM)
add_custom_target(quellin-package-docs ALL DEPENDS ${changelog_gz})

install(FILES ${QUELLIN_PACKAGE_STAGE_DIR}/copyright ${changelog_gz}
        DESTINATION ${QUELLIN_PACKAGE_DOC_DIR} COMPONENT DebianPackage EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUELLIN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quellin")
set(CPACK_PACKAGE_CONTACT "${QUELLIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quellin route widget, its companion tool and a live widget host")
# The long description only: CPack puts the summary above it as the synopsis, indents each
# line and writes an empty line as Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The widget extension of the Quellin route-planning app reads the snapshot the
app shares with it and draws the route's state in every widget size.

The package holds the extension's bundle (quellin-widgets), the companion
tool that writes and reads the shared snapshot (quellin-snapshot), and
quellin-host, which keeps the widget on show over time in a desktop window or
as a folder of pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUELLIN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELLIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are opened by path, so no binary names them: Inter and the icon font for the widget's
# texts and symbols, Noto for every other script and for emoji. The project's list of Debian
# packages names them, and what the programs use when it is there.
quellin_debian_packages(font_packages font)
list(JOIN font_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
quellin_debian_packages(recommended_packages recommends)
list(JOIN recommended_packages ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# One package of every component, the Debian-only documents with the rest.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified DebianPackage QuellinWidgetsAppRuntime QuellinWidgetCenterRuntime)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
