#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

#include <array>
#include <utility>

namespace widgetkit {

namespace {

constexpr std::array<std::pair<WidgetFamily, std::string_view>, 7> kNames{{
    {WidgetFamily::systemSmall, "systemSmall"},
    {WidgetFamily::systemMedium, "systemMedium"},
    {WidgetFamily::systemLarge, "systemLarge"},
    {WidgetFamily::systemExtraLarge, "systemExtraLarge"},
    {WidgetFamily::accessoryCircular, "accessoryCircular"},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular"},
    {WidgetFamily::accessoryInline, "accessoryInline"},
}};

}  // namespace

std::string_view familyName(WidgetFamily family) {
    for (const auto& [candidate, name] : kNames) {
        if (candidate == family) return name;
    }
    return "unknown";
}

std::optional<WidgetFamily> familyNamed(std::string_view name) {
    for (const auto& [family, candidate] : kNames) {
        if (candidate == name) return family;
    }
    return std::nullopt;
}

const std::vector<WidgetFamily>& allFamilies() {
    static const std::vector<WidgetFamily> families = [] {
        std::vector<WidgetFamily> all;
        for (const auto& entry : kNames) all.push_back(entry.first);
        return all;
    }();
    return families;
}

bool isAccessory(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular ||
           family == WidgetFamily::accessoryRectangular || family == WidgetFamily::accessoryInline;
}

}  // namespace widgetkit
