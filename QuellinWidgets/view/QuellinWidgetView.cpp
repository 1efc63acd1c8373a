#include "QuellinWidgets/view/QuellinWidgetView.hpp"

namespace {

// The two palettes; every colour is opaque sRGB.
constexpr ui::Color kDarkInk = ui::Color::sRGB(0.97, 0.95, 0.98);
constexpr ui::Color kLightInk = ui::Color::sRGB(0.19, 0.15, 0.22);
constexpr ui::Color kDarkAccent = ui::Color::sRGB(1.0, 0.7, 0.87);
constexpr ui::Color kLightAccent = ui::Color::sRGB(0.47, 0.15, 0.65);

}  // namespace

bool QuellinWidgetView::isDark() const {
    const std::string& appearance = snapshot().appearance;
    if (appearance == "dark") return true;
    // Only "system" defers to the host; any other word, empty included, is light.
    if (appearance == "system") return systemScheme() == ui::ColorScheme::dark;
    return false;
}

ui::Color QuellinWidgetView::ink() const {
    return isDark() ? kDarkInk : kLightInk;
}

ui::Color QuellinWidgetView::accent() const {
    return isDark() ? kDarkAccent : kLightAccent;
}

bool QuellinWidgetView::isStale() const {
    return snapshot().isStale(entry.date);
}

std::string QuellinWidgetView::statusTitle() const {
    if (!snapshot().hasUpdate()) return "Open routes";
    if (isStale()) return "Open to refresh";
    return snapshot().routeTitle();
}
