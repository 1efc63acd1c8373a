#pragma once
// The one test of whether a name from outside (an app-group identifier, a language from a
// locale, a file name) may be used as a single folder or file name: joined to a folder it then
// names something inside that folder and nothing else.

#include <string_view>

namespace foundation {

/// True when `name` is one safe path component: not empty, not "." or "..", no "/" or NUL.
[[nodiscard]] constexpr bool isSafePathComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace foundation
