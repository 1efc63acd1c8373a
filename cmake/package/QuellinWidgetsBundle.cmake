# An app's bundle, as a companion app of the Quellin widget needs one on Linux: the app's
# program and its Info.plist in one folder, <Name>.app. The snapshot store reads the Info
# dictionary of the running program's bundle, the folder that holds the program (the target of
# its symbolic link, when started through one), and takes its app group from QuellinAppGroup;
# there is no other setting and no fallback group.
#
#   quellin_widgets_app_bundle(<target>
#       APP_GROUP <group>           the app group shared with the widget, "group.<...>"
#       [IDENTIFIER <identifier>]   CFBundleIdentifier, reverse-DNS (default: the target's name)
#       [NAME <name>]               CFBundleName, and the folder <name>.app (default: the target's name)
#       [VERSION <version>]         CFBundleShortVersionString (default: PROJECT_VERSION)
#       [INSTALL_DESTINATION <dir>]) where <name>.app is installed, relative to the prefix
#                                   (default: ${CMAKE_INSTALL_LIBDIR}/<target>)
#
# In the build tree the program is built into ${CMAKE_CURRENT_BINARY_DIR}/<name>.app/ beside
# its Info.plist, so it runs from there as it will when installed. `cmake --install` puts the
# bundle into INSTALL_DESTINATION and a relative symbolic link to the program on
# ${CMAKE_INSTALL_BINDIR}, as Debian wants programs on /usr/bin: started through the link, the
# program still finds its bundle. An app group the store would refuse stops the configuration.
#
#   quellin_widgets_info_plist(<file> IDENTIFIER <id> NAME <name> EXECUTABLE <program>
#                              APP_GROUP <group> [VERSION <version>])
# writes such an Info.plist alone, for a bundle laid out otherwise.
#
#   quellin_widgets_install_program_link(<program> <destination>)
# installs ${CMAKE_INSTALL_BINDIR}/<program> as a relative link to <destination>/<program>.

# Text for an XML property list: the three characters XML gives a meaning to, escaped.
function(_quellin_widgets_xml_text out_var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(quellin_widgets_info_plist file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "IDENTIFIER;NAME;EXECUTABLE;APP_GROUP;VERSION" "")
  foreach(required IN ITEMS IDENTIFIER NAME EXECUTABLE APP_GROUP)
    if(NOT DEFINED arg_${required} OR arg_${required} STREQUAL "")
      message(FATAL_ERROR "quellin_widgets_info_plist(${file}): ${required} is missing")
    endif()
  endforeach()
  # The store's own rule: a text that begins with "group." and holds no unexpanded "$(" build
  # variable, and one folder name for the group's container.
  set(group "${arg_APP_GROUP}")
  if(NOT group MATCHES "^group[.]")
    message(FATAL_ERROR "App group \"${group}\": it must begin with \"group.\" (for instance "
                        "group.com.example.app), or the snapshot store finds no app group")
  endif()
  string(FIND "${group}" "$(" unexpanded)
  if(NOT unexpanded EQUAL -1)
    message(FATAL_ERROR "App group \"${group}\" holds an unexpanded build variable \"$(\", "
                        "which the snapshot store refuses")
  endif()
  if(group MATCHES "/" OR group MATCHES "[\n\r\t]")
    message(FATAL_ERROR "App group \"${group}\" must be one folder name: no \"/\", no line breaks")
  endif()
  if(NOT DEFINED arg_VERSION OR arg_VERSION STREQUAL "")
    set(arg_VERSION "${PROJECT_VERSION}")
  endif()
  foreach(field IN ITEMS IDENTIFIER NAME EXECUTABLE APP_GROUP VERSION)
    _quellin_widgets_xml_text(${field} "${arg_${field}}")
  endforeach()
  set(VERSION_ENTRY "")
  if(NOT VERSION STREQUAL "")
    set(VERSION_ENTRY "\t<key>CFBundleShortVersionString</key>\n\t<string>${VERSION}</string>\n")
  endif()
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT [=[<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>@IDENTIFIER@</string>
	<key>CFBundleName</key>
	<string>@NAME@</string>
	<key>CFBundleExecutable</key>
	<string>@EXECUTABLE@</string>
	<key>CFBundleDevelopmentRegion</key>
	<string>en</string>
@VERSION_ENTRY@	<key>QuellinAppGroup</key>
	<string>@APP_GROUP@</string>
</dict>
</plist>
]=])
endfunction()

function(quellin_widgets_install_program_link program destination)
  include(GNUInstallDirs)
  # The link is made in the build tree, pointing where the program will be relative to bin/,
  # and installed as a link: install() keeps symbolic links, so DESTDIR, a prefix given at
  # install time (both folders move with it) and the install manifest all apply to it.
  file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${destination}/${program})
  set(link_folder ${CMAKE_BINARY_DIR}/installed-links)
  file(MAKE_DIRECTORY ${link_folder})
  file(CREATE_LINK ${link_target} ${link_folder}/${program} SYMBOLIC)
  install(FILES ${link_folder}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(quellin_widgets_app_bundle target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "APP_GROUP;IDENTIFIER;NAME;VERSION;INSTALL_DESTINATION"
                        "")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quellin_widgets_app_bundle: ${target} is not a target")
  endif()
  if(NOT DEFINED arg_IDENTIFIER)
    set(arg_IDENTIFIER ${target})
  endif()
  if(NOT DEFINED arg_NAME)
    set(arg_NAME ${target})
  endif()
  include(GNUInstallDirs)
  if(NOT DEFINED arg_INSTALL_DESTINATION)
    set(arg_INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/${target})
  endif()
  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program ${target})
  endif()

  set(bundle_dir ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.app)
  # The empty generator expression keeps a multi-configuration generator from putting the
  # program into a folder per configuration, away from its Info.plist.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${bundle_dir}$<0:>")
  quellin_widgets_info_plist(${bundle_dir}/Info.plist IDENTIFIER ${arg_IDENTIFIER}
    NAME ${arg_NAME} EXECUTABLE ${program} APP_GROUP "${arg_APP_GROUP}" VERSION "${arg_VERSION}")

  set(destination ${arg_INSTALL_DESTINATION}/${arg_NAME}.app)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  install(FILES ${bundle_dir}/Info.plist DESTINATION ${destination})
  quellin_widgets_install_program_link(${program} ${destination})
endfunction()
