/*
 * Tells the steps of a request to the extension, and a reload put off, as JSON objects and as
 * sentences. For a failure, the ending decides everything: reason() sorts it into a named cause,
 * detail() words it, and fields() adds only the keys that belong to it. fields() takes its
 * "reason" from reason(), and sentence() wraps detail(), so a new ending has to be handled in all
 * three switches. The numbers an ending does not use keep their defaults and are not told.
 */
#include "host/events/RequestEvents.hpp"

#include <cstring>

#include "foundation/CountedText.hpp"
#include "foundation/LastLine.hpp"
#include "host/events/EventValues.hpp"

namespace host::events {

namespace {

using Ending = RunOutcome::Ending;

std::string signalName(int signal) {
    // sigabbrev_np is a GNU function that gives the name without its "SIG" and returns null for a
    // number it has no name for. So 9 becomes "SIGKILL", and a number without a name is told as
    // "signal" and the number.
    if (const char* abbreviation = sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return "signal " + std::to_string(signal);
}

/// The answer's policy with the clock's dates: a moment with milliseconds, "atEnd" or "never".
EventFields policyField(const contract::ReloadPolicy& policy) {
    // Only a policy of kind "after" has its date read; the other kinds are told by name alone.
    if (policy.kind == contract::ReloadPolicy::Kind::after) return isoWithMilliseconds(policy.date);
    return contract::reloadPolicyNames.nameOf(policy.kind);
}

// Shared by detail() and fields(), so that the sentence and the "problem" field give the same
// words for the same limit.
std::string outputLimitProblem(const RequestFailed& failed) {
    return "more than " + std::to_string(failed.outputLimitBytes) + " bytes on standard output";
}

}  // namespace

EventFields RequestSent::fields() const {
    return EventFields{{"request", request},
                       {"reason", requestReasonNames.nameOf(reason)},
                       {"now", isoWithMilliseconds(now)},
                       {"budgetLeft", budgetCount(budgetLeft)},
                       {"arguments", commandLine}};
}

std::string RequestSent::sentence() const {
    return "request " + std::to_string(request) + " sent (" +
           std::string(requestReasonNames.nameOf(reason)) + ")";
}

EventFields Answered::fields() const {
    // Made an array at once, so that an answer without entries is told as [] and not as null.
    EventFields dates = EventFields::array();
    for (const foundation::Date date : entries) dates.push_back(isoWithMilliseconds(date));
    return EventFields{{"request", request},
                       {"entries", std::move(dates)},
                       {"reloadAfter", policyField(reloadPolicy)},
                       {"footprintBytes", orNull(footprintBytes)},
                       {"elapsedMs", elapsed.count()}};
}

std::string Answered::sentence() const {
    std::string told = "request " + std::to_string(request) + " answered in " +
                       std::to_string(elapsed.count()) +
                       " ms: " + foundation::counted(entries.size(), "entry", "entries");
    // The sentence mentions a reload only when the policy gives a moment for it; the object tells
    // the policy whatever its kind.
    if (reloadPolicy.kind == contract::ReloadPolicy::Kind::after)
        told += ", reload at " + timeOfDay(reloadPolicy.date);
    if (footprintBytes) told += ", footprint " + megabytes(*footprintBytes);
    return told;
}

// budgetLeft is a plain number here, unlike in RequestSent, where it may be nothing: a reload is
// deferred only under a budget.
EventFields ReloadDeferred::fields() const {
    return EventFields{{"reason", requestReasonNames.nameOf(reason)},
                       {"budgetLeft", budgetLeft},
                       {"until", isoWithMilliseconds(until)}};
}

std::string ReloadDeferred::sentence() const {
    return "reload (" + std::string(requestReasonNames.nameOf(reason)) + ") deferred until " +
           isoWithMilliseconds(until) + ": the daily budget is spent; the last pictures stay";
}

// Endings and reasons do not match one to one. An exit splits by its status, where 0 means that
// the process ended well but its answer was refused, and too much output counts as a bad answer
// too.
FailureReason RequestFailed::reason() const {
    switch (ending) {
        case Ending::exited:
            return exitStatus != 0 ? FailureReason::exitStatus : FailureReason::badAnswer;
        case Ending::signalled:
            return FailureReason::signal;
        case Ending::memoryCap:
            return FailureReason::memoryCap;
        case Ending::taskLimit:
            return FailureReason::taskLimit;
        case Ending::timeLimit:
            return FailureReason::timeLimit;
        case Ending::outputTooLarge:
            return FailureReason::badAnswer;
        case Ending::cannotStart:
            return FailureReason::cannotStart;
    }
    // Reached only if ending holds a value outside the cases above; the switch has no default, so
    // a compiler can warn when an ending is added and not handled.
    return FailureReason::badAnswer;
}

std::string RequestFailed::detail() const {
    switch (ending) {
        case Ending::exited: {
            if (exitStatus == 0) return "bad answer: " + badAnswer;
            std::string told = "exited with status " + std::to_string(exitStatus);
            // Only the last line of standard error goes into the sentence, and no colon is added
            // when that line is empty; the object carries the whole text as "stderr". With status
            // 2 and the last line "unknown kind" this gives "exited with status 2: unknown kind".
            if (const std::string line = foundation::lastLineOf(standardError); !line.empty())
                told += ": " + line;
            return told;
        }
        case Ending::signalled:
            return "ended by " + signalName(signal);
        case Ending::memoryCap:
            return "footprint " + megabytes(footprintBytes.value_or(0)) + " over the " +
                   megabytes(footprintLimitBytes) + " cap; killed";
        // Words the limit alone; the number of tasks seen is told only in the object.
        case Ending::taskLimit:
            return "more than " + std::to_string(taskLimit) + " processes and threads; killed";
        case Ending::timeLimit:
            return "no answer within " + std::to_string(timeLimit.count()) + " ms; killed";
        case Ending::outputTooLarge:
            return "bad answer: " + outputLimitProblem(*this) + "; killed";
        case Ending::cannotStart:
            return "cannot start the extension: " + startError;
    }
    return {};
}

EventFields RequestFailed::fields() const {
    // Starts with the request, then takes the keys of the one ending that happened, then those
    // common to every failure. A reader should look at "reason" before expecting a key such as
    // "limitBytes" or "signal".
    EventFields told{{"request", request}};
    switch (ending) {
        case Ending::exited:
            if (exitStatus != 0) {
                told["exitStatus"] = exitStatus;
            } else {
                told["problem"] = badAnswer;
            }
            break;
        case Ending::signalled:
            told["signal"] = signal;
            told["signalName"] = signalName(signal);
            break;
        case Ending::memoryCap:
            told["footprintBytes"] = orNull(footprintBytes);
            told["limitBytes"] = footprintLimitBytes;
            break;
        case Ending::taskLimit:
            told["tasks"] = orNull(tasks);
            told["limitTasks"] = taskLimit;
            break;
        case Ending::timeLimit:
            told["limitSeconds"] = seconds(timeLimit);
            break;
        // Told as "problem", the key a refused answer uses, because reason() gives "badAnswer" for
        // both.
        case Ending::outputTooLarge:
            told["problem"] = outputLimitProblem(*this);
            break;
        case Ending::cannotStart:
            told["error"] = startError;
            break;
    }
    told["reason"] = failureReasonNames.nameOf(reason());
    told["elapsedMs"] = elapsed.count();
    told["stderr"] = standardError;
    told["keptPictures"] = keptPictures;
    return told;
}

// For request 3, ended by signal 9 with the pictures kept, this gives "request 3 failed: ended by
// SIGKILL; the last pictures stay".
std::string RequestFailed::sentence() const {
    return "request " + std::to_string(request) + " failed: " + detail() +
           (keptPictures ? "; the last pictures stay" : "");
}

}  // namespace host::events
