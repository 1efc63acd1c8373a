# Reads the project's one list of Debian packages (data/debian/packages.txt), which
# scripts/install-deps.sh installs: the package depends on its fonts and recommends what the
# programs use when it is there, and the configure step names the package of a missing face.

set(QUELLIN_DEBIAN_PACKAGES_FILE ${PROJECT_SOURCE_DIR}/data/debian/packages.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUELLIN_DEBIAN_PACKAGES_FILE})
file(STRINGS ${QUELLIN_DEBIAN_PACKAGES_FILE} QUELLIN_DEBIAN_PACKAGE_LINES REGEX "^[a-z0-9]")

# Sets `variable` to the packages of `role`, in the list's order.
function(quellin_debian_packages variable role)
  set(found "")
  foreach(line IN LISTS QUELLIN_DEBIAN_PACKAGE_LINES)
    if(line MATCHES "^([^ \t]+)[ \t]+${role}([ \t]|$)")
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# Sets `variable` to the package that brings the fontconfig family `family`.
function(quellin_font_package variable family)
  foreach(line IN LISTS QUELLIN_DEBIAN_PACKAGE_LINES)
    if(line MATCHES "^([^ \t]+)[ \t]+font[ \t]+(.+)$")
      string(STRIP "${CMAKE_MATCH_2}" listed)
      if(listed STREQUAL family)
        set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "${QUELLIN_DEBIAN_PACKAGES_FILE} names no package for the font '${family}'")
endfunction()
