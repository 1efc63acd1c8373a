/*
 * Turns a host event into text, as a JSON line for programs or as a sentence for people. Both
 * paths visit the event's variant body: eventFields gives the JSON line its own keys, and
 * eventSentence gives the human line its wording. The failure helpers serve both, so the two forms
 * describe a failure from the same data. Dates go through isoWithMilliseconds, and control
 * characters in the human line are escaped only at the end, in eventHumanLine. The functions keep
 * no state between calls.
 */
#include "host/HostEventFormat.hpp"

#include <cmath>
#include <cstring>
#include <sstream>

#include "foundation/ISO8601.hpp"

namespace host {

using Json = nlohmann::ordered_json;
using namespace events;

namespace {

// Merges several lambdas into one visitor: the using declaration puts their call operators in one
// overload set, and std::visit picks by the alternative's type. The visitors below have no
// catch-all, so a new alternative normally stops the build until it gets a handler.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments from its initializers by itself.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

/// "14:02:00" of a date, for sentences.
std::string timeOfDay(foundation::Date date) {
    const std::string iso = isoWithMilliseconds(date);
    // Characters 11 to 18 are the time: "2031-05-01T14:02:00.000Z" gives "14:02:00". The length
    // check lets "never" through whole, where substr(11) would throw.
    return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

std::string megabytes(std::uint64_t bytes) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << static_cast<double>(bytes) / 1e6 << " MB";
    return text.str();
}

std::string signalName(int signal) {
    // glibc's sigabbrev_np leaves out the prefix ("KILL" for 9), so it is added here. A number
    // without an abbreviation gives null and is shown as a number.
    if (const char* abbreviation = sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return "signal " + std::to_string(signal);
}

/// The last non-empty line of a text, for a one-line report.
std::string lastLine(std::string_view text) {
    // Trailing blanks go first, otherwise the text after the last newline could be empty:
    // "trace\nboom\n\n" is cut to "trace\nboom" and yields "boom". A text of only these characters
    // yields an empty string.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    const std::size_t newline = text.rfind('\n');
    return std::string(newline == std::string_view::npos ? text : text.substr(newline + 1));
}

double seconds(std::chrono::milliseconds duration) {
    // The cast comes before the division to keep the fraction: 1500 ms gives 1.5, where
    // whole-number division would give 1.
    return static_cast<double>(duration.count()) / 1000;
}

// Keeps the key in the JSON line when there is no value, so a reader finds null rather than a
// missing key.
template <typename Value>
Json orNull(const std::optional<Value>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An `after` policy becomes its date and the other kinds a fixed word, so the field is a string
// for each known kind. An `after` date that is not finite also reads "never".
Json policyField(const contract::ReloadPolicy& policy) {
    switch (policy.kind) {
        case contract::ReloadPolicy::Kind::after:
            return isoWithMilliseconds(policy.date);
        case contract::ReloadPolicy::Kind::atEnd:
            return "atEnd";
        case contract::ReloadPolicy::Kind::never:
            return "never";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn about a new kind that is not handled.
    return nullptr;
}

std::string outputLimitProblem(const RequestFailed& failed) {
    return "more than " + std::to_string(failed.outputLimitBytes) + " bytes on standard output";
}

// Used at two levels: nested under "colorScheme" in a window's start event, and as the top-level
// fields of the colorScheme event. A key changed here changes both.
Json colorSchemeFields(const ColorSchemeState& state) {
    return Json{{"source", state.source},
                {"preference", state.preference},
                {"desktopScheme", state.desktopScheme},
                {"choice", state.choice},
                {"scheme", state.scheme}};
}

// Summed from the counts per name, so the total agrees with the breakdown: two "answered" and
// three "entryShown" make 5, and an empty map makes 0.
int droppedCount(const EventsDropped& dropped) {
    int count = 0;
    for (const auto& [name, times] : dropped.byName) count += times;
    return count;
}

Json startFields(const Start& start) {
    const contract::PictureSettings& pictures = start.pictures;
    // Two kinds of absence are kept apart: a missing app group or snapshot file is null, but a
    // missing budget is "unlimited". The ordered JSON type keeps the keys in this order, with the
    // surface's own after them.
    Json fields{
        {"extension", start.extension.string()},
        {"appGroup", orNull(start.appGroup)},
        {"snapshotFile", start.snapshotFile ? Json(start.snapshotFile->string()) : Json(nullptr)},
        {"clockSpeed", start.clockSpeed},
        {"budget", start.budget ? Json(*start.budget) : Json("unlimited")},
        {"memoryLimitBytes", start.memoryLimitBytes},
        {"timeLimitSeconds", seconds(start.timeLimit)},
        {"families", pictures.families},
        {"schemes", pictures.schemes},
        {"scale", pictures.scale},
        {"renderingMode", orNull(pictures.renderingMode)},
        {"redacted", pictures.redacted}};
    std::visit(
        Overloaded{[](std::monostate) {},
                   [&](const HeadlessStart& headless) { fields["out"] = headless.out.string(); },
                   [&](const WindowStart& window) {
                       fields["surface"] = "window";
                       fields["monitorScale"] = window.monitorScale;
                       fields["colorScheme"] = colorSchemeFields(window.colorScheme);
                   }},
        start.surface);
    return fields;
}

// Writes the keys that explain this ending between the request number and the keys common to all
// failures. "reason" tells a reader which of the varying keys to expect.
Json failureFields(const RequestFailed& failed) {
    using Ending = RunOutcome::Ending;
    Json fields{{"request", failed.request}};
    switch (failed.ending) {
        case Ending::exited:
            // An extension that exits with 0 has still failed if its answer could not be used, so
            // the problem is told instead of the status. failureReason and failureDetail make the
            // same test; the three must change together.
            if (failed.exitStatus != 0) {
                fields["exitStatus"] = failed.exitStatus;
            } else {
                fields["problem"] = failed.badAnswer;
            }
            break;
        case Ending::signalled:
            fields["signal"] = failed.signal;
            fields["signalName"] = signalName(failed.signal);
            break;
        case Ending::memoryCap:
            fields["footprintBytes"] = orNull(failed.footprintBytes);
            fields["limitBytes"] = failed.footprintLimitBytes;
            break;
        case Ending::timeLimit:
            fields["limitSeconds"] = seconds(failed.timeLimit);
            break;
        case Ending::outputTooLarge:
            fields["problem"] = outputLimitProblem(failed);
            break;
        case Ending::cannotStart:
            fields["error"] = failed.startError;
            break;
    }
    fields["reason"] = failureReason(failed);
    fields["elapsedMs"] = failed.elapsed.count();
    fields["stderr"] = failed.standardError;
    fields["keptPictures"] = failed.keptPictures;
    return fields;
}

}  // namespace

std::string isoWithMilliseconds(foundation::Date date) {
    // An infinite or NaN date has no calendar form, so it becomes a word. Code that cuts out the
    // time of day must therefore check the length first.
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return "never";
    // Milliseconds are written even when zero, because eventHumanLine cuts the real time at a
    // fixed length that includes them.
    return foundation::iso8601String(date, foundation::ISO8601Milliseconds::always);
}

// Goes byte by byte so that the result holds no raw newline, escape or other control character;
// other UTF-8 text passes unchanged. It must not be applied twice, since a second pass would
// double the backslashes of the first.
std::string escapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative: they would pass the test for
        // values below 0x20, break up UTF-8 text and index kHex out of range.
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '\n':
                escaped += "\\n";
                // `continue` goes on with the loop's next byte, past the plain append at the
                // bottom.
                continue;
            case '\r':
                escaped += "\\r";
                continue;
            case '\t':
                escaped += "\\t";
                continue;
            case '\\':
                // Doubling the backslash keeps the escapes unambiguous: a real newline shows as
                // \n, while a backslash and an n in the text show as \\n.
                escaped += "\\\\";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            // Two hex digits, high half first: the escape byte 0x1b becomes \x1b.
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
            continue;
        }
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F; terminals act on it as on ESC [.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                escaped += "\\u00";
                escaped += kHex[next >> 4];
                escaped += kHex[next & 0xf];
                // Skips the second byte, which the escape already covers; otherwise it would be
                // left behind as a stray byte.
                ++i;
                continue;
            }
        }
        escaped += static_cast<char>(byte);
    }
    return escaped;
}

