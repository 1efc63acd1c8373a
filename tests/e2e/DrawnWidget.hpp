#pragma once
// The fixture of the drawing tests: the real companion tool writes a snapshot and the real
// launcher lays out, draws and hit-tests it, under a temporary XDG_DATA_HOME with the clock,
// locale and time zone pinned. Also small readers of the laid-out tree (`render --format
// tree`): frames, text nodes with the settings they inherit, and nodes found by a test.
// Each test owns its fixture; nothing is shared between tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.hpp"
#include "support/PngImage.hpp"
#include "support/TemporaryDirectory.hpp"

namespace drawing_tests {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::PngImage;
using testing_support::ProcessResult;
using testing_support::Rgba;

inline const fs::path kAppex = QUELLIN_APPEX_DIR;
inline const fs::path kToolBundle = QUELLIN_TOOL_DIR;

/// 30 seconds after the running snapshot's report (fresh), and an hour after it (stale).
constexpr const char* kFreshNow = "2025-12-15T14:00:30Z";
constexpr const char* kStaleNow = "2025-12-15T15:00:00Z";

/// A route in progress, reported at 2025-12-15T14:00:00Z.
inline json runningSnapshot() {
    return json::parse(
        R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
        R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})");
}

/// The running snapshot with some members replaced (a null value removes the member).
inline json runningWith(const json& changes) {
    json snapshot = runningSnapshot();
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            snapshot.erase(key);
        } else {
            snapshot[key] = value;
        }
    }
    return snapshot;
}

enum class Shape { roundedRectangle, circle, rectangle };

/// The mark that ends a cut text (U+2026).
inline const std::string kEllipsis = "\xE2\x80\xA6";

inline bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// `piece` written `times` times over.
inline std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

/// A declared family as the default 6.1-inch phone draws it.
struct Family {
    const char* name;
    double width, height;
    Shape shape;
    bool onHomeScreen;
};

inline constexpr double kHomeCornerRadius = 22;
inline constexpr double kHomeContentMargin = 16;
/// The home families' corners are continuous: they run from 1.6 radii along each edge, touch a
/// circular corner of the same radius at its middle and lie inside it elsewhere, never by more
/// than this (in points). `depthInside` measures against the circular corner.
inline constexpr double kContinuousCornerInset = 0.3;

inline const std::vector<Family>& declaredFamilies() {
    static const std::vector<Family> families{
        {"systemSmall", 158, 158, Shape::roundedRectangle, true},
        {"systemMedium", 338, 158, Shape::roundedRectangle, true},
        {"accessoryInline", 234, 26, Shape::rectangle, false},
        {"accessoryCircular", 72, 72, Shape::circle, false},
        {"accessoryRectangular", 160, 72, Shape::rectangle, false},
    };
    return families;
}

inline const Family& familyNamed(const std::string& name) {
    const auto& all = declaredFamilies();
    return *std::find_if(all.begin(), all.end(), [&](const Family& f) { return f.name == name; });
}

/// How far (in points) a point lies inside the family's outline, with a home family's corners
/// taken as circular; negative outside.
inline double depthInside(const Family& family, double x, double y) {
    switch (family.shape) {
        case Shape::circle: {
            const double radius = std::min(family.width, family.height) / 2;
            return radius - std::hypot(x - family.width / 2, y - family.height / 2);
        }
        case Shape::rectangle:
            return std::min({x, y, family.width - x, family.height - y});
        case Shape::roundedRectangle: {
            const double r = kHomeCornerRadius;
            const double cx = std::clamp(x, r, family.width - r),
                         cy = std::clamp(y, r, family.height - r);
            const double edges = std::min({x, y, family.width - x, family.height - y});
            return x == cx || y == cy ? edges : r - std::hypot(x - cx, y - cy);
        }
    }
    return 0;
}

