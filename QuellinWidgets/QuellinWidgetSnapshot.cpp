/*
 * Carries one route snapshot between a JSON file and the texts and numbers shown for it. Reading
 * goes from the store's location lookup through a size-limited load and the JSON decoder into
 * `decode`, which gives a whole record or nothing; writing runs `encode` first and touches the
 * file only once the document is complete. Values stay as they were read, and the presentation
 * methods deal with odd ones at the moment of display. Deep links take a separate path, where
 * `fromURL` narrows a link down to its host and `fromRawValue` decides.
 */
#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "contract/GivenSnapshotDocument.hpp"
#include "contract/SnapshotLocation.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/CanonicalEquivalence.hpp"
#include "foundation/Data.hpp"
#include "foundation/DiagnosticReporter.hpp"
#include "foundation/FileManager.hpp"
#include "foundation/OwnerOnlyWrite.hpp"
#include "foundation/StringFormat.hpp"

namespace {

// Seconds. The comparison in `isStale` is inclusive: an age of exactly 120 is stale, 119.9 is not.
constexpr double kStalenessThreshold = 120;
// Seconds in a day, so the longest text `remainingText` can give is "1440:00 left".
constexpr double kRemainingTimeCap = 86400;

// The document's keys, one per field, in field order.
namespace CodingKeys {
// `decode` and `encode` both take their names from here, so the two directions cannot drift apart;
// changing a text makes files written earlier unreadable, or for `remaining` silently drops the
// value.
constexpr std::string_view updatedAt = "updatedAt";
constexpr std::string_view status = "status";
constexpr std::string_view routeState = "routeState";
constexpr std::string_view hasRoute = "hasRoute";
constexpr std::string_view distance = "distance";
constexpr std::string_view mode = "mode";
constexpr std::string_view progress = "progress";
constexpr std::string_view remaining = "remaining";
constexpr std::string_view appearance = "appearance";
}  // namespace CodingKeys

}  // namespace

const std::string& QuellinWidgetSnapshot::kind() {
    static const std::string value = "QuellinRouteWidget";
    return value;
}

const QuellinWidgetSnapshot& QuellinWidgetSnapshot::empty() {
    // Built once, on first use. The values are matched to the fields by position, and the distant
    // past as the first one makes `hasUpdate` false and `isStale` true for this snapshot.
    static const QuellinWidgetSnapshot value{foundation::Date::distantPast(),
                                             "Open Quellin",
                                             "ready",
                                             false,
                                             "",
                                             "Walk",
                                             0,
                                             std::nullopt,
                                             "system"};
    return value;
}

bool QuellinWidgetSnapshot::hasUpdate() const {
    return updatedAt.timeIntervalSinceReferenceDate !=
           foundation::Date::distantPast().timeIntervalSinceReferenceDate;
}

bool QuellinWidgetSnapshot::isStale(foundation::Date at) const {
    // Without this line, asking at the distant past itself would give an age of 0 and pass as
    // fresh.
    if (!hasUpdate()) return true;
    // An `updatedAt` later than `at` gives a negative age, which counts as fresh.
    return at.timeIntervalSince(updatedAt) >= kStalenessThreshold;
}

std::string QuellinWidgetSnapshot::routeTitle() const {
    // Only a running route shows the app's own status; the one text "Spoofing" is swapped for a
    // fixed title, and any other status, even an empty one, passes through.
    if (routeState == "running") return status == "Spoofing" ? "Route running" : status;
    if (routeState == "paused") return "Route paused";
    if (routeState == "finished") return "Route finished";
    return hasRoute ? "Route ready" : "Plan a route";
}

std::optional<std::string> QuellinWidgetSnapshot::remainingText() const {
    // The finite test is needed besides the sign test, because NaN < 0 is false and NaN would
    // reach the integer conversion. Infinity is refused here too, not capped to a day.
    if (!remaining || !std::isfinite(*remaining) || *remaining < 0) return std::nullopt;
    // Capping before the conversion keeps the value within 0...86400, so the integer
    // conversion cannot overflow whatever the app wrote.
    const auto seconds =
        static_cast<std::int64_t>(std::ceil(std::min(*remaining, kRemainingTimeCap)));
    // Rounding up keeps a started second visible: 0.3 gives "0:01 left" and 125.2 becomes 126,
    // "2:06 left". Minutes are not split into hours, so 3725 gives "62:05 left".
    return foundation::stringWithFormat("%d:%02d left", {seconds / 60, seconds % 60});
}

double QuellinWidgetSnapshot::safeProgress() const {
    // The clamp below would let NaN through, since its comparisons are all false, and would turn
    // positive infinity into a full 1.
    if (!std::isfinite(progress)) return 0;
    return std::min(std::max(progress, 0.0), 1.0);
}

