#pragma once
// Pieces of text joined with a separator between each two: "a, b, c". `name` turns each piece
// into its text first, so that values are joined by their names without a list of names in
// between. Pure.

#include <string>
#include <string_view>
#include <utility>

namespace foundation {

struct AsText {
    template <class Piece>
    [[nodiscard]] std::string_view operator()(const Piece& piece) const {
        return std::string_view(piece);
    }
};

template <class Pieces, class Name = AsText>
[[nodiscard]] std::string joined(const Pieces& pieces, std::string_view separator, Name name = {}) {
    std::string text;
    bool first = true;
    for (const auto& piece : pieces) {
        if (!first) text += separator;
        first = false;
        text += name(piece);
    }
    return text;
}

}  // namespace foundation
