#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/ClusterBoundary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"

namespace ui {

namespace {

// Widths come from Pango units (1/1024 pt); anything closer than this is the same width.
constexpr double kWidthTolerance = 1e-6;

// The first beginning of a long text that is shaped alone, before longer ones: a widget's line
// shows some 20 to 60 characters, and Pango wraps a text with no place to break in time that
// grows with the square of its length (2,048 such characters took 42 ms in 121 lines, 64 of
// them 0.2 ms), so the first try is short.
constexpr std::size_t kFirstPrefixBytes = 64;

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

/// What is asked of a fit, once the lines past its limit are gone.
struct FitRequest {
    FitRequest(const std::string& source, std::optional<double> width_,
               std::optional<int> maxLines_, double minimumScale, std::optional<double> height_)
        : width(width_), maxLines(maxLines_), height(height_) {
        if (maxLines && *maxLines < 1) maxLines = 1;
        if (width) width = std::max(0.0, *width);
        if (height) height = std::max(0.0, *height);
        // Lines past the limit go before anything is measured: with room to spare as well, a
        // hard line break must not make a line the limit does not allow.
        text = maxLines ? keepingLines(source, *maxLines).text : source;
        // Without a width nothing wraps: the text is as wide as its longest line wants.
        if (!width) maxLines = std::nullopt;
        // Scales are whole hundredths, as the toolkit's own search settles on.
        lowest = static_cast<int>(std::ceil(std::clamp(minimumScale, 0.01, 1.0) * 100 - 1e-9));
    }

    [[nodiscard]] bool wraps() const { return width && wrapsText(maxLines); }
    [[nodiscard]] double lowestScale() const { return lowest / 100.0; }

