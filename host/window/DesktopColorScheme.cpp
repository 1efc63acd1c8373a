/*
 * Picks one source for the desktop's light or dark preference and follows that source alone.
 * Construction tries the portal, then GSettings, then GtkSettings; the first that gives a usable
 * answer fills current_ and puts its signal connection in changed_, and a later failure of that
 * source does not start the search again. The signal handlers turn a new value into a
 * ColorSchemePreference and hand it to update, which drops repeats and calls the change handler
 * for the rest. Construction itself reports nothing, so the creator reads current() for the first
 * value.
 */
#include "host/window/DesktopColorScheme.hpp"

#include "host/GLibHandles.hpp"

namespace host {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
// watchGSettings spells this key out again in its "changed::color-scheme" signal name, as
// watchGtkSettings does with the property below; a change to one has to be made to the other.
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr const char* kGnomeInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* kPreferDarkProperty = "gtk-application-prefer-dark-theme";
// A portal is started on first use by the bus; give it the time a desktop at login may need,
// but not so long that a broken one keeps the window from opening.
constexpr int kPortalTimeoutMs = 3000;

/// The portal's current value, or nothing when the bus has no portal or the portal has no such
/// setting.
std::optional<ColorSchemePreference> readPortal(GDBusProxy* portal) {
    // ReadOne is the portal's method since version 2; older portals have only Read.
    for (const char* method : {"ReadOne", "Read"}) {
        GError* rawError = nullptr;
        // The call takes over the floating argument tuple, so nothing here frees it and each
        // method gets a new one.
        const GVariantPtr reply(g_dbus_proxy_call_sync(
            portal, method, g_variant_new("(ss)", kAppearanceNamespace, kColorSchemeKey),
            G_DBUS_CALL_FLAGS_NONE, kPortalTimeoutMs, nullptr, &rawError));
        const GErrorPtr error(rawError);
        if (reply) {
            // A reply of another shape counts as no setting; reading child 0 below relies on a
            // tuple that holds one variant.
            if (!g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) return std::nullopt;
            const GVariantPtr value(g_variant_get_child_value(reply.get(), 0));
            return preferenceFromPortal(value.get());
        }
        // Only an unknown method is worth a second try with Read. A timeout or a missing portal
        // ends the search here, so a portal that never answers costs one wait of 3000 ms and not
        // two.
        if (!g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD))
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

contract::ColorScheme DesktopColorScheme::scheme() const {
    return preference == ColorSchemePreference::preferDark ? contract::ColorScheme::dark
                                                           : contract::ColorScheme::light;
}

// Unwraps until something other than a variant is left, so both portal methods share this path:
// Read's variant in a variant around uint32 1 takes two turns of the loop, ReadOne's single
// variant takes one, and both end as preferDark.
std::optional<ColorSchemePreference> preferenceFromPortal(GVariant* value) {
    if (value == nullptr) return std::nullopt;
    // Takes a reference of its own, since the loop releases what it holds at each turn and the
    // caller's value has to survive that.
    GVariantPtr inner(g_variant_ref(value));
    while (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_VARIANT))
        inner.reset(g_variant_get_variant(inner.get()));
    if (!g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32)) return std::nullopt;
    switch (g_variant_get_uint32(inner.get())) {
        case 0:
            return ColorSchemePreference::noPreference;
        case 1:
            return ColorSchemePreference::preferDark;
        case 2:
            return ColorSchemePreference::preferLight;
        // At the start an unknown number makes watchPortal give up and the next source is tried;
        // in a later signal it leaves the last known preference in place.
        default:
            return std::nullopt;
    }
}

std::optional<ColorSchemePreference> preferenceFromGSettings(std::string_view value) {
    return colorSchemePreferenceNames.valueNamed(value);
}

ColorSchemeWatch::ColorSchemeWatch(GDBusConnection* sessionBus, GtkSettings* gtkSettings,
                                   ChangeHandler onChange)
    : gtkSettings_(gtkSettings), onChange_(std::move(onChange)) {
    // The short-circuit keeps the order and stops at the first success. If GtkSettings is missing
    // too, current_ keeps its defaults: source none and no preference, which scheme() reads as
    // light.
    if (!watchPortal(sessionBus) && !watchGSettings()) watchGtkSettings();
}

std::unique_ptr<ColorSchemeWatch> ColorSchemeWatch::forDesktop(ChangeHandler onChange) {
    // No session bus is an ordinary desktop too (a bare X session, a test): the portal is optional.
    const GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // The local reference to the bus ends with this function. If the portal is used, its proxy
    // keeps the connection; the other two sources do not need it.
    return std::make_unique<ColorSchemeWatch>(bus.get(), gtk_settings_get_default(),
                                              std::move(onChange));
}

