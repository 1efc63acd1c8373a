#pragma once
// Fits a text into the room a layout offers, as the toolkit does under pressure: lines past
// its line limit are dropped whatever the room (a hard line break never makes an extra line);
// then at full size when it fits; otherwise shrunk to the largest scale (in steps of 0.01, no
// lower than its minimum scale factor) at which it fits both ways; otherwise cut at its end
// with "…" at that minimum. Pure: the answer depends only on the arguments; runs inside the
// caller's session.

#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace ui {

/// The text as it will be drawn.
struct TextFit {
    std::string drawnText;
    double scale = 1;
    Size size;
    /// Characters of the drawn text that no font has a glyph for.
    int missingGlyphs = 0;
};

/// The character that marks a cut (U+2026).
inline constexpr const char* ellipsis = "\xE2\x80\xA6";

/// Fits `text` into `width` points (no width: unwrapped, as wide as it likes) within
/// `maxLines` lines (none: any number; one: never wraps; either way the lines after the
/// limit's hard line break are dropped, with "…") and, when given, `height` points,
/// shrinking no lower than `minimumScale`. A text that is still too tall at that scale keeps
/// its lines and answers its own height: cutting cannot make a line shorter.
///
/// A long text is shaped only as far as it can show, so that it costs about what a short one
/// does: beginnings of it, cut between two characters as drawn, until one is plainly too long
/// for the room; the answer is the one shaping the whole text would give. `mostRoom`, the most
/// room the layout ever offers a text (the widget's size), bounds a side left open too: a text
/// longer than twice that along no width or, wrapped without a line limit, along no height
/// answers with the beginning that showed it, instead of its whole length.
[[nodiscard]] TextFit fitText(const FontSession& fonts, const std::string& text,
                              const TextAttributes& attributes, std::optional<double> width,
                              std::optional<int> maxLines, double minimumScale,
                              std::optional<double> height = std::nullopt,
                              std::optional<Size> mostRoom = std::nullopt);

namespace detail {

/// The same fit made by shaping the whole of `text`, at a cost that grows with its length, with
/// its square when a long text wraps where it has no place to break: what `fitText` answers
/// but along an open side longer than `mostRoom`, which the tests hold it to.
[[nodiscard]] TextFit fitWholeText(const FontSession& fonts, const std::string& text,
                                   const TextAttributes& attributes, std::optional<double> width,
                                   std::optional<int> maxLines, double minimumScale,
                                   std::optional<double> height = std::nullopt);

}  // namespace detail

/// True when a text fitted with `maxLines` is laid out wrapped at its width; a one-line text
/// never wraps, so that a cut shows instead.
[[nodiscard]] inline bool wrapsText(std::optional<int> maxLines) {
    return !maxLines || *maxLines > 1;
}

}  // namespace ui
