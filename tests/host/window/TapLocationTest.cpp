// A click on a widget picture, mapped to points of the widget: the picture is centred in what
// the toolkit gives it, its top and leading edges belong to it, and a click beside it is none.

#include <gtest/gtest.h>

#include "host/window/TapLocation.hpp"

namespace {

using host::PicturePlacement;

TEST(TapLocationTest, AClickMapsToPointsFromThePicturesTopLeadingCorner) {
    const PicturePlacement exact{338, 158, 338, 158};
    const PicturePlacement centred{348, 170, 338, 158};  // 5 points each side, 6 above and below
    struct Case {
        const char* name;
        PicturePlacement placement;
        double x, y;
        std::optional<std::pair<double, double>> point;
    };
    const Case cases[] = {
        {"middle", exact, 169, 79, {{169, 79}}},
        {"top-leading corner", exact, 0, 0, {{0, 0}}},
        {"just inside the trailing edge", exact, 337.9, 157.9, {{337.9, 157.9}}},
        {"on the trailing edge", exact, 338, 10, std::nullopt},
        {"on the bottom edge", exact, 10, 158, std::nullopt},
        {"above", exact, 10, -0.5, std::nullopt},
        {"centred: its corner", centred, 5, 6, {{0, 0}}},
        {"centred: a point", centred, 238.5, 140, {{233.5, 134}}},
        {"centred: in the margin", centred, 4.5, 50, std::nullopt},
        {"centred: below", centred, 100, 164.5, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<contract::Point> point = host::tapPointAt(c.x, c.y, c.placement);
        ASSERT_EQ(point.has_value(), c.point.has_value()) << c.name;
        if (!point) continue;
        EXPECT_DOUBLE_EQ(point->x, c.point->first) << c.name;
        EXPECT_DOUBLE_EQ(point->y, c.point->second) << c.name;
    }
}

}  // namespace