bool ColorSchemeWatch::watchPortal(GDBusConnection* bus) {
    if (bus == nullptr) return false;
    // A proxy learns the portal's owner before it answers, so its signals are told from the
    // first one on; it holds the connection for as long as it watches.
    portal_.reset(g_dbus_proxy_new_sync(bus, G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, nullptr,
                                        kPortalName, kPortalPath, kSettingsInterface, nullptr,
                                        nullptr));
    if (!portal_) return false;
    // A proxy can be made for a name that nobody owns, so its creation proves little; a value that
    // can be read is what decides for the portal.
    const std::optional<ColorSchemePreference> preference = readPortal(portal_.get());
    if (!preference) {
        portal_.reset();
        return false;
    }
    current_ = {ColorSchemeSource::portal, *preference};
    // The proxy's signals are delivered by the main loop, which does not run during this function,
    // so a change sent between the read and this line still reaches the handler.
    changed_ = SignalConnection(portal_.get(), g_signal_connect(portal_.get(), "g-signal",
                                                                G_CALLBACK(onPortalSignal), this));
    return true;
}

bool ColorSchemeWatch::watchGSettings() {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    if (schemas == nullptr) return false;
    // Looking the schema up first matters, because g_settings_new ends the process when a schema
    // is not installed. TRUE searches the parent sources as well.
    const GSettingsSchemaPtr schema(
        g_settings_schema_source_lookup(schemas, kGnomeInterfaceSchema, TRUE));
    if (!schema) return false;
    // Older schemas of the same name lack the key; asking for it anyway would abort.
    if (!g_settings_schema_has_key(schema.get(), kColorSchemeKey)) return false;
    gsettings_.reset(g_settings_new_full(schema.get(), nullptr, nullptr));
    // Connected before the key is read: GSettings promises change signals only for a key that was
    // read while a handler was already connected.
    changed_ = SignalConnection(gsettings_.get(),
                                g_signal_connect(gsettings_.get(), "changed::color-scheme",
                                                 G_CALLBACK(onGSettingsChanged), this));
    // Reading the key is also what makes the backend report its changes.
    const GMallocPtr<> value(g_settings_get_string(gsettings_.get(), kColorSchemeKey));
    // Once the key exists this source is kept: a name outside the table becomes noPreference here
    // and does not send the search on, unlike an unknown portal value.
    current_ = {ColorSchemeSource::gsettings,
                preferenceFromGSettings(value.get()).value_or(ColorSchemePreference::noPreference)};
    return true;
}

bool ColorSchemeWatch::watchGtkSettings() {
    if (gtkSettings_ == nullptr) return false;
    gboolean dark = FALSE;
    g_object_get(gtkSettings_, kPreferDarkProperty, &dark, nullptr);
    // The property is a boolean, so FALSE cannot tell "light" from "no wish"; it is taken as no
    // preference, which gives the light scheme either way.
    current_ = {ColorSchemeSource::gtkSettings,
                dark ? ColorSchemePreference::preferDark : ColorSchemePreference::noPreference};
    changed_ = SignalConnection(
        gtkSettings_, g_signal_connect(gtkSettings_, "notify::gtk-application-prefer-dark-theme",
                                       G_CALLBACK(onGtkSettingsChanged), this));
    return true;
}

// Compares preferences and not schemes: a step from noPreference to preferLight is reported
// although scheme() stays light. The source is left alone, since it is settled in the constructor.
void ColorSchemeWatch::update(ColorSchemePreference preference) {
    if (preference == current_.preference) return;
    current_.preference = preference;
    onChange_(current_);
}

void ColorSchemeWatch::onPortalSignal(GDBusProxy*, const char*, const char* signal,
                                      GVariant* parameters, gpointer self) {
    if (std::string_view(signal) != "SettingChanged") return;
    const char* settingsNamespace = nullptr;
    const char* key = nullptr;
    GVariant* value = nullptr;
    // g_variant_get needs a format that matches the value, so the type is checked before anything
    // is unpacked.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    // The two "&s" strings point into `parameters` and are not freed; "v" hands out a new
    // reference, which `owned` releases on every way out.
    g_variant_get(parameters, "(&s&sv)", &settingsNamespace, &key, &value);
    const GVariantPtr owned(value);
    // The portal sends SettingChanged for its other settings too, so both the namespace and the
    // key have to match.
    if (std::string_view(settingsNamespace) != kAppearanceNamespace ||
        std::string_view(key) != kColorSchemeKey)
        return;
    if (const std::optional<ColorSchemePreference> preference = preferenceFromPortal(value)) {
        static_cast<ColorSchemeWatch*>(self)->update(*preference);
    }
}

void ColorSchemeWatch::onGSettingsChanged(GSettings* settings, const char*, gpointer self) {
    const GMallocPtr<> value(g_settings_get_string(settings, kColorSchemeKey));
    static_cast<ColorSchemeWatch*>(self)->update(
        preferenceFromGSettings(value.get()).value_or(ColorSchemePreference::noPreference));
}

void ColorSchemeWatch::onGtkSettingsChanged(GObject* settings, GParamSpec*, gpointer self) {
    gboolean dark = FALSE;
    g_object_get(settings, kPreferDarkProperty, &dark, nullptr);
    static_cast<ColorSchemeWatch*>(self)->update(dark ? ColorSchemePreference::preferDark
                                                      : ColorSchemePreference::noPreference);
}

}  // namespace host