// The short code a program can branch on. Too much output and an unusable answer after exit status
// 0 both count as "badAnswer"; the "problem" field tells them apart.
std::string failureReason(const RequestFailed& failed) {
    using Ending = RunOutcome::Ending;
    switch (failed.ending) {
        case Ending::exited:
            return failed.exitStatus != 0 ? "exitStatus" : "badAnswer";
        case Ending::signalled:
            return "signal";
        case Ending::memoryCap:
            return "memoryCap";
        case Ending::timeLimit:
            return "timeLimit";
        case Ending::outputTooLarge:
            return "badAnswer";
        case Ending::cannotStart:
            return "cannotStart";
    }
    return "badAnswer";
}

// The wording for people, without the request number, which eventSentence puts in front. It may
// quote the child's error text as it came, so the result still needs escaping.
std::string failureDetail(const RequestFailed& failed) {
    using Ending = RunOutcome::Ending;
    switch (failed.ending) {
        case Ending::exited: {
            if (failed.exitStatus == 0) return "bad answer: " + failed.badAnswer;
            std::string detail = "exited with status " + std::to_string(failed.exitStatus);
            // A child that printed "trace\nboom\n" and exited with 1 gives "exited with status 1:
            // boom". If it printed nothing, the colon is left out too.
            if (const std::string line = lastLine(failed.standardError); !line.empty())
                detail += ": " + line;
            return detail;
        }
        case Ending::signalled:
            return "ended by " + signalName(failed.signal);
        case Ending::memoryCap:
            return "footprint " + megabytes(failed.footprintBytes.value_or(0)) + " over the " +
                   megabytes(failed.footprintLimitBytes) + " cap; killed";
        case Ending::timeLimit:
            // Told in whole milliseconds, while the JSON field gives seconds: 1500 ms here is 1.5
            // there.
            return "no answer within " + std::to_string(failed.timeLimit.count()) + " ms; killed";
        case Ending::outputTooLarge:
            return "bad answer: " + outputLimitProblem(failed) + "; killed";
        case Ending::cannotStart:
            return "cannot start the extension: " + failed.startError;
    }
    return {};
}

