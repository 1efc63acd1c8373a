# The Debian font files the drawing library registers, found once, at configure time, by asking
# the system's fontconfig (fc-match) for each face. Asking at run time would mean parsing the
# system's whole configuration in every extension process, which takes longer than building a
# timeline; the faces come from packages the project depends on, so their files move only when
# the system does, and a new configure finds them again.
#
# Writes QUELLIN_SYSTEM_FONTS_DIR/QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp.

find_program(QUELLIN_FC_MATCH fc-match REQUIRED)

# Sets `variable` to the file fontconfig matches `pattern` with; stops the configure when the
# face it matches is not of `family` (fontconfig always answers with some face).
function(quellin_find_font_file variable pattern family)
  execute_process(COMMAND ${QUELLIN_FC_MATCH} --format "%{family[0]}|%{file}" "${pattern}"
                  OUTPUT_VARIABLE answer RESULT_VARIABLE status ERROR_QUIET)
  string(FIND "${answer}" "|" bar)
  if(NOT status EQUAL 0 OR bar LESS 0)
    message(FATAL_ERROR "fc-match could not look up '${pattern}'")
  endif()
  string(SUBSTRING "${answer}" 0 ${bar} matched_family)
  math(EXPR file_start "${bar} + 1")
  string(SUBSTRING "${answer}" ${file_start} -1 file)
  if(NOT matched_family STREQUAL family OR NOT EXISTS "${file}")
    quellin_font_package(package "${family}")
    message(FATAL_ERROR "The font '${family}' is not installed (fontconfig offers '${matched_family}' "
                        "for '${pattern}'): install the Debian package ${package}")
  endif()
  set(${variable} "${file}" PARENT_SCOPE)
endfunction()

# Inter at every weight, upright: fontconfig's weights 0 to 210 are CSS's 100 to 900.
set(QUELLIN_INTER_FILES "")
foreach(weight 0 40 50 80 100 180 200 205 210)
  quellin_find_font_file(file "Inter:weight=${weight}:slant=0" "Inter")
  string(APPEND QUELLIN_INTER_FILES "    \"${file}\",\n")
endforeach()
quellin_find_font_file(QUELLIN_SYMBOL_FILE "Material Icons" "Material Icons")
quellin_find_font_file(noto_sans "Noto Sans" "Noto Sans")
quellin_find_font_file(QUELLIN_NOTO_CJK_FILE "Noto Sans CJK SC" "Noto Sans CJK SC")
quellin_find_font_file(QUELLIN_NOTO_EMOJI_FILE "Noto Color Emoji" "Noto Color Emoji")
# The script faces' folder and the CJK collection's: the fallback faces are read from both.
get_filename_component(QUELLIN_NOTO_FOLDER "${noto_sans}" DIRECTORY)
get_filename_component(QUELLIN_NOTO_CJK_FOLDER "${QUELLIN_NOTO_CJK_FILE}" DIRECTORY)
message(STATUS "System fonts: Inter and Noto Sans from fontconfig (${QUELLIN_NOTO_FOLDER})")

set(QUELLIN_SYSTEM_FONTS_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/SystemFontFiles.hpp.in
               ${QUELLIN_SYSTEM_FONTS_DIR}/QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp @ONLY)
