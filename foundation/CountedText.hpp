#pragma once
// A count with its words in the number the count needs, for the English texts people read
// (messages, sentences, pages): "1 entry", "2 entries", "0 entries", and with a verb beside
// the noun, "1 pixel differs", "3 pixels differ". The widget's own words go through its string
// tables instead. Pure.

#include <concepts>
#include <string>
#include <string_view>

namespace foundation {

template <std::integral Count>
[[nodiscard]] std::string counted(Count count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace foundation
