#pragma once
// The life of one request to the extension: sent, answered or failed, and a reload the daily
// budget holds back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/ReloadPolicy.hpp"
#include "foundation/Date.hpp"
#include "foundation/NameTable.hpp"
#include "host/RequestReason.hpp"
#include "host/RunOutcome.hpp"
#include "host/events/EventGroup.hpp"

namespace host::events {

struct RequestSent {
    static constexpr std::string_view name = "requestSent";
    int request = 0;
    RequestReason reason = RequestReason::start;
    foundation::Date now;
    /// Nothing: no budget.
    std::optional<int> budgetLeft;
    /// The launcher, then its arguments.
    std::vector<std::string> commandLine;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct Answered {
    static constexpr std::string_view name = "answered";
    int request = 0;
    std::vector<foundation::Date> entries;
    contract::ReloadPolicy reloadPolicy;
    std::optional<std::uint64_t> footprintBytes;
    std::chrono::milliseconds elapsed{0};

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct ReloadDeferred {
    static constexpr std::string_view name = "reloadDeferred";
    RequestReason reason = RequestReason::policy;
    int budgetLeft = 0;
    foundation::Date until;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

/// Why a request failed, as the "reason" field names it.
enum class FailureReason {
    exitStatus,
    signal,
    memoryCap,
    taskLimit,
    timeLimit,
    badAnswer,
    cannotStart
};

inline constexpr foundation::NameTable<FailureReason, 7> failureReasonNames{{
    {FailureReason::exitStatus, "exitStatus"},
    {FailureReason::signal, "signal"},
    {FailureReason::memoryCap, "memoryCap"},
    {FailureReason::taskLimit, "taskLimit"},
    {FailureReason::timeLimit, "timeLimit"},
    {FailureReason::badAnswer, "badAnswer"},
    {FailureReason::cannotStart, "cannotStart"},
}};

struct RequestFailed {
    static constexpr std::string_view name = "requestFailed";
    int request = 0;
    RunOutcome::Ending ending = RunOutcome::Ending::exited;
    int exitStatus = 0;
    int signal = 0;
    /// For an exit with status 0 whose answer was refused: why.
    std::string badAnswer;
    std::string startError;
    std::optional<std::uint64_t> footprintBytes;
    std::uint64_t footprintLimitBytes = 0;
    /// The most processes and threads seen, and the limit.
    std::optional<int> tasks;
    int taskLimit = 0;
    std::chrono::milliseconds timeLimit{0};
    std::size_t outputLimitBytes = 0;
    std::chrono::milliseconds elapsed{0};
    std::string standardError;
    bool keptPictures = false;

    [[nodiscard]] FailureReason reason() const;
    /// The failure in a few words for people ("exited with status 2: <last line of stderr>").
    [[nodiscard]] std::string detail() const;
    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using RequestEvents = EventGroup<RequestSent, Answered, ReloadDeferred, RequestFailed>;

}  // namespace host::events
