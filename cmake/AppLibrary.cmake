# The libraries an app links, installed for app developers: each a shared library with a
# versioned SONAME (lib<name>.so.<major>) that exports what its public headers mark
# (foundation/PublicAPI.hpp) and nothing else, with its headers, its imported target in the
# CMake package QuellinWidgets (find_package(QuellinWidgets CONFIG)) and a pkg-config file.
# The shared library is installed in a component of its own, which becomes the Debian package
# named after its SONAME; headers, the library's link, the CMake package and the pkg-config
# files are the component Development, the development package (cmake/Package.cmake).

include(CMakePackageConfigHelpers)

# Headers go below a folder of their own, so that they keep the paths the tree's code includes
# them by ("QuellinWidgets/QuellinWidgetSnapshot.hpp", "foundation/Date.hpp") without putting
# a folder as general as foundation/ into the system's include directory.
set(QUELLIN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quellin-widgets)
set(QUELLIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuellinWidgets)
set(QUELLIN_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(QUELLIN_PKG_CONFIG_STAGE_DIR ${CMAKE_BINARY_DIR}/pkgconfig)

#   quellin_app_library(<target>
#       OUTPUT_NAME <name>                 lib<name>.so.<major>, and the pkg-config module <name>
#       EXPORT_NAME <name>                 the imported target QuellinWidgets::<name>
#       VERSION_SCRIPT <file>              versions the marked symbols, makes every other local
#       DESCRIPTION <text>                 one line, for pkg-config
#       HEADERS <header>...                relative to the source tree's root
#       [PKG_CONFIG_REQUIRES <module>...]) what the public headers need, for pkg-config
# The target is a SHARED library whose sources the caller gives.
function(quellin_app_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME;EXPORT_NAME;VERSION_SCRIPT;DESCRIPTION"
                        "HEADERS;PKG_CONFIG_REQUIRES")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_OUTPUT_NAME}
    EXPORT_NAME ${arg_EXPORT_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  quellin_hidden_symbols(${target})
  quellin_warnings(${target})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${arg_VERSION_SCRIPT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_VERSION_SCRIPT})
  # Every symbol resolved at link time, as for the extension libraries (the sanitizers'
  # runtime is resolved at run time).
  if(NOT (QUELLIN_SANITIZE OR QUELLIN_BUILD_FUZZERS))
    target_link_options(${target} PRIVATE "LINKER:-z,defs")
  endif()
  # Relative to the tree's root, whichever folder declares the library.
  list(TRANSFORM arg_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE header_files)
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                 FILES ${header_files})
  add_library(QuellinWidgets::${arg_EXPORT_NAME} ALIAS ${target})

  string(TOLOWER "lib${arg_OUTPUT_NAME}${PROJECT_VERSION_MAJOR}" package)
  set(component ${target}Runtime)
  install(TARGETS ${target} EXPORT QuellinWidgetsTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
                  NAMELINK_COMPONENT Development
          FILE_SET HEADERS DESTINATION ${QUELLIN_INSTALL_INCLUDEDIR} COMPONENT Development)
  set_target_properties(${target} PROPERTIES QUELLIN_RUNTIME_COMPONENT ${component}
    QUELLIN_DEBIAN_PACKAGE ${package} QUELLIN_DESCRIPTION "${arg_DESCRIPTION}")

  # The pkg-config file finds its prefix from where it lies, so it holds for a staged install,
  # an install into another prefix and a moved one as the CMake package does.
  file(RELATIVE_PATH to_prefix ${CMAKE_INSTALL_PREFIX}/${QUELLIN_INSTALL_PKGCONFIGDIR}
       ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  set(PC_PREFIX "\${pcfiledir}/${to_prefix}")
  set(PC_NAME ${arg_OUTPUT_NAME})
  set(PC_DESCRIPTION "${arg_DESCRIPTION}")
  list(JOIN arg_PKG_CONFIG_REQUIRES ", " PC_REQUIRES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/library.pc.in
                 ${QUELLIN_PKG_CONFIG_STAGE_DIR}/${arg_OUTPUT_NAME}.pc @ONLY)
  install(FILES ${QUELLIN_PKG_CONFIG_STAGE_DIR}/${arg_OUTPUT_NAME}.pc
          DESTINATION ${QUELLIN_INSTALL_PKGCONFIGDIR} COMPONENT Development)

  # What the library installs, relative to the prefix, for the tests that check an install.
  set_property(TARGET ${target} PROPERTY QUELLIN_PUBLIC_HEADERS ${arg_HEADERS})
  set_property(TARGET ${target} PROPERTY QUELLIN_VERSION_SCRIPT ${arg_VERSION_SCRIPT})
  set(library ${CMAKE_INSTALL_LIBDIR}/lib${arg_OUTPUT_NAME}.so)
  set(installed ${library} ${library}.${PROJECT_VERSION_MAJOR} ${library}.${PROJECT_VERSION}
      ${QUELLIN_INSTALL_PKGCONFIGDIR}/${arg_OUTPUT_NAME}.pc)
  foreach(header IN LISTS arg_HEADERS)
    list(APPEND installed ${QUELLIN_INSTALL_INCLUDEDIR}/${header})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUELLIN_APP_LIBRARY_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY QUELLIN_APP_LIBRARY_INSTALLED_FILES ${installed})
