#pragma once
// The desktop window's own events: a tap on a widget (answered from the picture on show), the
// desktop's colour scheme, where the widgets stand, a frame painted, and a link opened.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contract/ColorScheme.hpp"
#include "contract/Point.hpp"
#include "contract/WidgetFamily.hpp"
#include "host/events/EventGroup.hpp"

namespace host::events {

/// How the desktop's colour scheme stands, as the window tells it: where the preference was read
/// and what it says, and the menu's choice, by the names of the window's tables; the scheme the
/// desktop's preference means, and the one asked for.
struct ColorSchemeState {
    std::string source;
    std::string preference;
    contract::ColorScheme desktopScheme = contract::ColorScheme::light;
    std::string choice;
    contract::ColorScheme scheme = contract::ColorScheme::light;

    [[nodiscard]] EventFields fields() const;
};

struct Tap {
    static constexpr std::string_view name = "tap";
    contract::WidgetFamily family = contract::WidgetFamily::systemSmall;
    contract::ColorScheme scheme = contract::ColorScheme::light;
    contract::Point at;
    std::size_t entry = 0;
    std::optional<std::string> url;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

/// Told when the desktop's preference changes.
struct ColorScheme {
    static constexpr std::string_view name = "colorScheme";
    ColorSchemeState state;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct WidgetFrame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WidgetFrame&, const WidgetFrame&) = default;
};

struct WindowLayout {
    static constexpr std::string_view name = "windowLayout";
    int scale = 1;
    /// By family, in the window's order.
    std::vector<std::pair<contract::WidgetFamily, WidgetFrame>> frames;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

/// Told once a frame showing those pictures has been painted.
struct WindowDrawn {
    static constexpr std::string_view name = "windowDrawn";
    int request = 0;
    std::size_t entry = 0;
    contract::ColorScheme scheme = contract::ColorScheme::light;
    std::vector<contract::WidgetFamily> families;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct LinkOpened {
    static constexpr std::string_view name = "linkOpened";
    std::string url;
    /// A name from the link opener's table.
    std::string outcome;
    std::optional<std::string> handler;
    /// Why the handler could not start, when it could not.
    std::optional<std::string> error;
    /// What the window tells of it ("app://x, opened with Maps").
    std::string description;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using WindowEvents = EventGroup<Tap, ColorScheme, WindowLayout, WindowDrawn, LinkOpened>;

}  // namespace host::events
