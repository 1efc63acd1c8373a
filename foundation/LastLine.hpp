#pragma once
// The last line of a text that holds something, without its line end and trailing blanks: what
// a one-line report keeps of a program's standard error ("bwrap: Can't find source path"), where
// the last line is the one that says why. Pure.

#include <string>
#include <string_view>

namespace foundation {

[[nodiscard]] inline std::string lastLineOf(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    const std::size_t newline = text.rfind('\n');
    return std::string(newline == std::string_view::npos ? text : text.substr(newline + 1));
}

}  // namespace foundation