    std::string text;
    std::optional<double> width;
    std::optional<int> maxLines;
    std::optional<double> height;
    int lowest = 100;  // the smallest scale, in hundredths
};

/// A fit, with how it came about.
struct Fitting {
    TextFit fit;
    /// True when the text was cut for the "…".
    bool cut = false;
    /// The height of one of its lines.
    double lineHeight = 0;
};

/// The longest beginning of `request.text` that fits with "…" at the smallest scale, the
/// beginnings ending at `cuts` (ascending, from 0) searched by halves. A beginning that keeps
/// `tooLong` bytes or more is known not to fit, and is not shaped.
[[nodiscard]] TextFit cutToFit(const FontSession& fonts, const TextAttributes& attributes,
                               const FitRequest& request, const std::vector<int>& cuts,
                               std::size_t tooLong = std::string::npos) {
    const double scale = request.lowestScale();
    // A cut shortens lines, it never lowers them, so only the width counts from here on; a
    // text that is also too tall at this scale overflows its height rather than vanishing.
    const Fitter cutter(fonts, attributes, request.width, request.maxLines, std::nullopt);
    const auto fitWith = [&](std::size_t index) -> std::optional<TextFit> {
        const std::string_view kept = trimmedEnd(
            std::string_view(request.text).substr(0, static_cast<std::size_t>(cuts[index])));
        if (kept.size() >= tooLong) return std::nullopt;
        return cutter.fitAt(std::string(kept) + ellipsis, scale);
    };
    std::size_t low = 0, high = cuts.empty() ? 0 : cuts.size() - 1;
    std::optional<TextFit> best;
    while (!cuts.empty() && low <= high) {
        const std::size_t middle = (low + high) / 2;
        if (auto fit = fitWith(middle)) {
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
            {std::min(mark->size().width, *request.width), mark->size().height},
            mark->missingGlyphs()};
}

/// The fit of the whole of `request.text`, every step shaping all of it.
[[nodiscard]] Fitting fitWhole(const FontSession& fonts, const TextAttributes& attributes,
                               const FitRequest& request) {
    const std::string& text = request.text;
    const std::optional<double> width = request.width;
    const std::optional<double> height = request.height;
    const bool wraps = request.wraps();
    const int lowest = request.lowest;
    const Fitter fitter(fonts, attributes, width, request.maxLines, height);
    const auto natural = fitter.layout(text, 1);
    const auto fitting = [&](TextFit fit, bool cut = false) {
        const double lineHeight = natural->lineHeight() * fit.scale;
        return Fitting{std::move(fit), cut, lineHeight};
    };
    if (fitter.fits(*natural)) return fitting(fitted(text, 1, *natural));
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
        if (best) return fitting(std::move(*best));
    }

    const double scale = request.lowestScale();
    // Too tall even at the smallest scale, and no width to cut at: drawn as it is, overflowing.
    if (!width) return fitting(fitted(text, scale, *fitter.layout(text, scale)));
    const Fitter cutter(fonts, attributes, width, request.maxLines, std::nullopt);
    const auto atLowest = cutter.layout(text, scale);
    if (cutter.fits(*atLowest)) return fitting(fitted(text, scale, *atLowest));
    // Still too long at the smallest scale: keep the longest beginning that fits with "…".
    return fitting(cutToFit(fonts, attributes, request, natural->cutPositions()), true);
}

/// How far a fit reaches along a side left open, and how far it must reach to be plainly
/// longer than any room there: a stack only compares such an answer with the room it has, so
/// past twice the most room, and a line more, the rest of the text would tell it nothing.
struct OpenSide {
    double reach;
    double enough;
};

[[nodiscard]] std::optional<OpenSide> openSide(const Fitting& fitting, const FitRequest& shown,
                                               Size mostRoom) {
    const Size size = fitting.fit.size;
    if (!shown.width) return OpenSide{size.width, 2 * (mostRoom.width + fitting.lineHeight)};
    // A wrapped text without a line limit or a height grows downwards as far as it goes.
    if (!shown.maxLines && !shown.height)
        return OpenSide{size.height, 2 * (mostRoom.height + fitting.lineHeight)};
    return std::nullopt;
}

/// How many times longer the next beginning to try is, given how far the last one reached
/// and how far it must: lines and widths grow about in step with a text, so as much longer as
/// it still lacks, and a quarter more; four times when it tells nothing.
[[nodiscard]] double growth(double reach, double enough) {
    if (reach <= 0) return 4;
    return std::clamp(1.25 * enough / reach, 1.25, 4.0);
}

}  // namespace

TextFit fitText(const FontSession& fonts, const std::string& source,
                const TextAttributes& attributes, std::optional<double> width,
                std::optional<int> maxLines, double minimumScale, std::optional<double> height,
                std::optional<Size> mostRoom) {
    const FitRequest request(source, width, maxLines, minimumScale, height);
    const std::string& text = request.text;
    // A negative tracking pulls the pen back at every character, even at one that shows
    // nothing, so a longer text may come out narrower, and its beginning tells nothing of the
    // rest: such a text is fitted whole, as is one that is not UTF-8 or holds a NUL, where
    // Pango stops reading, and a wrapped one held to a height but to no number of lines.
    if (attributes.tracking < 0 || text.size() <= kFirstPrefixBytes ||
        !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) ||
        text.find('\0') != std::string::npos ||
        (request.wraps() && !request.maxLines && request.height)) {
        return fitWhole(fonts, attributes, request).fit;
    }
    PangoLanguage* language = pango_context_get_language(fonts.context());
    const bool sideOpen = !request.width || (!request.maxLines && !request.height);
    const Fitter lineCounter(fonts, attributes, request.width, request.maxLines, std::nullopt);
    for (std::size_t length = kFirstPrefixBytes; length < text.size();) {
        const std::size_t end = clusterBoundaryAtOrAfter(text, length, language);
        if (end >= text.size()) break;
        FitRequest beginning = request;
        beginning.text.resize(end);
        if (sideOpen) {
            // Nothing cuts a text along an open side: it only needs to be known to be longer
            // than the room, and then its beginning's answer serves as the whole one.
            if (!mostRoom) break;
            const Fitting fitting = fitWhole(fonts, attributes, beginning);
            const OpenSide side = *openSide(fitting, beginning, *mostRoom);
            if (side.reach >= side.enough) return fitting.fit;
            length = static_cast<std::size_t>(static_cast<double>(end) *
                                              growth(side.reach, side.enough));
            continue;
        }
        // A beginning that is too long at the smallest scale by two lines more than the limit,
        // or by a line's height across, shows that no longer beginning fits, however its end
        // is shaped: the whole text is cut, and only beginnings shorter than this one need be
        // tried with "…". The search tries the ones the whole text's search would, in the same
        // order, so it settles on the same cut.
        const auto atLowest = lineCounter.layout(beginning.text, request.lowestScale());
        const double reach = request.wraps() ? atLowest->lineCount() : atLowest->size().width;
        const double enough =
            request.wraps() ? *request.maxLines + 2 : *request.width + atLowest->lineHeight();
        if (reach >= enough) {
            // Boundaries as a layout of the whole text would place them, found without one.
            return cutToFit(fonts, attributes, request, fonts.cutPositions(text), end);
        }
        length = static_cast<std::size_t>(static_cast<double>(end) * growth(reach, enough));
    }
    return fitWhole(fonts, attributes, request).fit;
}

namespace detail {

TextFit fitWholeText(const FontSession& fonts, const std::string& text,
                     const TextAttributes& attributes, std::optional<double> width,
                     std::optional<int> maxLines, double minimumScale,
                     std::optional<double> height) {
    return fitWhole(fonts, attributes, FitRequest(text, width, maxLines, minimumScale, height)).fit;
}

}  // namespace detail

}  // namespace ui
