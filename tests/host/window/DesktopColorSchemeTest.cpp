// The desktop's light or dark preference: the portal's values and GNOME's names read, the
// settings portal on a bus of the test's own (both its versions) read and watched, and GSettings
// (the keyfile backend, changed by the real gsettings program) when the bus has no portal.

#include <gtest/gtest.h>

#include <memory>

#include "host/window/DesktopColorScheme.hpp"
#include "support/ChildProcess.hpp"
#include "support/FakeSettingsPortal.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using host::ColorSchemePreference;
using host::ColorSchemeSource;
using host::ColorSchemeWatch;
using host::DesktopColorScheme;
using namespace std::chrono_literals;

/// GSettings chooses its backend once per process: the keyfile one, in a folder of the tests.
class KeyfileSettings : public ::testing::Environment {
  public:
    // GoogleTest calls this before the first test, so both variables are set before a watch here
    // opens GSettings.
    void SetUp() override {
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        // The keyfile backend keeps its file under XDG_CONFIG_HOME, so the temporary folder leaves
        // the settings of whoever runs the tests as they were.
        setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    }
    // Hands the same backend and folder to a child process, so that it writes the file the watch
    // reads. Call it after SetUp: before that g_getenv may return null, which cannot become a
    // std::string.
    [[nodiscard]] static std::map<std::string, std::string> environment() {
        return {{"GSETTINGS_BACKEND", "keyfile"}, {"XDG_CONFIG_HOME", g_getenv("XDG_CONFIG_HOME")}};
    }

  private:
    testing_support::TemporaryDirectory folder_;
};
// Registered while globals are initialised, before main runs the tests. GoogleTest takes
// ownership, so nothing here deletes the environment, and its folder lasts through all the tests.
[[maybe_unused]] ::testing::Environment* const keyfileSettings =
    ::testing::AddGlobalTestEnvironment(new KeyfileSettings);

