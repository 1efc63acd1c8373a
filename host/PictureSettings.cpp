/*
 * Lists the widget family names in a static array, so the returned span stays valid.
 */
#include "host/PictureSettings.hpp"

#include <array>

namespace host {

std::span<const std::string_view> widgetFamilyNames() {
    static constexpr std::array<std::string_view, 5> names{
        "systemSmall", "systemMedium", "accessoryInline", "accessoryCircular", "accessoryRectangular"};
    return names;
}

}  // namespace host
