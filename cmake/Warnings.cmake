# Warnings are errors for the project's own code; third-party headers come in as system
# headers, so their warnings never fail our build.
function(quellin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wimplicit-fallthrough -Werror)
endfunction()
