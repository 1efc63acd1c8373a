# The functions an app's bundle is laid out with, which the development package installs: the
# project's own bundles are written by the same rules.
include(${CMAKE_CURRENT_LIST_DIR}/package/QuellinWidgetsBundle.cmake)

# Writes a bundle's Info.plist. The app group comes from QUELLIN_APP_GROUP so that the
# extension and the companion tool always meet in one container.
function(quellin_bundle_info bundle_dir identifier name executable)
  quellin_widgets_info_plist(${bundle_dir}/Info.plist IDENTIFIER ${identifier} NAME ${name}
                             EXECUTABLE ${executable} APP_GROUP "${QUELLIN_APP_GROUP}")
endfunction()

# Copies `source` to `relative_path` inside the bundle folder, and installs it at the same
# place in the installed bundle.
function(quellin_bundle_file bundle_dir source relative_path)
  configure_file(${source} ${bundle_dir}/${relative_path} COPYONLY)
  quellin_bundle_install_dir(destination ${bundle_dir})
  get_filename_component(folder ${relative_path} DIRECTORY)
  get_filename_component(name ${relative_path} NAME)
  install(FILES ${source} DESTINATION ${destination}/${folder} RENAME ${name})
endfunction()

# Copies the extension's resources (string tables, fonts) into the bundle folder.
function(quellin_bundle_resources bundle_dir)
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources
       ${PROJECT_SOURCE_DIR}/resources/*)
  foreach(resource IN LISTS resources)
    quellin_bundle_file(${bundle_dir} ${PROJECT_SOURCE_DIR}/resources/${resource} ${resource})
  endforeach()
endfunction()

# Copies the header font installed by scripts/install-fonts.sh (npm package
# @expo-google-fonts/unbounded, SIL Open Font License) into the bundle's Fonts/ folder with
# its licence beside it. Without it the renderer draws the header in the system face.
set(QUELLIN_FONTS_DIR ${PROJECT_SOURCE_DIR}/third_party/fonts CACHE PATH
    "Where scripts/install-fonts.sh puts the npm font packages")

function(quellin_bundle_fonts bundle_dir)
  set(package ${QUELLIN_FONTS_DIR}/node_modules/@expo-google-fonts/unbounded)
  file(GLOB_RECURSE black_faces CONFIGURE_DEPENDS ${package}/*Unbounded_900Black.ttf)
  if(NOT black_faces)
    message(STATUS "Unbounded font not installed (scripts/install-fonts.sh); the header falls back to Inter Black")
    return()
  endif()
  list(GET black_faces 0 black_face)
  quellin_bundle_file(${bundle_dir} ${black_face} Fonts/Unbounded-Black.ttf)
  # LICENSE_FONT is the font's own OFL; the package's LICENSE covers only its JavaScript.
  foreach(licence_name IN ITEMS LICENSE_FONT OFL.txt)
    if(EXISTS ${package}/${licence_name})
      quellin_bundle_file(${bundle_dir} ${package}/${licence_name} Fonts/Unbounded-OFL.txt)
      break()
    endif()
  endforeach()
endfunction()