// The views point at string literals, so they stay valid after the event is gone. NoScratchFolder
// shares the name "stop" with Stop; its fixed "reason" field marks it.
std::string_view eventName(const HostEventBody& body) {
    return std::visit(Overloaded{
                          [](const Start&) { return "start"; },
                          [](const NoScratchFolder&) { return "stop"; },
                          [](const Stop&) { return "stop"; },
                          [](const FileChanged&) { return "fileChanged"; },
                          [](const RequestSent&) { return "requestSent"; },
                          [](const Answered&) { return "answered"; },
                          [](const events::SnapshotProblem&) { return "snapshotProblem"; },
                          [](const EntryShown&) { return "entryShown"; },
                          [](const ReloadDeferred&) { return "reloadDeferred"; },
                          [](const RequestFailed&) { return "requestFailed"; },
                          [](const Tap&) { return "tap"; },
                          [](const OutputFailed&) { return "outputFailed"; },
                          [](const EventsDropped&) { return "eventsDropped"; },
                          [](const ColorScheme&) { return "colorScheme"; },
                          [](const WindowLayout&) { return "windowLayout"; },
                          [](const WindowDrawn&) { return "windowDrawn"; },
                          [](const LinkOpened&) { return "linkOpened"; },
                      },
                      body);
}

// Returns the keys that belong to this event alone. No handler may use "event", "clock" or "real"
// as a key, because the merge in eventJsonLine would overwrite the common value.
Json eventFields(const HostEventBody& body) {
    return std::visit(
        Overloaded{
            [](const Start& start) { return startFields(start); },
            [](const NoScratchFolder& failed) {
                return Json{{"reason", "no scratch folder"}, {"folder", failed.folder.string()}};
            },
            [](const Stop& stop) {
                return Json{{"reason", stop.reason}, {"killedRequest", orNull(stop.killedRequest)}};
            },
            [](const FileChanged& changed) {
                return Json{{"file", changed.file.string()},
                            {"change", std::string(changeName(changed.change))},
                            {"folded", changed.folded}};
            },
            [](const RequestSent& sent) {
                return Json{
                    {"request", sent.request},
                    {"reason", std::string(reasonName(sent.reason))},
                    {"now", isoWithMilliseconds(sent.now)},
                    {"budgetLeft", sent.budgetLeft ? Json(*sent.budgetLeft) : Json("unlimited")},
                    {"arguments", sent.commandLine}};
            },
            [](const Answered& answered) {
                // Starting from an explicit array makes an answer without entries read [] instead
                // of null.
                Json entries = Json::array();
                for (const foundation::Date date : answered.entries)
                    entries.push_back(isoWithMilliseconds(date));
                return Json{{"request", answered.request},
                            {"entries", std::move(entries)},
                            {"reloadAfter", policyField(answered.reloadPolicy)},
                            {"footprintBytes", orNull(answered.footprintBytes)},
                            {"elapsedMs", answered.elapsed.count()}};
            },
            [](const events::SnapshotProblem& told) {
                const contract::SnapshotProblem& problem = told.problem;
                Json fields{{"request", told.request},
                            {"reason", problem.reason},
                            {"message", problem.message}};
                // These four are left out when not set, unlike the null that orNull writes, so a
                // reader must test for the key.
                if (problem.byte) fields["byte"] = *problem.byte;
                if (problem.member) fields["member"] = *problem.member;
                if (problem.expected) fields["expected"] = *problem.expected;
                if (problem.size) fields["size"] = *problem.size;
                return fields;
            },
            [](const EntryShown& shown) {
                Json pictures = Json::object();
                for (const auto& [key, file] : shown.pictures) pictures[key] = file.string();
                return Json{{"request", shown.request},
                            {"entry", shown.entry},
                            {"date", isoWithMilliseconds(shown.date)},
                            {"until",
                             shown.until ? Json(isoWithMilliseconds(*shown.until)) : Json(nullptr)},
                            // Which report is on show: the snapshot as the extension read it.
                            {"snapshot", Json::parse(shown.snapshotDocument, nullptr,
                                                     /*allow_exceptions=*/false)},
                            {"pictures", std::move(pictures)}};
            },
            [](const ReloadDeferred& deferred) {
                return Json{{"reason", std::string(reasonName(deferred.reason))},
                            {"budgetLeft", deferred.budgetLeft},
                            {"until", isoWithMilliseconds(deferred.until)}};
            },
            [](const RequestFailed& failed) { return failureFields(failed); },
            [](const Tap& tap) {
                return Json{{"family", tap.family},
                            {"scheme", tap.scheme},
                            {"at", Json::array({tap.at.x, tap.at.y})},
                            {"entry", tap.entry},
                            {"url", orNull(tap.url)}};
            },
            [](const OutputFailed& failed) {
                return Json{{"file", failed.file.string()}, {"error", failed.error}};
            },
            [](const EventsDropped& dropped) {
                Json byName = Json::object();
                for (const auto& [name, times] : dropped.byName) byName[name] = times;
                // With the counts 2 and 3 this reads
                // {"count":5,"events":{"answered":2,"entryShown":3}}.
                return Json{{"count", droppedCount(dropped)}, {"events", std::move(byName)}};
            },
            [](const ColorScheme& scheme) { return colorSchemeFields(scheme.state); },
            [](const WindowLayout& layout) {
                Json frames = Json::object();
                for (const auto& [family, frame] : layout.frames) {
                    frames[family] = Json{{"x", frame.x},
                                          {"y", frame.y},
                                          {"width", frame.width},
                                          {"height", frame.height}};
                }
                return Json{{"scale", layout.scale}, {"frames", std::move(frames)}};
            },
            [](const WindowDrawn& drawn) {
                return Json{{"request", drawn.request},
                            {"entry", drawn.entry},
                            {"scheme", drawn.scheme},
                            {"families", drawn.families}};
            },
            [](const LinkOpened& opened) {
                Json fields{{"url", opened.url},
                            {"outcome", opened.outcome},
                            {"handler", orNull(opened.handler)}};
                // "handler" is present even without a value, as null, but "error" appears only
                // when there is one.
                if (opened.error) fields["error"] = *opened.error;
                return fields;
            },
        },
        body);
}

