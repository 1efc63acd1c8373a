#pragma once
// The desktop surface of the live host: a GTK 4 window showing the widget as the host shows it
// now. The home-screen families stand on a neutral page in the scheme on show, the lock-screen
// families on a dark backdrop, each at its size in points, drawn at the monitor's scale. A
// strip below tells the timeline, the next reload, the budget and the last failure; a menu
// picks families, scheme, rendering mode and a locked view; the strip's buttons step through
// the timeline's entries and back to the clock's; a click asks the extension which
// URL that point opens and opens it through the desktop's handler; Enter or Space on a picture
// or one of its links, or a screen reader's action, taps the same way. A host observer; it
// tells its own events (colorScheme, windowLayout, windowDrawn, linkOpened) through the
// controller.
// Use from the GTK main thread; the controller must outlive it.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/HostController.hpp"
#include "host/SignalConnection.hpp"
#include "host/window/DesktopColorScheme.hpp"
#include "host/window/EntryStepping.hpp"
#include "host/window/LinkOpener.hpp"
#include "host/window/TimelineStrip.hpp"
#include "host/window/WindowChoices.hpp"
#include "host/window/WindowMenu.hpp"

namespace host {

class DesktopWindow : public HostObserver {
  public:
    static constexpr const char* kTitle = "Quellin widget";

    /// Builds the window, not yet shown, with the user's first `choices`; `base` gives the
    /// locale and time zone the pictures are asked in. Needs an open GTK display.
    DesktopWindow(HostController& controller, WindowChoices choices,
                  contract::PictureSettings base);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Shows the window and settles the pictures it asks for (families, scheme, the monitor's
    /// scale). Call before the controller starts, so the first request asks for them.
    void open();
    /// What the window adds to the host's "start" event.
    [[nodiscard]] events::WindowStart startSurface() const;
    /// Called when the user closes the window.
    void onClose(std::function<void()> handler) { onClose_ = std::move(handler); }

    /// Asks which URL a tap at `point` on the picture of `family` opens, and opens it: what a
    /// click there does.
    void tap(contract::WidgetFamily family, contract::Point point);

    void picturesChanged(const HostState& state) override;
    void stateChanged(const HostState& state) override;

    [[nodiscard]] GtkWindow* window() const { return GTK_WINDOW(window_); }
    /// The picture widget of `family`; null for a family the extension does not declare.
    [[nodiscard]] GtkWidget* pictureOf(contract::WidgetFamily family) const;
    [[nodiscard]] const TimelineStrip& strip() const { return strip_; }
    [[nodiscard]] const WindowChoices& choices() const { return menu_.choices(); }
    /// The scheme of the pictures on show; nothing before the first.
    [[nodiscard]] std::optional<contract::ColorScheme> schemeOnShow() const {
        return schemeOnShow_;
    }

  private:
    struct PicturesToTell {
        int request = 0;
        std::size_t entry = 0;
        contract::ColorScheme scheme = contract::ColorScheme::light;
    };

    HostController& controller_;
    contract::PictureSettings base_;
    TimelineStrip strip_;
    WindowMenu menu_;
    LinkOpener links_;
    EntryStepping stepping_;
    GObjectPtr<GtkCssProvider> style_;
    /// Owned: destroyed with this object.
    GtkWidget* window_ = nullptr;
    GtkWidget* homePage_ = nullptr;
    GtkWidget* lockBackdrop_ = nullptr;
    /// In the order the extension declares the families.
    std::vector<std::pair<contract::WidgetFamily, GtkWidget*>> pictures_;
    std::unique_ptr<ColorSchemeWatch> colorScheme_;
    std::optional<contract::ColorScheme> schemeOnShow_;
    /// The families the pictures on show include: a family the user shows again stays hidden
    /// until the pictures asked for it come, rather than show an old picture.
    std::set<contract::WidgetFamily> familiesOnShow_;
    int scale_ = 1;
    std::optional<PicturesToTell> drawnToTell_;
    std::optional<events::WindowLayout> toldLayout_;
    std::function<void()> onClose_;
    SignalConnection closeRequest_;
    SignalConnection scaleChanged_;
    SignalConnection afterPaint_;
    MainLoopSource clockTimer_;
    /// Shared with taps under way, which look at it before they report.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void build();
    /// Shows the pictures of the entry the window shows (the clock's, or one stepped to).
    void showPictures(const HostState& state);
    void showSummary(const HostState& state);
    void step(TimelineStrip::Step step);
    GtkWidget* addPicture(GtkWidget* parent, contract::WidgetFamily family);
    /// The family `picture` shows; nothing for a widget that is none of the pictures.
    [[nodiscard]] std::optional<contract::WidgetFamily> familyOf(const GtkWidget* picture) const;
    [[nodiscard]] contract::PictureSettings pictureSettings() const;
    void choicesChanged(const WindowChoices& choices);
    void desktopSchemeChanged(const DesktopColorScheme& scheme);
    void scaleFactorChanged();
    void followDesktopInChrome();
    void showVisibility();
    void afterPaint();
    void tellLinkOpened(const LinkOpening& opening);
    [[nodiscard]] events::ColorSchemeState colorSchemeState() const;

    static gboolean onCloseRequest(GtkWindow*, gpointer self);
    static void onScaleFactor(GObject*, GParamSpec*, gpointer self);
    static void onAfterPaint(GdkFrameClock*, gpointer self);
    static void onKeyboardTap(GtkWidget* picture, double x, double y, gpointer self);
    static void onClickReleased(GtkGestureClick* gesture, int presses, double x, double y,
                                gpointer self);
};

}  // namespace host
