#pragma once
// The contact sheet of `preview`: an HTML page with one section per entry and a captioned
// figure per picture, each figure shown at the widget's size in points on a backdrop like its
// own (the lock screen, or a light or dark home screen). A value; `html()` is pure.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "foundation/Date.hpp"

namespace widgetkit {

struct GalleryPage {
    struct Figure {
        /// The picture's file name, relative to the page.
        std::string file;
        ui::Size size;
        WidgetFamily family;
        ui::ColorScheme scheme;
        /// Named in the caption when the figure shows a text size of its own.
        std::optional<ui::DynamicTypeSize> textSize{};
    };
    struct Section {
        std::string title;
        foundation::Date date;
        /// The entry's own note ("fresh", "stale"); may be empty.
        std::string caption;
        std::vector<Figure> figures;
    };

    std::string title;
    std::vector<Section> sections;

    [[nodiscard]] std::string html() const;
};

}  // namespace widgetkit
