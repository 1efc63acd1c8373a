#pragma once
// The widget's data core, shared with the companion app: the snapshot record and its JSON file
// format, the rules that turn a snapshot into texts and numbers for display, the deep-link
// destinations, and the store that finds, reads and replaces the shared snapshot file.
// Everything here is an immutable value or a stateless operation: safe from any thread.
// Failures never throw: they are an absent value or false.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"
#include "foundation/JSONDecoder.hpp"
#include "foundation/JSONEncoder.hpp"
#include "foundation/PublicAPI.hpp"
#include "foundation/URL.hpp"

/// What the companion app tells the widget: the state of the route and when it last reported.
/// A plain value of nine fields, built from them in this order and never checked or adjusted;
/// the document format writes each under its own name (see quellin-widget-snapshot(5)).
struct QUELLIN_PUBLIC_API QuellinWidgetSnapshot {
    /// The moment of the app's last report; `Date::distantPast()` means it has not reported.
    foundation::Date updatedAt;
    /// Activity text from the app; while a route runs, also the route's title.
    std::string status;
    /// "running", "paused" or "finished"; every other text is treated like "ready".
    std::string routeState;
    /// Whether a route is planned.
    bool hasRoute = false;
    /// The route's distance, formatted for display by the app ("2.40 km"), shown unchanged.
    std::string distance;
    /// The travel mode as a short display word ("Walk"), shown unchanged.
    std::string mode;
    /// Fraction of the route done, 0 to 1; kept as written, clamped for display.
    double progress = 0;
    /// Seconds left on the route, or nothing when the app gives none.
    std::optional<double> remaining;
    /// "dark" for the dark palette, "system" to follow the device, anything else for light.
    std::string appearance;

    /// The widget's kind identifier, "QuellinRouteWidget".
    [[nodiscard]] static const std::string& kind();
    /// The snapshot shown when no readable document exists.
    [[nodiscard]] static const QuellinWidgetSnapshot& empty();

    // ---- Presentation rules: pure, never fail, defined for every value ----

    /// False only for `Date::distantPast`, the mark of an app that has not reported.
    [[nodiscard]] bool hasUpdate() const;
    /// True without an update, or once 120 seconds or more have passed since `updatedAt` at
    /// the moment `at` (the date of the entry being shown, not the wall clock).
    [[nodiscard]] bool isStale(foundation::Date at) const;
    /// "Route running", the status while running, "Route paused", "Route finished",
    /// "Route ready" or "Plan a route".
    [[nodiscard]] std::string routeTitle() const;
    /// "M:SS left" from `remaining` capped at a day; nothing for absent, negative or
    /// non-finite values.
    [[nodiscard]] std::optional<std::string> remainingText() const;
    /// `progress` clamped to 0...1; 0 for NaN and the infinities.
    [[nodiscard]] double safeProgress() const;

    // ---- The document format ----

    /// Reads the record from a document's members; nothing when a required member is
    /// missing, null or of the wrong JSON type. Unknown members are ignored.
    [[nodiscard]] static std::optional<QuellinWidgetSnapshot> decode(
        const foundation::KeyedDecodingContainer& container);
    /// Writes every member; "remaining" only when present. Non-finite numbers make the
    /// encoder fail as a whole.
    void encode(foundation::KeyedEncodingContainer& container) const;
};

/// Equal when all nine fields are; a NaN progress is unequal even to itself. Texts compare by
/// canonical equivalence (byte equality for text in normalization form C).
QUELLIN_PUBLIC_API bool operator==(const QuellinWidgetSnapshot& a, const QuellinWidgetSnapshot& b);

/// A place in the companion app that a tap opens.
class QUELLIN_PUBLIC_API QuellinWidgetDestination {
  public:
    /// The places: the app's map, and its list of routes.
    enum Case { map, routes };

    /// The destination of `value`; converts implicitly, as an enumeration's case would.
    constexpr QuellinWidgetDestination(Case value) : value_(value) {}  // NOLINT: like an enum

    /// The case whose raw value is exactly `rawValue` ("map" or "routes"), case-sensitive.
    [[nodiscard]] static std::optional<QuellinWidgetDestination> fromRawValue(
        std::string_view rawValue);
    /// The case a deep link names: scheme "quellin" and a host that is a raw value (both
    /// compared in lower case), no user, password, port, query or fragment, path empty or "/".
    [[nodiscard]] static std::optional<QuellinWidgetDestination> fromURL(
        const foundation::URL& url);

    /// "map" or "routes".
    [[nodiscard]] std::string_view rawValue() const;
    /// "quellin://map" or "quellin://routes".
    [[nodiscard]] foundation::URL url() const;

    /// The case, for a `switch`.
    [[nodiscard]] Case value() const { return value_; }
    /// Equal when they are the same case.
    friend bool operator==(QuellinWidgetDestination, QuellinWidgetDestination) = default;

  private:
    Case value_;
};

namespace std {
/// Hashes a destination by its raw value.
template <>
struct hash<QuellinWidgetDestination> {
    /// The hash of the raw value.
    std::size_t operator()(QuellinWidgetDestination destination) const noexcept {
        return std::hash<std::string_view>{}(destination.rawValue());
    }
};
}  // namespace std

/// The shared snapshot file. The location is derived afresh on every call from the main
/// bundle's "QuellinAppGroup" value; nothing is cached, nothing is logged. A
/// `foundation::DiagnosticRecorder` open around a call hears why it failed.
struct QUELLIN_PUBLIC_API QuellinWidgetStore {
    QuellinWidgetStore() = delete;

    /// The largest file `read` accepts, in bytes.
    static constexpr std::size_t maximumDocumentSize = 16384;

    /// True when a file location can be derived; the file itself need not exist yet.
    [[nodiscard]] static bool isAvailable();
    /// The snapshot in the shared file, or nothing when there is no location, no readable
    /// regular file, more than `maximumDocumentSize` bytes, or no valid document.
    [[nodiscard]] static std::optional<QuellinWidgetSnapshot> read();
    /// Encodes the snapshot and replaces the shared file atomically; false when there is no
    /// location, the encoding fails or the write fails (the old file then stays as it was).
    [[nodiscard]] static bool write(const QuellinWidgetSnapshot& snapshot);

    /// The location of the snapshot file, or nothing: for showing where it is. The main
    /// bundle's Info.plist names the app group; the file is `WidgetSnapshot.json` in the
    /// group's container, `${XDG_DATA_HOME:-$HOME/.local/share}/group-containers/<group>/`,
    /// which this call creates when it is missing.
    [[nodiscard]] static std::optional<foundation::URL> snapshotURL();
};
