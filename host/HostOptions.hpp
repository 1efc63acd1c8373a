#pragma once
// The live host's command line, checked and typed. Parsing never throws: a bad argument yields
// a message that names it. Both surfaces take the same host options; the window draws at the
// monitor's scale and shows one scheme at a time.
//
//   run --out DIR [--scheme light,dark] [--scale 1|2|3] HOST-OPTIONS
//   window [--scheme desktop|light|dark] HOST-OPTIONS
//   HOST-OPTIONS: [--family F,...|all] [--rendering-mode M] [--redacted] [--locale L]
//       [--time-zone Z] [--extension PATH] [--budget N|unlimited] [--memory-limit SIZE]
//       [--time-limit DURATION] [--start ISO-8601] [--speed N] [--sentences auto|always|never]
//       [--sandbox auto|bubblewrap|landlock|none]

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contract/PictureSettings.hpp"
#include "foundation/Date.hpp"
#include "foundation/NameTable.hpp"
#include "host/PlatformDefaults.hpp"
#include "host/SchemeChoice.hpp"
#include "host/sandbox/SandboxKind.hpp"

namespace host {

/// When the events are told in sentences for people on standard error, beside the JSON lines.
enum class EventSentences { whenTerminal, always, never };
inline constexpr foundation::NameTable<EventSentences, 3> eventSentencesNames{{
    {EventSentences::whenTerminal, "auto"},
    {EventSentences::always, "always"},
    {EventSentences::never, "never"},
}};

struct HostOptions {
    enum class Command { run, window };
    Command command = Command::run;
    /// The launcher or its bundle folder; nothing: the bundle beside the host.
    std::optional<std::filesystem::path> extension;
    /// Requests per 24 clock hours; nothing: unlimited.
    std::optional<int> budget = kDefaultDailyBudget;
    std::uint64_t memoryLimitBytes = kDefaultFootprintBytes;
    std::chrono::milliseconds timeLimit = kDefaultTimeLimit;
    /// The sandbox every request runs in; `automatic` takes the strongest that works here.
    sandbox::SandboxChoice sandbox = sandbox::SandboxChoice::automatic;
    /// The time-lapse clock's start; nothing: now.
    std::optional<foundation::Date> start;
    /// Clock seconds per real second.
    double speed = 1;
    EventSentences sentences = EventSentences::whenTerminal;
    contract::PictureSettings pictures;
    /// For `run`: the folder the pictures on show are kept in.
    std::filesystem::path out;
    /// For `window`: the scheme to keep, or the desktop's preference to follow.
    SchemeChoice windowScheme = SchemeChoice::desktop;
};

/// What the command line asked for, a usage text to print (for --help), or why it is wrong.
struct HostOptionsParse {
    std::optional<HostOptions> options;
    std::string helpText;
    std::string error;
};

[[nodiscard]] HostOptionsParse parseHostOptions(const std::vector<std::string>& arguments);

}  // namespace host
