#pragma once
// The contact sheet of `preview` as an HTML page: a header with what the sheet was drawn with,
// then one section per row of the sheet, each with a captioned figure per distinct picture,
// shown at the widget's size in points on a backdrop like its own (the lock screen, or a light
// or dark home screen). A figure may carry marks, spots on the picture an audit found, drawn
// over it and listed under it. A value; `html()` is pure.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

namespace widgetkit {

struct GalleryPage {
    /// A spot on a picture, in points from its top-leading corner, and what is wrong there.
    struct Mark {
        ui::Rect frame;
        std::string label;
    };
    struct Figure {
        /// The figure's anchor in the page ("fig-12").
        std::string id;
        /// The picture's file name, relative to the page.
        std::string file;
        ui::Size size;
        WidgetFamily family = WidgetFamily::systemSmall;
        /// The scheme of the home screen it stands on (lock-screen families stand on the lock
        /// screen in both).
        ui::ColorScheme scheme = ui::ColorScheme::light;
        /// The entry's time of day ("14:00").
        std::string timeOfDay;
        /// Every variant the picture stands for, one short line each ("paused · fresh · light,
        /// dark").
        std::vector<std::string> variants;
        std::vector<Mark> marks;
    };
    struct Section {
        std::string id;
        std::string title;
        std::string description;
        std::vector<Figure> figures;
        /// How many variants the section drew, the ones shown in figures of earlier sections
        /// included.
        std::size_t variantCount = 0;
    };

    std::string title;
    /// What the sheet was drawn with, each short ("en_US", "UTC", "6.1-inch at 2×").
    std::vector<std::string> facts;
    std::vector<Section> sections;

    [[nodiscard]] std::string html() const;
};

/// `text` with the characters HTML gives a meaning written as entities.
[[nodiscard]] std::string htmlEscaped(std::string_view text);

}  // namespace widgetkit
