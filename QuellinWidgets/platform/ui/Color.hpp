#pragma once
// A colour in the sRGB colour space: red, green, blue and opacity, each in 0...1.

namespace ui {

struct Color {
    double red = 0, green = 0, blue = 0, opacity = 1;

    /// `Color(.sRGB, red:green:blue:opacity:)`.
    [[nodiscard]] static constexpr Color sRGB(double red, double green, double blue,
                                              double opacity = 1) {
        return Color{red, green, blue, opacity};
    }
    /// The fully transparent colour.
    [[nodiscard]] static constexpr Color clear() { return Color{0, 0, 0, 0}; }
    [[nodiscard]] static constexpr Color white() { return Color{1, 1, 1, 1}; }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ui