endfunction()

# The reference documentation of every app library declared before, from their public headers,
# with doxygen (warnings fail the build); installed with the development package. Without
# doxygen the build goes on without it and says so.
set(QUELLIN_INSTALL_DOCSDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libquellin-widgets-dev/html)
function(quellin_app_library_documentation)
  find_program(QUELLIN_DOXYGEN doxygen)
  if(NOT QUELLIN_DOXYGEN)
    message(STATUS "doxygen not found (Debian: doxygen): the app libraries' reference is not built")
    return()
  endif()
  get_property(targets GLOBAL PROPERTY QUELLIN_APP_LIBRARY_TARGETS)
  set(headers)
  foreach(target IN LISTS targets)
    get_target_property(target_headers ${target} QUELLIN_PUBLIC_HEADERS)
    list(TRANSFORM target_headers PREPEND ${PROJECT_SOURCE_DIR}/)
    list(APPEND headers ${target_headers})
  endforeach()
  set(QUELLIN_DOCS_DIR ${CMAKE_BINARY_DIR}/app-library-docs)
  set(QUELLIN_DOCS_MAINPAGE ${PROJECT_SOURCE_DIR}/cmake/package/AppLibraries.md)
  list(JOIN headers " " QUELLIN_DOCS_INPUT)
  string(APPEND QUELLIN_DOCS_INPUT " ${QUELLIN_DOCS_MAINPAGE}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/Doxyfile.in ${QUELLIN_DOCS_DIR}/Doxyfile @ONLY)
  # Written anew each time, so that a page of a removed declaration never lingers.
  add_custom_command(
    OUTPUT ${QUELLIN_DOCS_DIR}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUELLIN_DOCS_DIR}/html
    COMMAND ${QUELLIN_DOXYGEN} ${QUELLIN_DOCS_DIR}/Doxyfile
    DEPENDS ${headers} ${QUELLIN_DOCS_MAINPAGE} ${QUELLIN_DOCS_DIR}/Doxyfile
    COMMENT "Writing the app libraries' reference documentation"
    VERBATIM)
  add_custom_target(quellin-app-library-docs ALL DEPENDS ${QUELLIN_DOCS_DIR}/html/index.html)
  install(DIRECTORY ${QUELLIN_DOCS_DIR}/html/ DESTINATION ${QUELLIN_INSTALL_DOCSDIR}
          COMPONENT Development)
  set_property(GLOBAL APPEND PROPERTY QUELLIN_APP_LIBRARY_INSTALLED_FILES ${QUELLIN_INSTALL_DOCSDIR}/)
endfunction()

# The CMake package of every app library declared before: its imported targets, its version
# (an app built against 1.x takes any 1.y) and the function that lays out an app's bundle.
function(quellin_install_app_package)
  quellin_app_library_documentation()
  set(stage ${CMAKE_BINARY_DIR}/cmake-package)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/QuellinWidgetsConfig.cmake.in
    ${stage}/QuellinWidgetsConfig.cmake INSTALL_DESTINATION ${QUELLIN_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${stage}/QuellinWidgetsConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(EXPORT QuellinWidgetsTargets NAMESPACE QuellinWidgets::
          DESTINATION ${QUELLIN_INSTALL_CMAKEDIR} COMPONENT Development)
  install(FILES ${stage}/QuellinWidgetsConfig.cmake ${stage}/QuellinWidgetsConfigVersion.cmake
                ${PROJECT_SOURCE_DIR}/cmake/package/QuellinWidgetsBundle.cmake
          DESTINATION ${QUELLIN_INSTALL_CMAKEDIR} COMPONENT Development)

  if(CMAKE_BUILD_TYPE)
    string(TOLOWER ${CMAKE_BUILD_TYPE} configuration)
  else()
    set(configuration noconfig)
  endif()
  set(installed)
  foreach(file IN ITEMS Config ConfigVersion Bundle Targets Targets-${configuration})
    list(APPEND installed ${QUELLIN_INSTALL_CMAKEDIR}/QuellinWidgets${file}.cmake)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUELLIN_APP_LIBRARY_INSTALLED_FILES ${installed})
endfunction()
