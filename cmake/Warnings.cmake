# The project's own warnings. They are not made errors here: the presets and CI turn every
# warning into an error with CMAKE_COMPILE_WARNING_AS_ERROR, while a packager's plain build
# with another compiler version only reports what that compiler newly finds. Third-party
# headers come in as system headers, so their warnings never reach our build.
function(quellin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wimplicit-fallthrough)
endfunction()