// Closes before dropping the reference, so the connection ends here even if something else still
// holds one. unique_ptr skips its deleter for null, so a failed connect needs no check here.
struct ConnectionUnref {
    void operator()(GDBusConnection* connection) const {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
};
using Connection = std::unique_ptr<GDBusConnection, ConnectionUnref>;

// Opens a connection of the test's own, where g_bus_get would return one shared by the whole
// process. A failure gives null, its error dropped, so callers check the result.
Connection connect(const testing_support::PrivateSessionBus& bus) {
    return Connection(g_dbus_connection_new_for_address_sync(
        bus.address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
}

/// A watch that records every change it reports.
struct RecordedWatch {
    // Declared before the watch, so it exists before the watch can report and outlives it. The
    // callback holds this object's address, so the object has to stay where it was built.
    std::vector<DesktopColorScheme> changes;
    std::unique_ptr<ColorSchemeWatch> watch;

    RecordedWatch(GDBusConnection* bus, GtkSettings* gtkSettings)
        : watch(std::make_unique<ColorSchemeWatch>(
              bus, gtkSettings,
              [this](const DesktopColorScheme& scheme) { changes.push_back(scheme); })) {}

    // `count` is the total since the watch was built, not how many are still to come. The main
    // loop runs meanwhile, for up to 10 seconds, so that reports can arrive.
    [[nodiscard]] bool waitForChange(std::size_t count) {
        return testing_support::runMainLoopUntil([&] { return changes.size() >= count; }, 10s);
    }
};

// Changes the setting from another process, so the watch has to notice it through the settings
// file. A failed ASSERT returns from this helper alone; the calling test goes on to its wait.
void setGnomeColorScheme(const char* value) {
    const std::unique_ptr<gchar, decltype(&g_free)> gsettings(g_find_program_in_path("gsettings"),
                                                              g_free);
    ASSERT_TRUE(gsettings) << "gsettings is not installed (Debian package libglib2.0-bin)";
    const testing_support::ProcessResult result = testing_support::runProcess(
        {gsettings.get(), "set", "org.gnome.desktop.interface", "color-scheme", value},
        KeyfileSettings::environment());
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
}

TEST(DesktopColorSchemeTest, PortalValuesAndGSettingsNamesReadAsPreferences) {
    struct PortalCase {
        const char* name;
        GVariant* value;
        std::optional<ColorSchemePreference> preference;
    };
    // Type counts as well as number: an unsigned 1 is dark, bare or wrapped in a variant, while a
    // signed 1 is no answer. No answer (nullopt) differs from 0, which says there is no
    // preference.
    const PortalCase portalCases[] = {
        {"0", g_variant_new_uint32(0), ColorSchemePreference::noPreference},
        {"1", g_variant_new_uint32(1), ColorSchemePreference::preferDark},
        {"2", g_variant_new_uint32(2), ColorSchemePreference::preferLight},
        {"3", g_variant_new_uint32(3), std::nullopt},
        {"1 in a variant", g_variant_new_variant(g_variant_new_uint32(1)),
         ColorSchemePreference::preferDark},
        {"2 in two variants", g_variant_new_variant(g_variant_new_variant(g_variant_new_uint32(2))),
         ColorSchemePreference::preferLight},
        {"a signed 1", g_variant_new_int32(1), std::nullopt},
        {"a text", g_variant_new_string("prefer-dark"), std::nullopt},
    };
    for (const PortalCase& c : portalCases) {
        // New variants carry a floating reference; sinking it makes the reference the test's own,
        // so the value survives the call and the unref below frees it.
        g_variant_ref_sink(c.value);
        EXPECT_EQ(host::preferenceFromPortal(c.value), c.preference) << c.name;
        g_variant_unref(c.value);
    }
    EXPECT_EQ(host::preferenceFromPortal(nullptr), std::nullopt);

    // Names have to match exactly, case included, and an empty text is not taken for "default".
    const struct {
        const char* value;
        std::optional<ColorSchemePreference> preference;
    } gsettingsCases[] = {{"default", ColorSchemePreference::noPreference},
                          {"prefer-dark", ColorSchemePreference::preferDark},
                          {"prefer-light", ColorSchemePreference::preferLight},
                          {"dark", std::nullopt},
                          {"Prefer-Dark", std::nullopt},
                          {"", std::nullopt}};
    for (const auto& c : gsettingsCases)
        EXPECT_EQ(host::preferenceFromGSettings(c.value), c.preference) << c.value;

    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(
        (DesktopColorScheme{ColorSchemeSource::portal, ColorSchemePreference::preferDark}.scheme()),
        contract::ColorScheme::dark);
    EXPECT_EQ((DesktopColorScheme{ColorSchemeSource::portal, ColorSchemePreference::preferLight}
                   .scheme()),
              contract::ColorScheme::light);
    EXPECT_EQ((DesktopColorScheme{ColorSchemeSource::portal, ColorSchemePreference::noPreference}
                   .scheme()),
              contract::ColorScheme::light)
        << "no preference reads as light, as on the desktops that offer the setting";
}

TEST(DesktopColorSchemeTest, ThePortalIsReadAndItsChangesFollowed) {
    // Each version gets a new bus, portal and watch, so the change counts start from zero again.
    for (const int version : {1, 2}) {
        const testing_support::PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().empty()) << bus.problem();
        testing_support::FakeSettingsPortal portal(bus.address(), version, 1);
        ASSERT_TRUE(portal.isServing()) << "version " << version;
        const Connection connection = connect(bus);
        ASSERT_TRUE(connection);

        // Declared last, so it is destroyed first, while its connection is still open and the bus
        // still runs.
        RecordedWatch watched(connection.get(), nullptr);
        EXPECT_EQ(watched.watch->current(), (DesktopColorScheme{ColorSchemeSource::portal,
                                                                ColorSchemePreference::preferDark}))
            << "version " << version;

        portal.change("org.freedesktop.appearance", "color-scheme", 2);
        ASSERT_TRUE(watched.waitForChange(1)) << "version " << version;
        EXPECT_EQ(watched.changes.back().preference, ColorSchemePreference::preferLight)
            << "version " << version;

        // Other settings of the portal change nothing here.
        portal.change("org.freedesktop.appearance", "contrast", 1);
        portal.change("org.gnome.desktop.interface", "color-scheme", 1);
        portal.change("org.freedesktop.appearance", "color-scheme", 1);
        ASSERT_TRUE(watched.waitForChange(2)) << "version " << version;
        // A report too many could also have satisfied the wait, so the loop runs on to let a
        // surplus arrive. Exactly 2 are due: the change to light and the one back to dark.
        testing_support::runMainLoopFor(100ms);
        EXPECT_EQ(watched.changes.size(), 2u) << "version " << version;
        EXPECT_EQ(watched.changes.back().preference, ColorSchemePreference::preferDark)
            << "version " << version;
    }
}

TEST(DesktopColorSchemeTest, ABusWithoutTheSettingFallsBackToGSettings) {
    const testing_support::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << bus.problem();
    const Connection connection = connect(bus);
    ASSERT_TRUE(connection);
    {
        // The inner scope ends this watch before a portal appears on the same bus.
        const RecordedWatch noPortal(connection.get(), nullptr);
        EXPECT_EQ(noPortal.watch->current().source, ColorSchemeSource::gsettings)
            << "no portal on the bus";
    }
    testing_support::FakeSettingsPortal portal(bus.address(), 2, std::nullopt);
    ASSERT_TRUE(portal.isServing());
    const RecordedWatch noSetting(connection.get(), nullptr);
    EXPECT_EQ(noSetting.watch->current().source, ColorSchemeSource::gsettings)
        << "a portal without the setting";
    const RecordedWatch noBus(nullptr, nullptr);
    EXPECT_EQ(noBus.watch->current().source, ColorSchemeSource::gsettings) << "no bus at all";
}

TEST(DesktopColorSchemeTest, GSettingsIsReadAndFollowedAsAnotherProgramChangesIt) {
    RecordedWatch watched(nullptr, nullptr);
    ASSERT_EQ(watched.watch->current().source, ColorSchemeSource::gsettings);
    // Holds because no other test here writes the setting; the steps below end on "default", which
    // reads as no preference again.
    EXPECT_EQ(watched.watch->current().preference, ColorSchemePreference::noPreference)
        << "a fresh settings file";
    const struct {
        const char* value;
        ColorSchemePreference preference;
    } steps[] = {{"prefer-dark", ColorSchemePreference::preferDark},
                 {"prefer-light", ColorSchemePreference::preferLight},
                 {"default", ColorSchemePreference::noPreference}};
    std::size_t changes = 0;
    for (const auto& step : steps) {
        setGnomeColorScheme(step.value);
        // Counts up to 1, 2 and 3. Every step's value differs from the one before it, so each has
        // a change to report.
        ASSERT_TRUE(watched.waitForChange(++changes)) << step.value;
        EXPECT_EQ(watched.changes.back().preference, step.preference) << step.value;
        EXPECT_EQ(watched.watch->current().preference, step.preference) << step.value;
    }
}

}  // namespace