std::optional<QuellinWidgetSnapshot> QuellinWidgetSnapshot::decode(
    const foundation::KeyedDecodingContainer& c) {
    auto updatedAt = c.decode<double>(CodingKeys::updatedAt);
    auto status = c.decode<std::string>(CodingKeys::status);
    auto routeState = c.decode<std::string>(CodingKeys::routeState);
    auto hasRoute = c.decode<bool>(CodingKeys::hasRoute);
    auto distance = c.decode<std::string>(CodingKeys::distance);
    auto mode = c.decode<std::string>(CodingKeys::mode);
    auto progress = c.decode<double>(CodingKeys::progress);
    // Two layers of optional: the outer one is empty when decoding failed, the inner one when the
    // document gives no value. Only the first rejects the document.
    auto remaining = c.decodeIfPresent<double>(CodingKeys::remaining);
    auto appearance = c.decode<std::string>(CodingKeys::appearance);
    // These test whether each value was decoded, not the value itself: a `hasRoute` of false or a
    // `progress` of 0 is accepted.
    if (!updatedAt || !status || !routeState || !hasRoute || !distance || !mode || !progress ||
        !remaining || !appearance) {
        return std::nullopt;
    }
    // Matched by position. Five of the fields are strings, so swapping two of them would still
    // compile and would mix up their contents.
    return QuellinWidgetSnapshot{foundation::Date{*updatedAt},
                                 std::move(*status),
                                 std::move(*routeState),
                                 *hasRoute,
                                 std::move(*distance),
                                 std::move(*mode),
                                 *progress,
                                 *remaining,
                                 std::move(*appearance)};
}

void QuellinWidgetSnapshot::encode(foundation::KeyedEncodingContainer& c) const {
    // Written as a plain number of seconds from the reference date, the same number `decode` hands
    // back to `Date`.
    c.encode(CodingKeys::updatedAt, updatedAt.timeIntervalSinceReferenceDate);
    c.encode(CodingKeys::status, std::string_view(status));
    c.encode(CodingKeys::routeState, std::string_view(routeState));
    c.encode(CodingKeys::hasRoute, hasRoute);
    c.encode(CodingKeys::distance, std::string_view(distance));
    c.encode(CodingKeys::mode, std::string_view(mode));
    c.encode(CodingKeys::progress, progress);
    c.encodeIfPresent(CodingKeys::remaining, remaining);
    c.encode(CodingKeys::appearance, std::string_view(appearance));
}

bool operator==(const QuellinWidgetSnapshot& a, const QuellinWidgetSnapshot& b) {
    // Field order, stopping at the first difference; `progress` and `remaining` compare as
    // floats, so NaN is unequal to everything including itself.
    using foundation::canonicallyEquivalent;
    // Two absent `remaining` values are equal, but an absent one differs from 0. Texts may be
    // equal with different bytes, such as an accented letter stored whole or as letter plus
    // combining mark.
    return a.updatedAt == b.updatedAt && canonicallyEquivalent(a.status, b.status) &&
           canonicallyEquivalent(a.routeState, b.routeState) && a.hasRoute == b.hasRoute &&
           canonicallyEquivalent(a.distance, b.distance) && canonicallyEquivalent(a.mode, b.mode) &&
           a.progress == b.progress && a.remaining == b.remaining &&
           canonicallyEquivalent(a.appearance, b.appearance);
}

// ---- Destinations ------------------------------------------------------------------------

