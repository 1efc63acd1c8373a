#pragma once
// The size of every widget family in points on each phone a request can pretend to be, in one
// table: the extension draws its canvases at these sizes and the host checks each picture's
// pixels against them. Compile-time constants.

#include <array>
#include <optional>
#include <string_view>

#include "contract/WidgetFamily.hpp"

namespace contract {

struct PointSize {
    double width = 0, height = 0;
    friend bool operator==(const PointSize&, const PointSize&) = default;
};

struct DeviceSizes {
    std::string_view device;
    PointSize screen;
    PointSize systemSmall, systemMedium;
    /// Also used for systemExtraLarge, which phones do not offer.
    PointSize systemLarge;
    PointSize accessoryCircular, accessoryRectangular, accessoryInline;
    /// Corner radius of the home-screen families. No radius is published; 22 looks right on
    /// the 6.1-inch phone and the others keep the same proportion to the small widget's side.
    double homeCornerRadius = 22;

    [[nodiscard]] constexpr PointSize widgetSize(WidgetFamily family) const {
        switch (family) {
            case WidgetFamily::systemSmall:
                return systemSmall;
            case WidgetFamily::systemMedium:
                return systemMedium;
            case WidgetFamily::systemLarge:
            case WidgetFamily::systemExtraLarge:
                return systemLarge;
            case WidgetFamily::accessoryCircular:
                return accessoryCircular;
            case WidgetFamily::accessoryRectangular:
                return accessoryRectangular;
            case WidgetFamily::accessoryInline:
                return accessoryInline;
        }
        return systemLarge;
    }
};

/// Every phone, the default (the one a request that names none draws for) first.
inline constexpr std::array<DeviceSizes, 3> deviceSizes{{
    {"6.1-inch",
     {393, 852},
     {158, 158},
     {338, 158},
     {338, 354},
     {72, 72},
     {160, 72},
     {234, 26},
     22},
    {"6.7-inch",
     {430, 932},
     {170, 170},
     {364, 170},
     {364, 382},
     {76, 76},
     {172, 76},
     {257, 26},
     23.5},
    {"4.7-inch",
     {375, 667},
     {148, 148},
     {321, 148},
     {321, 324},
     {68, 68},
     {153, 68},
     {225, 26},
     20.5},
}};

[[nodiscard]] constexpr const DeviceSizes& defaultDeviceSizes() {
    return deviceSizes.front();
}

}  // namespace contract
