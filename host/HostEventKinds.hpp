#pragma once
// What each of the host's events carries, one plain struct per event: the controller's steps
// (start, requests, answers, entries, taps, stop), the surfaces' own (outputs, the window's
// scheme, layout, drawing and links) and the log's notice of dropped events. They hold values,
// not wording: `HostEventFormat` turns each into its JSON line and its sentence, and observers
// that react to an event read these fields directly.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "contract/Answer.hpp"
#include "contract/PictureSettings.hpp"
#include "contract/ReloadPolicy.hpp"
#include "contract/Request.hpp"
#include "foundation/Date.hpp"
#include "host/ContainerWatch.hpp"
#include "host/ExtensionRunner.hpp"
#include "host/Scheduler.hpp"

namespace host::events {

/// How the desktop's colour scheme stands, as the window tells it; names from the window's tables.
struct ColorSchemeState {
    std::string source;
    std::string preference;
    std::string desktopScheme;
    std::string choice;
    std::string scheme;
};

/// The headless surface: where it keeps the pictures.
struct HeadlessStart {
    std::filesystem::path out;
};
/// The desktop window.
struct WindowStart {
    int monitorScale = 1;
    ColorSchemeState colorScheme;
};
using StartSurface = std::variant<std::monostate, HeadlessStart, WindowStart>;

struct Start {
    std::filesystem::path extension;
    std::optional<std::string> appGroup;
    std::optional<std::filesystem::path> snapshotFile;
    double clockSpeed = 1;
    bool realTime = true;
    /// The clock's time at the start, told for a time-lapse.
    foundation::Date clockStart;
    std::optional<int> budget;
    std::uint64_t memoryLimitBytes = 0;
    std::chrono::milliseconds timeLimit{0};
    contract::PictureSettings pictures;
    StartSurface surface;
};

/// The host's own scratch folder could not be made; it stops before any request.
struct NoScratchFolder {
    std::filesystem::path folder;
};

struct Stop {
    std::string reason;
    std::optional<int> killedRequest;
};

struct FileChanged {
    std::filesystem::path file;
    FileChange::Kind change = FileChange::Kind::replaced;
    int folded = 1;
};

struct RequestSent {
    int request = 0;
    RequestReason reason = RequestReason::start;
    foundation::Date now;
    /// Nothing: no budget.
    std::optional<int> budgetLeft;
    /// The launcher, then its arguments.
    std::vector<std::string> commandLine;
};

struct Answered {
    int request = 0;
    std::vector<foundation::Date> entries;
    contract::ReloadPolicy reloadPolicy;
    std::optional<std::uint64_t> footprintBytes;
    std::chrono::milliseconds elapsed{0};
};

struct SnapshotProblem {
    int request = 0;
    contract::SnapshotProblem problem;
};

struct EntryShown {
    int request = 0;
    std::size_t entry = 0;
    foundation::Date date;
    std::optional<foundation::Date> until;
    /// The snapshot as the extension read it for this entry (a JSON document).
    std::string snapshotDocument;
    /// "family-scheme" and the picture's file, in the answer's order.
    std::vector<std::pair<std::string, std::filesystem::path>> pictures;
};

struct ReloadDeferred {
    RequestReason reason = RequestReason::policy;
    int budgetLeft = 0;
    foundation::Date until;
};

struct RequestFailed {
    int request = 0;
    RunOutcome::Ending ending = RunOutcome::Ending::exited;
    int exitStatus = 0;
    int signal = 0;
    /// For an exit with status 0 whose answer was refused: why.
    std::string badAnswer;
    std::string startError;
    std::optional<std::uint64_t> footprintBytes;
    std::uint64_t footprintLimitBytes = 0;
    std::chrono::milliseconds timeLimit{0};
    std::size_t outputLimitBytes = 0;
    std::chrono::milliseconds elapsed{0};
    std::string standardError;
    bool keptPictures = false;
};

struct Tap {
    std::string family;
    std::string scheme;
    contract::TapPoint at;
    std::size_t entry = 0;
    std::optional<std::string> url;
};

struct OutputFailed {
    /// Putting a picture in `--out`, or showing it in the window.
    enum class Step { puttingInPlace, showing };
    Step step = Step::puttingInPlace;
    std::filesystem::path file;
    std::string error;
};

struct EventsDropped {
    /// How many of each event name were not told.
    std::map<std::string, int> byName;
};

struct ColorScheme {
    ColorSchemeState state;
};

struct WidgetFrame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WidgetFrame&, const WidgetFrame&) = default;
};

struct WindowLayout {
    int scale = 1;
    /// By family, in the window's order.
    std::vector<std::pair<std::string, WidgetFrame>> frames;
    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

struct WindowDrawn {
    int request = 0;
    std::size_t entry = 0;
    std::string scheme;
    std::vector<std::string> families;
};

struct LinkOpened {
    std::string url;
    /// A name from the link opener's table.
    std::string outcome;
    std::optional<std::string> handler;
    /// Why the handler could not start, when it could not.
    std::optional<std::string> error;
    /// What the window tells of it ("app://x, opened with Maps").
    std::string description;
};

}  // namespace host::events

namespace host {

using HostEventBody =
    std::variant<events::Start, events::NoScratchFolder, events::Stop, events::FileChanged,
                 events::RequestSent, events::Answered, events::SnapshotProblem, events::EntryShown,
                 events::ReloadDeferred, events::RequestFailed, events::Tap, events::OutputFailed,
                 events::EventsDropped, events::ColorScheme, events::WindowLayout,
                 events::WindowDrawn, events::LinkOpened>;

/// The request an event is about, for those that are about one.
[[nodiscard]] std::optional<int> requestOfEvent(const HostEventBody& body);

}  // namespace host