struct Frame {
    double x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] double maxX() const { return x + width; }
    [[nodiscard]] double maxY() const { return y + height; }
    [[nodiscard]] double midX() const { return x + width / 2; }
    [[nodiscard]] double midY() const { return y + height / 2; }
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && px < maxX() && py >= y && py < maxY();
    }
    /// True when the two frames share area (touching edges do not count).
    [[nodiscard]] bool overlaps(const Frame& other, double tolerance) const {
        return x < other.maxX() - tolerance && other.x < maxX() - tolerance &&
               y < other.maxY() - tolerance && other.y < maxY() - tolerance;
    }
    [[nodiscard]] std::string describe() const {
        // Not "(" + std::to_string(x): GCC 12 at -O3 reports that prepend as an overlapping copy
        // (-Wrestrict), a false warning (GCC bug 105651).
        std::string text = "(";
        text += std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) +
                " x " + std::to_string(height) + ")";
        return text;
    }
};

inline Frame frameOf(const json& node) {
    const json& f = node.at("frame");
    return {f.at("x").get<double>(), f.at("y").get<double>(), f.at("width").get<double>(),
            f.at("height").get<double>()};
}

/// A rectangle of whole pixels: columns x0 to x1 and rows y0 to y1, each end excluded.
struct PixelRect {
    int x0, y0, x1, y1;
};

/// The pixels that cover `frame`, grown by `grow` points on every side, in a picture drawn at
/// `scale` pixels per point; never past the picture's edges.
inline PixelRect pixelsOf(const Frame& frame, const PngImage& image, int scale, double grow = 0) {
    return {std::max(0, static_cast<int>(std::floor((frame.x - grow) * scale))),
            std::max(0, static_cast<int>(std::floor((frame.y - grow) * scale))),
            std::min(image.width(), static_cast<int>(std::ceil((frame.maxX() + grow) * scale))),
            std::min(image.height(), static_cast<int>(std::ceil((frame.maxY() + grow) * scale)))};
}

/// The most separate runs of ink along one pixel row inside `box`: pixels of alpha 32 or more
/// on a transparent picture, or pixels away from `backdrop` on one drawn over an even backdrop.
/// Letters leave gaps along a row; a placeholder bar is one run.
inline int mostRunsPerRow(const PngImage& image, const PixelRect& box,
                          std::optional<Rgba> backdrop = std::nullopt) {
    int most = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        int runs = 0;
        bool inInk = false;
        for (int x = box.x0; x < box.x1; ++x) {
            const Rgba& p = image.pixel(x, y);
            const bool ink = backdrop ? !p.near(*backdrop, 24) : p.alpha >= 32;
            if (ink && !inInk) ++runs;
            inInk = ink;
        }
        most = std::max(most, runs);
    }
    return most;
}

/// A drawn text (a Text, or a Label's title) with the settings it inherits from its ancestors.
struct DrawnText {
    const json* node = nullptr;
    std::string source;  ///< the text before any cut
    std::string drawn;   ///< `drawnText`
    double scale = 1;
    std::optional<int> lineLimit;
    std::optional<double> minimumScale;
    bool isLabel = false;

    [[nodiscard]] Frame frame() const { return frameOf(*node); }
};

/// The children of a laid-out node (none for a leaf), by reference into the tree.
inline const json& childrenOf(const json& node) {
    static const json none = json::array();
    const auto found = node.find("children");
    return found == node.end() ? none : *found;
}

inline void collectTexts(const json& node, std::optional<int> lineLimit,
                         std::optional<double> minimumScale, std::vector<DrawnText>& texts) {
    if (const auto modifiers = node.find("modifiers"); modifiers != node.end()) {
        if (modifiers->contains("lineLimit")) lineLimit = modifiers->at("lineLimit").get<int>();
        if (modifiers->contains("minimumScaleFactor")) {
            minimumScale = modifiers->at("minimumScaleFactor").get<double>();
        }
    }
    if (node.contains("drawnText")) {
        const bool isLabel = node.at("type") == "Label";
        texts.push_back({&node, node.value(isLabel ? "title" : "text", std::string()),
                         node["drawnText"].get<std::string>(), node.at("scale").get<double>(),
                         lineLimit, minimumScale, isLabel});
    }
    for (const json& child : childrenOf(node)) collectTexts(child, lineLimit, minimumScale, texts);
}

/// Every drawn text of a laid-out tree, in tree order; they point into `tree`, which must
/// outlive them.
inline std::vector<DrawnText> drawnTexts(const json& tree) {
    std::vector<DrawnText> texts;
    if (tree.is_null()) return texts;
    collectTexts(tree, std::nullopt, std::nullopt, texts);
    return texts;
}

