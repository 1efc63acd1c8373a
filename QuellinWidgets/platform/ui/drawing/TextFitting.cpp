#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"

namespace ui {

namespace {

// Widths come from Pango units (1/1024 pt); anything closer than this is the same width.
constexpr double kWidthTolerance = 1e-6;

[[nodiscard]] TextFit fitted(const std::string& text, double scale, const TextLayout& layout) {
    return {text, scale, layout.size(), layout.missingGlyphs()};
}

class Fitter {
  public:
    Fitter(const FontSession& fonts, const TextAttributes& attributes, std::optional<double> width,
           std::optional<int> maxLines, std::optional<double> height)
        : fonts_(fonts),
          attributes_(attributes),
          width_(width),
          maxLines_(maxLines),
          heightLimit_(height.value_or(std::numeric_limits<double>::infinity())) {}

    [[nodiscard]] std::shared_ptr<const TextLayout> layout(std::string_view text,
                                                           double scale) const {
        return fonts_.shaped(text, attributes_, scale,
                             wrapsText(maxLines_) ? width_ : std::nullopt);
    }
    [[nodiscard]] bool fits(const TextLayout& layout) const {
        if (maxLines_ && layout.lineCount() > *maxLines_) return false;
        if (width_ && layout.size().width > *width_ + kWidthTolerance) return false;
        return layout.size().height <= heightLimit_ + kWidthTolerance;
    }
    /// `text` at `scale`, or nothing when it does not fit there.
    [[nodiscard]] std::optional<TextFit> fitAt(const std::string& text, double scale) const {
        const auto candidate = layout(text, scale);
        if (!fits(*candidate)) return std::nullopt;
        return fitted(text, scale, *candidate);
    }

  private:
    const FontSession& fonts_;
    const TextAttributes& attributes_;
    std::optional<double> width_;
    std::optional<int> maxLines_;
    double heightLimit_;  // infinite when the height is open
};

[[nodiscard]] std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

TextFit fitText(const FontSession& fonts, const std::string& source,
                const TextAttributes& attributes, std::optional<double> width,
                std::optional<int> maxLines, double minimumScale, std::optional<double> height) {
    if (maxLines && *maxLines < 1) maxLines = 1;
    if (width) width = std::max(0.0, *width);
    if (height) height = std::max(0.0, *height);
    // Lines past the limit go before anything is measured: with room to spare as well, a hard
    // line break must not make a line the limit does not allow.
    const std::string text = maxLines ? keepingLines(source, *maxLines).text : source;
    // Without a width nothing wraps: the text is as wide as its longest line wants.
    if (!width) maxLines = std::nullopt;
    const bool wraps = width && wrapsText(maxLines);
    const Fitter fitter(fonts, attributes, width, maxLines, height);
    const auto natural = fitter.layout(text, 1);
    if (fitter.fits(*natural)) return fitted(text, 1, *natural);

    // Scales are whole hundredths, as the toolkit's own search settles on.
    const int lowest =
        static_cast<int>(std::ceil(std::clamp(minimumScale, 0.01, 1.0) * 100 - 1e-9));
    if (lowest < 100) {
        // A one-line text's width is close to proportional to its size, which gives a first
        // guess; tracking and rounding make it inexact, so step from there to the best fit.
        // Line height is proportional to the size as well, so a height gives a guess the same way.
        int guess = wraps ? lowest : 99;
        if (!wraps && width && natural->size().width > 0) {
            guess =
                std::min(guess, static_cast<int>(std::floor(*width / natural->size().width * 100)));
        }
        if (height && natural->size().height > 0) {
            guess = std::min(guess,
                             static_cast<int>(std::floor(*height / natural->size().height * 100)));
        }
        guess = std::clamp(guess, lowest, 99);
        std::optional<TextFit> best = fitter.fitAt(text, guess / 100.0);
        if (best) {
            for (int up = guess + 1; up < 100; ++up) {
                auto larger = fitter.fitAt(text, up / 100.0);
                if (!larger) break;
                best = std::move(larger);
            }
        } else if (!wraps) {
            for (int down = guess - 1; down >= lowest && !best; --down)
                best = fitter.fitAt(text, down / 100.0);
        } else {
            // Wrapped texts reflow as they shrink, so search the whole range by halves.
            int low = lowest, high = guess - 1;
            while (low <= high) {
                const int middle = (low + high) / 2;
                if (auto fit = fitter.fitAt(text, middle / 100.0)) {
                    best = std::move(fit);
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
        }
        if (best) return *best;
    }

    const double scale = lowest / 100.0;
    // Too tall even at the smallest scale, and no width to cut at: drawn as it is, overflowing.
    if (!width) return fitted(text, scale, *fitter.layout(text, scale));
    // A cut shortens lines, it never lowers them, so only the width counts from here on; a
    // text that is also too tall at this scale overflows its height rather than vanishing.
    const Fitter cutter(fonts, attributes, width, maxLines, std::nullopt);
    const auto atLowest = cutter.layout(text, scale);
    if (cutter.fits(*atLowest)) return fitted(text, scale, *atLowest);

    // Still too long at the smallest scale: keep the longest beginning that fits with "…".
    const std::vector<int> cuts = natural->cutPositions();
    auto candidate = [&](std::size_t index) {
        return std::string(trimmedEnd(
                   std::string_view(text).substr(0, static_cast<std::size_t>(cuts[index])))) +
               ellipsis;
    };
    std::size_t low = 0, high = cuts.empty() ? 0 : cuts.size() - 1;
    std::optional<TextFit> best;
    while (!cuts.empty() && low <= high) {
        const std::size_t middle = (low + high) / 2;
        if (auto fit = cutter.fitAt(candidate(middle), scale)) {
            best = std::move(fit);
            low = middle + 1;
        } else {
            if (middle == 0) break;
            high = middle - 1;
        }
    }
    if (best) return *best;
    // Not even "…" fits: it is shown anyway, cut off by the room, so the loss stays visible.
    const auto mark = cutter.layout(ellipsis, scale);
    return {ellipsis,
            scale,
            {std::min(mark->size().width, *width), mark->size().height},
            mark->missingGlyphs()};
}

}  // namespace ui
