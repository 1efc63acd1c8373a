/*
 * Shows the widget pictures of a timeline in a GTK window and turns what the user does into calls
 * on the controller. Menu choices, the desktop's scheme and the display scale meet in
 * pictureSettings, and a change to one of them sends the whole result to changeSettings. Pictures
 * are decoded in showPictures, hidden or shown by showVisibility, and reported to the controller
 * from afterPaint. Clicks and keyboard taps both end in tap, whose answer may open a link and is
 * written on the strip. Call open after construction: it presents the window, reads the scale and
 * asks for the first pictures.
 */
#include "host/window/DesktopWindow.hpp"

#include <cmath>
#include <sstream>

#include "host/window/KeyboardTaps.hpp"
#include "host/window/PictureDecoding.hpp"
#include "host/window/PointSizedPicture.hpp"
#include "host/window/TimelineSummary.hpp"

namespace host {

namespace {

// The home screen's page takes the scheme on show, as the phone's wallpaper dims in dark mode;
// the lock screen is dark in both, as the platform's is. The strip below takes the scheme on
// show too, whatever the desktop's theme, so that the window reads as one: GTK's own theme
// follows the desktop alone.
constexpr const char* kStyle = R"(
.home-page { padding: 24px; }
.home-page.light { background-color: #e8e8ed; }
.home-page.dark { background-color: #1c1c1e; }
.lock-backdrop { padding: 20px 24px; background-image: linear-gradient(160deg, #2a3350, #0c0e16); }
.timeline-strip { padding: 12px 16px; }
.timeline-strip.light { background-color: #fafafa; color: #2e3436; }
.timeline-strip.dark { background-color: #242424; color: #f6f5f4; }
.timeline-strip.light .error { color: #c01c28; }
.timeline-strip.dark .error { color: #ff7b63; }
.timeline-strip.light .warning { color: #9c6e03; }
.timeline-strip.dark .warning { color: #f8e45c; }
.timeline-strip.light button { background-image: none; background-color: #f6f5f4; color: #2e3436; border-color: #cdc7c2; box-shadow: none; }
.timeline-strip.dark button { background-image: none; background-color: #3a3a3a; color: #f6f5f4; border-color: #1b1b1b; box-shadow: none; }
.timeline-strip button:disabled { opacity: 0.5; }
widget-picture:focus-visible { outline: 3px solid #3584e4; outline-offset: 3px; }
widget-picture > button.picture-link { all: unset; }
widget-picture > button.picture-link:focus-visible { outline: 2px solid #3584e4; outline-offset: 1px; border-radius: 4px; }
)";

// What the menu button is read as: it shows only an icon.
constexpr const char* kMenuButtonName = "Widget options";

constexpr int kPictureSpacing = 20;

/// "Small home-screen widget, light": what a screen reader says the picture is.
std::string describe(contract::WidgetFamily family, contract::ColorScheme scheme) {
    return std::string(contract::widgetFamilyDisplayNames.nameOf(family)) +
           (contract::isHomeScreen(family) ? " home-screen widget, " : " lock-screen widget, ") +
           std::string(contract::colorSchemeNames.nameOf(scheme));
}

std::string pointText(contract::Point point) {
    std::ostringstream text;
    // The classic locale keeps the decimal mark a dot, so it cannot be mistaken for the comma
    // between the coordinates. The precision counts significant digits, not decimals: 123.456 is
    // written as 123.5.
    text.imbue(std::locale::classic());
    text.precision(4);
    text << "(" << point.x << ", " << point.y << ")";
    return text.str();
}

GtkWidget* row(int spacing) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, spacing);
    // Centred, so the box takes its natural width and the pictures stay together in the middle of
    // a wide window.
    gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
    return box;
}

}  // namespace

DesktopWindow::DesktopWindow(HostController& controller, WindowChoices choices,
                             contract::PictureSettings base)
    : controller_(controller),
      base_(std::move(base)),
      menu_(std::move(choices), [this](const WindowChoices& changed) { choicesChanged(changed); }) {
    // colorScheme_ is still empty while this runs, so build must not reach pictureSettings or
    // colorSchemeState, which both read through it.
    build();
    colorScheme_ = ColorSchemeWatch::forDesktop(
        [this](const DesktopColorScheme& scheme) { desktopSchemeChanged(scheme); });
    // The watch calls back for later changes only; the preference it found at the start has to be
    // applied here.
    followDesktopInChrome();
}

DesktopWindow::~DesktopWindow() {
    // Nothing of the window may call back while it goes.
    *alive_ = false;
    // The flag above stops answers to taps that are still on their way; these resets stop the
    // timer and the signals. The signals go while the window and its frame clock still exist, so
    // they come before gtk_window_destroy.
    clockTimer_.reset();
    afterPaint_.reset();
    scaleChanged_.reset();
    closeRequest_.reset();
    colorScheme_.reset();
    gtk_window_destroy(GTK_WINDOW(window_));
    // The style was added to the display and not to the window, so destroying the window would
    // leave it in force for whatever else the process shows there.
    gtk_style_context_remove_provider_for_display(gdk_display_get_default(),
                                                  GTK_STYLE_PROVIDER(style_.get()));
}

void DesktopWindow::build() {
    style_.reset(gtk_css_provider_new());
    gtk_css_provider_load_from_data(style_.get(), kStyle, -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                               GTK_STYLE_PROVIDER(style_.get()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    window_ = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window_), kTitle);
    closeRequest_ = SignalConnection(
        window_, g_signal_connect(window_, "close-request", G_CALLBACK(onCloseRequest), this));
    // Actions of the menu are reached under the "win." prefix by widgets inside this window, the
    // menu button among them.
    gtk_widget_insert_action_group(window_, "win", menu_.actions());

    GtkWidget* header = gtk_header_bar_new();
    GtkWidget* menuButton = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menuButton), "open-menu-symbolic");
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menuButton), menu_.model());
    // A primary menu also opens with F10, so it can be reached without a pointer.
    gtk_menu_button_set_primary(GTK_MENU_BUTTON(menuButton), TRUE);
    gtk_widget_set_tooltip_text(
        menuButton,
        "Widget options: families, scheme, rendering mode, text size, layout, locked view");
    gtk_accessible_update_property(GTK_ACCESSIBLE(menuButton), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   kMenuButtonName, -1);
    gtk_header_bar_pack_end(GTK_HEADER_BAR(header), menuButton);
    gtk_window_set_titlebar(GTK_WINDOW(window_), header);

    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_window_set_child(GTK_WINDOW(window_), content);

    homePage_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_add_css_class(homePage_, "home-page");
    // Must match the class showPictures removes while schemeOnShow_ is empty. With another start
    // value, a first dark timeline would leave the page with two scheme classes.
    gtk_widget_add_css_class(homePage_, "light");
    gtk_accessible_update_property(GTK_ACCESSIBLE(homePage_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   "Home screen", -1);
    GtkWidget* homeRow = row(kPictureSpacing);
    gtk_box_append(GTK_BOX(homePage_), homeRow);
    gtk_box_append(GTK_BOX(content), homePage_);

    lockBackdrop_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, kPictureSpacing / 2);
    gtk_widget_add_css_class(lockBackdrop_, "lock-backdrop");
    gtk_accessible_update_property(GTK_ACCESSIBLE(lockBackdrop_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   "Lock screen", -1);
    // The inline family sits above the clock on the lock screen, the others below it.
    GtkWidget* inlineRow = row(0);
    GtkWidget* lockRow = row(kPictureSpacing);
    gtk_box_append(GTK_BOX(lockBackdrop_), inlineRow);
    gtk_box_append(GTK_BOX(lockBackdrop_), lockRow);
    gtk_box_append(GTK_BOX(content), lockBackdrop_);

    // The order of declaredFamilies becomes the order of the pictures within a row and of the
    // entries in pictures_, which layouts and drawn families are later told in.
    for (const contract::WidgetFamily family : contract::declaredFamilies) {
        GtkWidget* parent = contract::isHomeScreen(family)                      ? homeRow
                            : family == contract::WidgetFamily::accessoryInline ? inlineRow
                                                                                : lockRow;
        addPicture(parent, family);
    }
    gtk_box_append(GTK_BOX(content), strip_.widget());
    strip_.onStep([this](TimelineStrip::Step chosen) { step(chosen); });
    showSummary(controller_.state());
    // No family is on show yet, so this hides the pictures and both pages until showPictures has
    // something for them.
    showVisibility();
}

GtkWidget* DesktopWindow::addPicture(GtkWidget* parent, contract::WidgetFamily family) {
    GtkWidget* picture = pointSizedPictureNew();
    gtk_widget_set_halign(picture, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(picture, GTK_ALIGN_CENTER);
    gtk_widget_set_name(picture, std::string(contract::widgetFamilyNames.nameOf(family)).c_str());
    GtkGesture* click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_PRIMARY);
    // No SignalConnection holds this handler: it lasts as long as the gesture, which the picture
    // owns from the next line on.
    g_signal_connect(click, "released", G_CALLBACK(onClickReleased), this);
    gtk_widget_add_controller(picture, GTK_EVENT_CONTROLLER(click));
    g_signal_connect(picture, "keyboard-tap", G_CALLBACK(onKeyboardTap), this);
    gtk_box_append(GTK_BOX(parent), picture);
    // A borrowed pointer: the box owns the picture. It stays valid because pictures are not taken
    // out of the window while it lives.
    pictures_.emplace_back(family, picture);
    return picture;
}

void DesktopWindow::open() {
    // Presenting comes first because it realizes the window: before that there is no frame clock
    // to connect to, and the scale factor need not be that of the display it lands on.
    gtk_window_present(GTK_WINDOW(window_));
    scale_ = pictureScaleFor(gtk_widget_get_scale_factor(window_));
    scaleChanged_ = SignalConnection(window_, g_signal_connect(window_, "notify::scale-factor",
                                                               G_CALLBACK(onScaleFactor), this));
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window_)) {
        afterPaint_ = SignalConnection(
            clock, g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), this));
    }
    const auto showClock = [this] {
        const Clock& clock = controller_.configuration().clock;
        strip_.showClock(clockText(clock.now(), clock.speed(), base_.timeZone));
        return true;
    };
    // Shown once by hand, as the timer first fires a second from now.
    showClock();
    clockTimer_ = addTimer(std::chrono::seconds(1), showClock);
    // Sent last, when scale_ is known, so that the first request already asks for pictures of the
    // right size.
    controller_.changeSettings(pictureSettings());
}

events::ColorSchemeState DesktopWindow::colorSchemeState() const {
    const DesktopColorScheme& desktop = colorScheme_->current();
    return events::ColorSchemeState{
        std::string(colorSchemeSourceNames.nameOf(desktop.source)),
        std::string(colorSchemePreferenceNames.nameOf(desktop.preference)), desktop.scheme(),
        std::string(schemeChoiceNames.nameOf(menu_.choices().scheme)),
        menu_.choices().schemeShown(desktop.scheme())};
}

events::WindowStart DesktopWindow::startSurface() const {
    return events::WindowStart{gtk_widget_get_scale_factor(window_), colorSchemeState()};
}

// The one place where the settings are put together from the base, the menu, the desktop and the
// scale. Callers that change one of these ask for the whole again, so no partial settings are ever
// sent.
contract::PictureSettings DesktopWindow::pictureSettings() const {
    return menu_.choices().pictureSettings(base_, colorScheme_->current().scheme(), scale_);
}

void DesktopWindow::choicesChanged(const WindowChoices&) {
    // Works on the pictures already here: a family switched off goes at once, and one switched on
    // appears at once if the entry on show had a picture of it. The request below then brings the
    // rest up to date.
    showVisibility();
    controller_.changeSettings(pictureSettings());
}

void DesktopWindow::desktopSchemeChanged(const DesktopColorScheme&) {
    // The watch stores the new value before it calls back, so this and the two calls below read it
    // from colorScheme_ and do not need the argument.
    followDesktopInChrome();
    controller_.tell(events::ColorScheme{colorSchemeState()});
    controller_.changeSettings(pictureSettings());
}

void DesktopWindow::followDesktopInChrome() {
    // The window's own chrome follows the desktop as a desktop application's does. When GTK's
    // setting is itself the source, it already says what the desktop wants; writing it would
    // read back as the desktop's choice.
    const DesktopColorScheme& desktop = colorScheme_->current();
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr || desktop.source == ColorSchemeSource::gtkSettings) return;
    g_object_set(settings, "gtk-application-prefer-dark-theme",
                 desktop.scheme() == contract::ColorScheme::dark ? TRUE : FALSE, nullptr);
}

void DesktopWindow::scaleFactorChanged() {
    const int scale = pictureScaleFor(gtk_widget_get_scale_factor(window_));
    // Different scale factors may need the same picture scale; asking again would then bring
    // nothing new.
    if (scale == scale_) return;
    scale_ = scale;
    controller_.changeSettings(pictureSettings());
}

GtkWidget* DesktopWindow::pictureOf(contract::WidgetFamily family) const {
    for (const auto& [shown, picture] : pictures_) {
        if (shown == family) return picture;
    }
    return nullptr;
}

// The way back from a widget to its family for the input handlers, which do nothing when there is
// no match.
std::optional<contract::WidgetFamily> DesktopWindow::familyOf(const GtkWidget* picture) const {
    for (const auto& [family, shown] : pictures_) {
        if (shown == picture) return family;
    }
    return std::nullopt;
}

void DesktopWindow::picturesChanged(const HostState& state) {
    showPictures(state);
    showSummary(state);
}

void DesktopWindow::step(TimelineStrip::Step chosen) {
    // The state is only read here: the chosen step moves the position that stepping_ keeps, and
    // the timeline stays as it is.
    const HostState& state = controller_.state();
    switch (chosen) {
        case TimelineStrip::Step::previous:
            stepping_.step(state, EntryStepping::Direction::previous);
            break;
        case TimelineStrip::Step::next:
            stepping_.step(state, EntryStepping::Direction::next);
            break;
        case TimelineStrip::Step::backToClock:
            stepping_.backToClock();
            break;
    }
    // The pictures of every entry came with the timeline: stepping asks the extension nothing.
    showPictures(state);
    showSummary(state);
}

void DesktopWindow::showSummary(const HostState& state) {
    // While the window follows the clock the summary gets no entry at all, so that it does not
    // describe the entry on show as one the user stepped to.
    const bool stepping = stepping_.isStepping(state);
    strip_.showSummary(summarizeHostState(state, base_.timeZone,
                                          stepping ? stepping_.shownEntry(state) : std::nullopt));
    strip_.showStepping(stepping_.canStep(state, EntryStepping::Direction::previous),
                        stepping_.canStep(state, EntryStepping::Direction::next), stepping);
}

void DesktopWindow::showPictures(const HostState& state) {
    const std::optional<std::size_t> shown = stepping_.shownEntry(state);
    // With nothing to show, or an index past the end of the timeline, the window keeps what it
    // has: pictures, scheme and the report waiting for the next paint are all left untouched.
    if (!shown || !state.timeline || *shown >= state.timeline->entries.size() ||
        state.timeline->settings.schemes.empty())
        return;
    const contract::AnsweredEntry* entry = &state.timeline->entries[*shown];
    // The settings may list several schemes, but the window shows the first alone. It becomes
    // schemeOnShow_, so a tap is later answered for the scheme the user saw.
    const contract::ColorScheme scheme = state.timeline->settings.schemes.front();
    // Built anew for this entry. A family the entry lacks still has its old texture in the widget,
    // and its absence from this set is what hides it.
    familiesOnShow_.clear();
    for (const auto& [family, picture] : pictures_) {
        const contract::AnsweredPicture* answered = entry->picture(family, scheme);
        if (answered == nullptr) continue;
        // Added before decoding, so a damaged PNG does not hide the family and its earlier picture
        // stays visible. If there was no earlier picture, the texture check in showVisibility
        // keeps it hidden.
        familiesOnShow_.insert(family);
        // From the bytes the controller checked, never the file: the main loop never waits
        // on what the path holds now, and decodes no more pixels than the widget has.
        DecodedPicture decoded = decodePicture(*answered, family, state.timeline->settings.scale);
        if (!decoded.texture) {
            // The last picture of this family stays: its PNG is damaged past its header.
            controller_.tell(events::OutputFailed{events::OutputFailed::Step::showing,
                                                  answered->file, decoded.problem});
            continue;
        }
        pointSizedPictureShow(picture, std::move(decoded.texture), answered->width,
                              answered->height, answered->accessibilityLabel,
                              describe(family, scheme));
        pointSizedPictureShowTargets(picture, keyboardTargets(*answered, family));
    }
    // schemeOnShow_ is empty before the first timeline, so this runs then even for light, where it
    // takes the class off and puts it back.
    if (scheme != schemeOnShow_) {
        const auto cssClass = [](contract::ColorScheme page) {
            return std::string(contract::colorSchemeNames.nameOf(page));
        };
        for (GtkWidget* page : {homePage_, strip_.widget()}) {
            gtk_widget_remove_css_class(
                page, cssClass(schemeOnShow_.value_or(contract::ColorScheme::light)).c_str());
            gtk_widget_add_css_class(page, cssClass(scheme).c_str());
        }
        schemeOnShow_ = scheme;
    }
    showVisibility();
    // Noted here and told by afterPaint, as nothing is on the screen yet. A second call before the
    // next paint replaces the note, so the pictures that were never painted are not reported as
    // drawn.
    drawnToTell_ = PicturesToTell{state.timeline->request, *shown, scheme};
    // Asks for a frame even if nothing looks different; without one, afterPaint might not run and
    // the note would wait.
    gtk_widget_queue_draw(window_);
}

// Refreshes the strip alone and decodes nothing, which keeps it cheap next to picturesChanged.
void DesktopWindow::stateChanged(const HostState& state) {
    showSummary(state);
}

void DesktopWindow::showVisibility() {
    bool anyHome = false, anyLock = false;
    for (const auto& [family, picture] : pictures_) {
        // The user's choice, the entry on show and a decoded picture all have to agree. A family
        // ticked in the menu but missing from the entry is hidden, and so is one whose first PNG
        // could not be decoded.
        const bool shown = menu_.choices().shows(family) && familiesOnShow_.contains(family) &&
                           pointSizedPictureHasTexture(picture);
        gtk_widget_set_visible(picture, shown);
        (contract::isHomeScreen(family) ? anyHome : anyLock) |= shown;
    }
    // A page without a visible picture goes as a whole; otherwise its padding and background would
    // remain as an empty band.
    gtk_widget_set_visible(homePage_, anyHome);
    gtk_widget_set_visible(lockBackdrop_, anyLock);
}

// Runs after every painted frame, so the layout is told only when it differs from the last one
// told, and the drawn report only when showPictures left a note.
void DesktopWindow::afterPaint() {
    double surfaceX = 0, surfaceY = 0;
    // Widget bounds start at the window widget, while the frames are told from the corner of its
    // surface, which may also hold the window's shadow. With bounds at 24, a surface offset of 14
    // and a picture 3 inside its widget, the left edge is 24 + 14 + 3 = 41.
    gtk_native_get_surface_transform(GTK_NATIVE(window_), &surfaceX, &surfaceY);
    events::WindowLayout layout{gtk_widget_get_scale_factor(window_), {}};
    for (const auto& [family, picture] : pictures_) {
        graphene_rect_t bounds;
        if (!gtk_widget_get_visible(picture) ||
            !gtk_widget_compute_bounds(picture, window_, &bounds))
            continue;
        const PicturePlacement placement = pointSizedPicturePlacement(picture);
        layout.frames.emplace_back(
            family, events::WidgetFrame{bounds.origin.x + surfaceX + placement.left(),
                                        bounds.origin.y + surfaceY + placement.top(),
                                        placement.pictureWidth, placement.pictureHeight});
    }
    // Gathered before the layout is moved away below; the drawn report needs the families even
    // when the layout has not changed.
    std::vector<contract::WidgetFamily> families;
    for (const auto& [family, frame] : layout.frames) families.push_back(family);
    // A window with no visible picture is not told, so toldLayout_ keeps the last layout that had
    // frames.
    if (!layout.frames.empty() && layout != toldLayout_) {
        toldLayout_ = layout;
        controller_.tell(std::move(layout));
    }
    // Comes after the layout, so a changed layout is told before the pictures drawn in it. The
    // note is cleared so that later frames do not repeat the report.
    if (drawnToTell_) {
        controller_.tell(events::WindowDrawn{drawnToTell_->request, drawnToTell_->entry,
                                             drawnToTell_->scheme, std::move(families)});
        drawnToTell_.reset();
    }
}

void DesktopWindow::tap(contract::WidgetFamily family, contract::Point point) {
    // Until a timeline has been shown there is no scheme to answer the tap for.
    if (!schemeOnShow_) return;
    // The entry the user sees goes along with the tap, read now, since stepping may change it
    // before the answer comes.
    const std::optional<std::size_t> shown = stepping_.shownEntry(controller_.state());
    controller_.tap(
        family, *schemeOnShow_, point,
        [this, alive = std::weak_ptr<bool>(alive_), family, point](std::optional<std::string> url) {
            // The answer may come after the window is gone. The weak pointer has expired once the
            // object is destroyed, and the flag is false while the destructor runs; `this` must
            // not be touched before this check.
            if (alive.expired() || !*alive.lock()) return;
            if (!url) {
                // The second argument marks a failure, as in tellLinkOpened. A tap on a spot
                // without a link is an ordinary result, so it is false.
                strip_.showLink("a tap at " + pointText(point) + " on " +
                                    std::string(contract::widgetFamilyNames.nameOf(family)) +
                                    " opens nothing",
                                false);
                return;
            }
            // The display's launch context passes on what the desktop needs to let the started
            // application take the focus.
            const GObjectPtr<GAppLaunchContext> context(G_APP_LAUNCH_CONTEXT(
                gdk_display_get_app_launch_context(gtk_widget_get_display(window_))));
            links_.open(*url, context.get(),
                        [this](const LinkOpening& opening) { tellLinkOpened(opening); });
        },
        shown);
}

void DesktopWindow::tellLinkOpened(const LinkOpening& opening) {
    events::LinkOpened told{opening.url,
                            std::string(linkOutcomeNames.nameOf(opening.outcome)),
                            opening.handlerId,
                            std::nullopt,
                            {}};
    std::string shown;
    // Each case sets the text that both the strip and the event carry, so the two agree. A new
    // outcome needs a case of its own, or both would get an empty text.
    switch (opening.outcome) {
        case LinkOpening::Outcome::opened:
            shown = opening.url + ", opened with " + opening.handlerName;
            break;
        case LinkOpening::Outcome::noHandler:
            shown = opening.url + " (no application opens " + LinkOpener::kScheme + ": links)";
            break;
        case LinkOpening::Outcome::notAppLink:
            shown = opening.url + " (not a " + std::string(LinkOpener::kScheme) +
                    ": link, so not opened)";
            break;
        case LinkOpening::Outcome::launchFailed:
            // The error field is filled for this outcome alone; in the others it stays empty.
            told.error = opening.error;
            shown = opening.url + " (" + opening.handlerName +
                    " could not start: " + opening.error + ")";
            break;
    }
    strip_.showLink(shown, opening.outcome != LinkOpening::Outcome::opened);
    told.description = shown;
    controller_.tell(std::move(told));
}

gboolean DesktopWindow::onCloseRequest(GtkWindow*, gpointer self) {
    auto* window = static_cast<DesktopWindow*>(self);
    gtk_widget_set_visible(window->window_, FALSE);
    if (window->onClose_) window->onClose_();
    // The window goes with this object, not before it.
    return TRUE;
}

void DesktopWindow::onScaleFactor(GObject*, GParamSpec*, gpointer self) {
    static_cast<DesktopWindow*>(self)->scaleFactorChanged();
}

void DesktopWindow::onAfterPaint(GdkFrameClock*, gpointer self) {
    static_cast<DesktopWindow*>(self)->afterPaint();
}

void DesktopWindow::onKeyboardTap(GtkWidget* picture, double x, double y, gpointer self) {
    auto* window = static_cast<DesktopWindow*>(self);
    // The coordinates go on as they come, already a point of the picture, while onClickReleased
    // has to convert its own first.
    if (const std::optional<contract::WidgetFamily> family = window->familyOf(picture))
        window->tap(*family, contract::Point{x, y});
}

void DesktopWindow::onClickReleased(GtkGestureClick* gesture, int presses, double x, double y,
                                    gpointer self) {
    // GTK counts the presses of a quick series: a double click releases with 1 and then 2, so it
    // taps once and does not open the link twice.
    if (presses != 1) return;
    auto* window = static_cast<DesktopWindow*>(self);
    GtkWidget* picture = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    // The gesture reports a position in the widget, which can be larger than the picture drawn in
    // it. The placement turns it into a point of the picture, and a click that gives no point is
    // dropped below.
    const std::optional<contract::Point> point =
        tapPointAt(x, y, pointSizedPicturePlacement(picture));
    const std::optional<contract::WidgetFamily> family = window->familyOf(picture);
    if (!point || !family) return;
    window->tap(*family, *point);
}

}  // namespace host
