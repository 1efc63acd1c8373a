# The installed layout: every bundle folder as the build lays it out, side by side in one
# folder with the live host, which finds the extension bundle beside itself (the launcher
# finds the extension's library beside itself through /proc/self/exe, and the extension its
# drawing library beside itself; no program links a library of the bundles), and each
# program on bin/ as a relative symbolic link, so the whole prefix can be moved or packaged.
# Tests, benchmarks and fuzzers are never installed.
include(GNUInstallDirs)
set(QUELLIN_INSTALL_BUNDLES_DIR "${CMAKE_INSTALL_LIBDIR}/quellin" CACHE STRING
    "Folder of the installed bundles, relative to the install prefix")
if(IS_ABSOLUTE "${QUELLIN_INSTALL_BUNDLES_DIR}")
  message(FATAL_ERROR "QUELLIN_INSTALL_BUNDLES_DIR must be relative to the install prefix")
endif()

# Where the bundle built in `bundle_dir` is installed, relative to the prefix.
function(quellin_bundle_install_dir out_var bundle_dir)
  get_filename_component(bundle_name ${bundle_dir} NAME)
  set(${out_var} ${QUELLIN_INSTALL_BUNDLES_DIR}/${bundle_name} PARENT_SCOPE)
endfunction()

# Installs a bundle's program, its libraries and its Info.plist, and links bin/<program> to
# the installed program. Resources are installed by the functions that copy them into the
# bundle (cmake/Bundle.cmake).
#   quellin_install_bundle(<bundle_dir> PROGRAM <target> [LIBRARIES <target>...])
function(quellin_install_bundle bundle_dir)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM" "LIBRARIES")
  quellin_bundle_install_dir(destination ${bundle_dir})
  install(TARGETS ${arg_PROGRAM} ${arg_LIBRARIES}
          RUNTIME DESTINATION ${destination}
          LIBRARY DESTINATION ${destination})
  install(FILES ${bundle_dir}/Info.plist DESTINATION ${destination})

  quellin_install_program_link(${arg_PROGRAM} ${destination})
endfunction()

# Installs a program that is not a bundle of its own (the live host) into the bundles' folder,
# beside the bundles it runs, and links bin/<program> to it.
#   quellin_install_program(<target>)
function(quellin_install_program program)
  install(TARGETS ${program} RUNTIME DESTINATION ${QUELLIN_INSTALL_BUNDLES_DIR})
  quellin_install_program_link(${program} ${QUELLIN_INSTALL_BUNDLES_DIR})
endfunction()

# Links bin/<program> to the program installed in `destination` (relative to the prefix), as an
# app's bundle is linked (cmake/package/QuellinWidgetsBundle.cmake). A program's target is
# named after the program.
function(quellin_install_program_link program destination)
  quellin_widgets_install_program_link(${program} ${destination})
endfunction()