// Both point into the tree they are given, so a temporary tree is refused.
std::vector<DrawnText> drawnTexts(json&& tree) = delete;

/// The first node, in tree order, for which `matches` holds; null when there is none.
inline const json* findNode(const json& node, const std::function<bool(const json&)>& matches) {
    if (matches(node)) return &node;
    for (const json& child : childrenOf(node)) {
        if (const json* found = findNode(child, matches)) return found;
    }
    return nullptr;
}

const json* findNode(json&& node, const std::function<bool(const json&)>& matches) = delete;

inline std::function<bool(const json&)> symbolNamed(const std::string& name) {
    return [name](const json& node) {
        return node.at("type") == "Image" && node.value("systemName", "") == name;
    };
}

inline std::function<bool(const json&)> nodeOfType(const std::string& type) {
    return [type](const json& node) { return node.at("type") == type; };
}

inline std::function<bool(const json&)> linkTo(const std::string& url) {
    return [url](const json& node) {
        return node.at("type") == "Link" && node.value("url", "") == url;
    };
}

class DrawnWidget : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    fs::path dataHome = scratch.path() / "data";
    /// The locale the launcher is pinned to.
    std::string locale = "en_US";

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    }

    /// The launcher with `arguments`, the clock pinned at `now`, in `locale` (en_US unless a
    /// test says otherwise) in UTC.
    [[nodiscard]] ProcessResult host(std::vector<std::string> arguments,
                                     const std::string& now = kFreshNow) const {
        arguments.insert(arguments.begin(), (kAppex / "quellin-widgets").string());
        const std::vector<std::string> pinned{"--now", now,           "--locale",
                                              locale,  "--time-zone", "UTC"};
        arguments.insert(arguments.end(), pinned.begin(), pinned.end());
        return testing_support::runProcess(arguments, environment());
    }

    /// Stores `snapshot` through the companion tool, as the app would; false when refused.
    [[nodiscard]] bool write(const json& snapshot) const {
        const ProcessResult result = testing_support::runProcess(
            {(kToolBundle / "quellin-snapshot").string(), "write"}, environment(), snapshot.dump());
        if (result.exitStatus != 0)
            ADD_FAILURE() << "the tool refused " << snapshot.dump() << ": " << result.standardError;
        return result.exitStatus == 0;
    }

    /// The laid-out tree of one family (`family` names one) or of all (a JSON array).
    [[nodiscard]] json tree(const std::string& family, std::vector<std::string> options = {},
                            const std::string& now = kFreshNow) const {
        std::vector<std::string> arguments{"render", "--family", family, "--format", "tree"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProcessResult result = host(arguments, now);
        if (result.exitStatus != 0) {
            ADD_FAILURE() << "render " << family << " failed: " << result.standardError;
            return json();
        }
        const json document = json::parse(result.standardOutput, nullptr, false);
        if (document.is_discarded()) ADD_FAILURE() << "render " << family << " wrote no JSON";
        return family == "all" || document.is_discarded() ? document : document.at("tree");
    }

    /// One family drawn as a PNG at `scale`, read back; nothing when it could not be drawn.
    [[nodiscard]] std::optional<PngImage> picture(const std::string& family,
                                                  std::vector<std::string> options = {},
                                                  int scale = 2,
                                                  const std::string& now = kFreshNow) const {
        const fs::path path = scratch.path() / ("picture-" + std::to_string(++pictures_) + ".png");
        std::vector<std::string> arguments{"render",      "--family", family,
                                           "--format",    "png",      "--out",
                                           path.string(), "--scale",  std::to_string(scale)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProcessResult result = host(arguments, now);
        if (result.exitStatus != 0) {
            ADD_FAILURE() << "render " << family << " as PNG failed: " << result.standardError;
            return std::nullopt;
        }
        std::optional<PngImage> image = PngImage::read(path);
        if (!image) ADD_FAILURE() << path << " is not a readable PNG";
        return image;
    }

  private:
    mutable int pictures_ = 0;
};

}  // namespace drawing_tests