// Gives one sentence without the time. A caller that prints it directly has to escape it, because
// paths, links and error texts are put in as they came.
std::string eventSentence(const HostEventBody& body) {
    return std::visit(
        Overloaded{
            [](const Start& start) {
                std::string sentence = "host started: " + start.extension.string();
                std::ostringstream speed;
                // The stream prints a speed of 60 as "60", where std::to_string would give a
                // floating-point value six decimals.
                speed << start.clockSpeed;
                sentence += start.realTime
                                ? ", real time"
                                : ", time-lapse from " + isoWithMilliseconds(start.clockStart) +
                                      " at " + speed.str() + "x";
                if (!start.snapshotFile) sentence += "; no app group, so no snapshot file to watch";
                return sentence;
            },
            [](const NoScratchFolder& failed) {
                return "cannot make a folder for pictures in " + failed.folder.string();
            },
            [](const Stop& stop) {
                std::string sentence = "host stopped (" + stop.reason + ")";
                if (stop.killedRequest)
                    sentence += "; request " + std::to_string(*stop.killedRequest) + " killed";
                return sentence;
            },
            [](const FileChanged& changed) {
                // The count appears only when several changes were folded into one: three add " (3
                // changes)", one adds nothing.
                return "snapshot file " + std::string(changeName(changed.change)) +
                       (changed.folded > 1 ? " (" + std::to_string(changed.folded) + " changes)"
                                           : "");
            },
            [](const RequestSent& sent) {
                return "request " + std::to_string(sent.request) + " sent (" +
                       std::string(reasonName(sent.reason)) + ")";
            },
            [](const Answered& answered) {
                const std::size_t count = answered.entries.size();
                std::string sentence = "request " + std::to_string(answered.request) +
                                       " answered in " + std::to_string(answered.elapsed.count()) +
                                       " ms: " + std::to_string(count) +
                                       (count == 1 ? " entry" : " entries");
                // Only an `after` policy has a date to tell; the other kinds leave reloading out
                // of the sentence.
                if (answered.reloadPolicy.kind == contract::ReloadPolicy::Kind::after) {
                    sentence += ", reload at " + timeOfDay(answered.reloadPolicy.date);
                }
                if (answered.footprintBytes)
                    sentence += ", footprint " + megabytes(*answered.footprintBytes);
                return sentence;
            },
            [](const events::SnapshotProblem& told) {
                return "the widget shows the empty snapshot: " + told.problem.message;
            },
            [](const EntryShown& shown) {
                return "entry " + std::to_string(shown.entry) + " of request " +
                       std::to_string(shown.request) + " on show" +
                       (shown.until ? " until " + timeOfDay(*shown.until) : "");
            },
            [](const ReloadDeferred& deferred) {
                // The full date rather than the time of day, as the wait can run past midnight.
                return "reload (" + std::string(reasonName(deferred.reason)) + ") deferred until " +
                       isoWithMilliseconds(deferred.until) +
                       ": the daily budget is spent; the last pictures stay";
            },
            [](const RequestFailed& failed) {
                return "request " + std::to_string(failed.request) +
                       " failed: " + failureDetail(failed) +
                       (failed.keptPictures ? "; the last pictures stay" : "");
            },
            [](const Tap& tap) {
                return "tap on " + tap.family + ": " +
                       (tap.url ? "opens " + *tap.url : "opens nothing");
            },
            [](const OutputFailed& failed) {
                return (failed.step == OutputFailed::Step::showing ? "cannot show "
                                                                   : "cannot put ") +
                       failed.file.string() +
                       (failed.step == OutputFailed::Step::showing ? ": " : " in place: ") +
                       failed.error;
            },
            [](const EventsDropped& dropped) {
                return std::to_string(droppedCount(dropped)) +
                       " events not told: the reader of standard output fell behind";
            },
            [](const ColorScheme& scheme) {
                return "the desktop prefers " + scheme.state.preference + " (" +
                       scheme.state.source + "); showing " + scheme.state.scheme;
            },
            [](const WindowLayout& layout) {
                return "window laid out: " + std::to_string(layout.frames.size()) +
                       " widgets at scale " + std::to_string(layout.scale);
            },
            [](const WindowDrawn& drawn) {
                return "window shows entry " + std::to_string(drawn.entry) + " of request " +
                       std::to_string(drawn.request) + " (" + drawn.scheme + ")";
            },
            [](const LinkOpened& opened) { return "link " + opened.description; },
        },
        body);
}

