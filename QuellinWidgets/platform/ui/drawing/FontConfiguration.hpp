#pragma once
// Fontconfig configurations are written in code as XML text; the file and folder names put into
// them come from the system and are escaped, so that a name holding '&' or '<' stays a name.

#include <string>
#include <string_view>

namespace ui {

/// `text` with the characters XML gives a meaning written as entities.
[[nodiscard]] inline std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace ui
