#pragma once
// The host's start and stop: what it runs, in which sandbox and under which limits, what the
// surface tells of itself, and why it ended.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "contract/PictureSettings.hpp"
#include "foundation/Date.hpp"
#include "host/events/EventGroup.hpp"
#include "host/events/WindowEvents.hpp"
#include "host/sandbox/SandboxKind.hpp"

namespace host::events {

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
    static constexpr std::string_view name = "start";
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
    /// The sandbox every request runs in.
    sandbox::SandboxKind sandbox = sandbox::SandboxKind::none;
    /// For Landlock, the kernel's ABI: from 6 on it also keeps signals and abstract sockets in.
    std::optional<int> landlockABI;
    contract::PictureSettings pictures;
    StartSurface surface;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

/// The host's own scratch folder could not be made; it stops before any request.
struct NoScratchFolder {
    static constexpr std::string_view name = "stop";
    std::filesystem::path folder;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct Stop {
    static constexpr std::string_view name = "stop";
    std::string reason;
    std::optional<int> killedRequest;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using HostLifeEvents = EventGroup<Start, NoScratchFolder, Stop>;

}  // namespace host::events