// The event's keys join the common ones at the top level instead of being nested. JSON escapes
// newlines inside strings and the dump uses no indentation, so the result stays on one line.
std::string eventJsonLine(const HostEvent& event) {
    Json line{{"event", std::string(event.name())},
              {"clock", isoWithMilliseconds(event.clock)},
              {"real", isoWithMilliseconds(event.real)}};
    // The fields need a named object: items() only refers to the object it is called on, so
    // looping over the items() of a temporary would read a destroyed one.
    const Json fields = eventFields(event.body);
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Replace, not throw, on a text that is not UTF-8 (stderr of a broken extension, a path).
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string eventHumanLine(const HostEvent& event) {
    // The time of day of "YYYY-MM-DDTHH:MM:SS.mmmZ": the clock's to the second, the real one's
    // to the millisecond.
    const auto timeOfDayOf = [](foundation::Date date, std::size_t length) {
        // Index of the first character after the "T". From "2031-05-01T10:31:02.125Z" a length of
        // 8 takes "10:31:02" and 12 takes "10:31:02.125".
        constexpr std::size_t kTimeOfDay = 11;
        const std::string text = isoWithMilliseconds(date);
        // "never" is shorter than the index and is kept whole.
        return text.size() > kTimeOfDay ? text.substr(kTimeOfDay, length) : text;
    };
    // The sentence carries text from outside the host (the child's standard error, paths), which
    // must not move the cursor or recolour the terminal it is shown on.
    return timeOfDayOf(event.clock, 8) + " (real " + timeOfDayOf(event.real, 12) + ") " +
           escapeControlCharacters(eventSentence(event.body));
}

}  // namespace host