namespace {

// Works on its own copy and ignores the locale; bytes outside A to Z, including those of
// multi-byte UTF-8 characters, stay unchanged.
std::string lowercasedASCII(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::optional<QuellinWidgetDestination> QuellinWidgetDestination::fromRawValue(
    std::string_view rawValue) {
    if (rawValue == "map") return QuellinWidgetDestination(map);
    if (rawValue == "routes") return QuellinWidgetDestination(routes);
    return std::nullopt;
}

std::optional<QuellinWidgetDestination> QuellinWidgetDestination::fromURL(
    const foundation::URL& url) {
    // The presence test must come first, as the scheme is dereferenced right after it.
    if (!url.scheme() || lowercasedASCII(*url.scheme()) != "quellin") return std::nullopt;
    if (!url.host()) return std::nullopt;
    const std::string host = lowercasedASCII(*url.host());
    if (!url.path().empty() && url.path() != "/") return std::nullopt;
    if (url.query() || url.fragment() || url.user() || url.password() || url.port()) {
        return std::nullopt;
    }
    return fromRawValue(host);
}

std::string_view QuellinWidgetDestination::rawValue() const {
    // Everything but `map` reads as "routes", so a further case needs a branch here and in
    // `fromRawValue`. The view points at a literal and stays valid for the whole run.
    return value_ == map ? "map" : "routes";
}

foundation::URL QuellinWidgetDestination::url() const {
    // Both links are fixed, valid texts, so parsing them cannot fail.
    return *foundation::URL::fromString("quellin://" + std::string(rawValue()));
}

// ---- Store ------------------------------------------------------------------------------

namespace {

/// Tells an open diagnostic recorder why the main bundle names no app group the store accepts,
/// with the Info.plist it read (or found missing), so that an app's developer knows which file
/// to mend.
void reportNoAppGroup(const foundation::Bundle& bundle, contract::AppGroupProblem problem) {
    // Leaving early spares the second bundle lookup and the file check when nobody listens.
    if (!foundation::DiagnosticReporter::isRecording()) return;
    const std::filesystem::path info = bundle.bundlePath() / "Info.plist";
    const std::string key(contract::kAppGroupKey);
    std::string value;
    {
        // The value is looked up again just to quote it in the message. The block ends the pause
        // before the report at the bottom is made.
        const foundation::DiagnosticReporter::Pause notTheStoresLookup;
        value = bundle.string(contract::kAppGroupKey).value_or("");
    }
    std::string why;
    switch (problem) {
        case contract::AppGroupProblem::noAppGroup: {
            // With an error code `exists` does not throw; a failed check returns false and takes
            // the "no Info.plist" wording.
            std::error_code error;
            why = std::filesystem::exists(info, error)
                      ? info.string() + " has no " + key + " value"
                      : "there is no Info.plist in " + bundle.bundlePath().string() +
                            ", the folder of the running program";
            break;
        }
        case contract::AppGroupProblem::appGroupNotText:
            why = key + " in " + info.string() + " is not a text";
            break;
        case contract::AppGroupProblem::badPrefix:
            why =
                key + " \"" + value + "\" in " + info.string() + " does not begin with \"group.\"";
            break;
        case contract::AppGroupProblem::unexpandedVariable:
            why = key + " \"" + value + "\" in " + info.string() +
                  " holds an unexpanded build variable \"$(\"";
            break;
    }
    foundation::DiagnosticReporter::report(
        {foundation::ReadingProblem::Reason::noAppGroup, "no usable app group: " + why});
}

}  // namespace

std::optional<foundation::URL> QuellinWidgetStore::snapshotURL() {
    // The host watches the file this rule finds; it reads the same rule.
    const foundation::Bundle& bundle = foundation::Bundle::main();
    // `problem` is consulted only when `appGroup` is empty.
    const contract::AppGroupLookup lookup = contract::appGroupOf(bundle);
    if (!lookup.appGroup) {
        reportNoAppGroup(bundle, lookup.problem);
        return std::nullopt;
    }
    // The file manager tells a recorder why a group has no container.
    const std::optional<foundation::URL> container =
        foundation::FileManager::defaultManager().containerURL(*lookup.appGroup);
    if (!container) return std::nullopt;
    return container->appendingPathComponent(contract::kSnapshotFileName);
}

bool QuellinWidgetStore::isAvailable() {
    // Runs the whole lookup, so it has the same side effects as `snapshotURL`, including the
    // report to an open recorder.
    return snapshotURL().has_value();
}

std::optional<QuellinWidgetSnapshot> QuellinWidgetStore::read() {
    // The read stops one byte past the limit, so an oversized file is refused without ever
    // being loaded whole.
    std::optional<foundation::Data> data;
    // `write` has no such branch: it goes to the shared file even while a given document is
    // current, so a following `read` need not return what was written.
    if (contract::GivenSnapshotDocument* given = contract::GivenSnapshotDocument::current()) {
        // A document a developer's request names instead of the shared file: read by the same
        // rules, and the container is never looked up.
        data = given->contents(maximumDocumentSize);
    } else {
        const std::optional<foundation::URL> location = snapshotURL();
        if (!location) return std::nullopt;
        data = foundation::Data::contentsOf(*location, maximumDocumentSize);
    }
    // The limit itself is allowed: 16384 bytes pass, and a count of 16385 shows that the file is
    // too large.
    if (!data || data->count() > maximumDocumentSize) return std::nullopt;
    return foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(data->bytes());
}

bool QuellinWidgetStore::write(const QuellinWidgetSnapshot& snapshot) {
    const std::optional<foundation::URL> location = snapshotURL();
    if (!location) return false;
    // Encoding comes before any file access, so a snapshot that cannot be encoded, for example one
    // with a NaN `progress`, leaves the existing file alone.
    std::optional<std::string> document = foundation::JSONEncoder().encode(snapshot);
    if (!document) return false;
    // The route and its times are the user's own: only they may read the file, whatever the
    // umask lets other files be.
    return foundation::writeOwnerOnly(foundation::Data(std::move(*document)), *location);
}
