# The Debian packages, made with CPack's DEB generator (`make package`) from what
# `cmake --install` lays out for the prefix /usr:
#   quellin-widgets            the programs: the extension's bundle, the companion tool, the live
#                              host, and the desktop's files
#   lib<name><major>           each app library (cmake/AppLibrary.cmake), named after its SONAME
#                              as Debian policy asks: libquellin-widgets1, ...
#   libquellin-widgets-dev     what apps are built with: headers, the libraries' links, the CMake
#                              package, the pkg-config files, the reference documentation
# Each holds the licences and the Debian changelog in /usr/share/doc/<package>/; those are
# Debian's own and go only into the packages, in components that a plain `cmake --install`
# leaves out. Dependencies on shared libraries come from the binaries (dpkg-shlibdeps); on the
# project's own libraries and the fonts the drawing loads by path, they are named here.

set(QUELLIN_PACKAGE_NAME quellin-widgets)
set(QUELLIN_PACKAGE_RELEASE 1)
set(QUELLIN_PACKAGE_FULL_VERSION ${PROJECT_VERSION}-${QUELLIN_PACKAGE_RELEASE})
set(QUELLIN_PACKAGE_MAINTAINER "QuellinWidgets developers <widgets@quellin.example>" CACHE STRING
    "The Debian package's maintainer, as Name <address>")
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

# Each package's licences and changelog, in a component of its own that joins it to the package.
function(quellin_debian_documents group package)
  install(FILES ${QUELLIN_PACKAGE_STAGE_DIR}/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${group}Documents EXCLUDE_FROM_ALL)
  string(TOUPPER ${group}Documents component)
  set(CPACK_COMPONENT_${component}_GROUP ${group} PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUELLIN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quellin")
set(CPACK_PACKAGE_CONTACT "${QUELLIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUELLIN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELLIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A package that needs another of these finds the library in the build tree, where it lies as
# it is packed: dpkg-shlibdeps cannot learn its package from the system, which is why the
# packages name each other below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# A library package tells what depends on it which version it needs (DEBIAN/shlibs).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(exactly "(= ${QUELLIN_PACKAGE_FULL_VERSION})")

# `text` cut into lines of at most 72 characters at spaces, as a Debian description wants it.
function(quellin_wrapped_text out_var text)
  string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
  set(wrapped "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER 72)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out_var} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# The app libraries, one package each.
get_property(app_libraries GLOBAL PROPERTY QUELLIN_APP_LIBRARY_TARGETS)
set(library_packages)
set(all_components Unspecified ProgramsDocuments Development DevelopmentDocuments)
foreach(library IN LISTS app_libraries)
  get_target_property(component ${library} QUELLIN_RUNTIME_COMPONENT)
  get_target_property(package ${library} QUELLIN_DEBIAN_PACKAGE)
  get_target_property(summary ${library} QUELLIN_DESCRIPTION)
  get_target_property(output_name ${library} OUTPUT_NAME)
  string(TOUPPER ${component} component_upper)
  string(TOUPPER ${library} group_upper)
  set(CPACK_COMPONENT_${component_upper}_GROUP ${library})
  quellin_debian_documents(${library} ${package})
  list(APPEND all_components ${component} ${library}Documents)
  list(APPEND library_packages "${package} ${exactly}")
  set(CPACK_DEBIAN_${group_upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${group_upper}_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_${group_upper}_PACKAGE_DEPENDS "")
  quellin_wrapped_text(long_description "${summary}. The shared library lib${output_name}, which companion apps of the Quellin widget link. Apps are built with the development package, libquellin-widgets-dev.")
  set(CPACK_DEBIAN_${group_upper}_DESCRIPTION
      "${output_name}: shared library for companion apps of the Quellin widget\n${long_description}")
  # The loader's cache learns of the library through libc's trigger.
  set(CPACK_DEBIAN_${group_upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/debian/library/triggers)
endforeach()

# The programs: the extension, the companion tool and the live host.
set(CPACK_COMPONENT_UNSPECIFIED_GROUP Programs)
quellin_debian_documents(Programs ${QUELLIN_PACKAGE_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${QUELLIN_PACKAGE_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
# Fonts are opened by path, so no binary names them: Inter and the icon font for the widget's
# texts and symbols, Noto for every other script and for emoji. The project's list of Debian
# packages names them, and what the programs use when it is there.
quellin_debian_packages(font_packages font)
list(JOIN font_packages ", " font_depends)
list(JOIN library_packages ", " library_depends)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${library_depends}, ${font_depends}")
quellin_debian_packages(recommended_packages recommends)
list(JOIN recommended_packages ", " CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS)
# The long description only: CPack puts the summary above it as the synopsis, indents each
# line and writes an empty line as Debian's " .".
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "Quellin route widget, its companion tool and a live widget host
The widget extension of the Quellin route-planning app reads the snapshot the
app shares with it and draws the route's state in every widget size.

The package holds the extension's bundle (quellin-widgets), the companion
tool that writes and reads the shared snapshot (quellin-snapshot), and
quellin-host, which keeps the widget on show over time in a desktop window or
as a folder of pictures.")

# What apps are built with.
set(CPACK_COMPONENT_DEVELOPMENT_GROUP Development)
quellin_debian_documents(Development libquellin-widgets-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquellin-widgets-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${library_depends}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Quellin widget's libraries for companion apps: development files
What a companion app of the Quellin route widget is built with: the public
headers of its libraries (C++20, nothing beyond the C++ standard library),
their links, the CMake package QuellinWidgets with a function that lays out
an app's bundle, the pkg-config files, and the reference documentation.")

set(CPACK_COMPONENTS_ALL ${all_components})
include(CPack)
