// The host's events as they are written: one JSON line with the event's name, the clock's and
// the real time in ISO 8601 with milliseconds, then its fields; and one short line for people.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/events/HostEvent.hpp"

namespace {

using host::HostEvent;
namespace events = host::events;
using Ending = host::RunOutcome::Ending;

// Dates count seconds from 2001-01-01 00:00 UTC: 787'500'000.25 is 9114 days, 14 hours and a
// quarter of a second later, hence 2025-12-15T14:00:00.250Z. The real time is set 500,000 seconds
// earlier, so a swap of the two times would show.
TEST(HostEventTest, IsOneJSONLineWithNameAndBothTimesFirst) {
    const HostEvent event{events::RequestSent{3,
                                              host::RequestReason::policy,
                                              foundation::Date{787'500'000.25},
                                              5,
                                              {"/x/quellin-widgets", "timeline"}},
                          foundation::Date{787'500'000.25}, foundation::Date{787'000'000}};
    // The whole line is compared as text, not as parsed JSON, because a parsed nlohmann::json
    // object sorts its keys and would hide a change in the order of the fields.
    const std::string line = event.jsonLine();
    // Readers take one event per line, so a line break inside the JSON would split the event in
    // two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(
        line,
        R"({"event":"requestSent","clock":"2025-12-15T14:00:00.250Z","real":"2025-12-09T19:06:40.000Z",)"
        R"("request":3,"reason":"policy","now":"2025-12-15T14:00:00.250Z","budgetLeft":5,)"
        R"("arguments":["/x/quellin-widgets","timeline"]})");
    // The line for people drops the date and cuts the clock to whole seconds, while the real time
    // keeps its milliseconds: the quarter second of the clock is gone here.
    EXPECT_EQ(event.humanLine(), "14:00:00 (real 19:06:40.000) request 3 sent (policy)");
    EXPECT_EQ(event.name(), "requestSent");
    EXPECT_EQ(host::requestOfEvent(event.body), 3);
}

// The byte 0xFF cannot occur in UTF-8, and nlohmann::json by default throws when it writes such a
// string. The bytes EF BF BD expected in its place are U+FFFD, the replacement character; the text
// around it has to survive unchanged.
TEST(HostEventTest, ATextThatIsNotUTF8DoesNotBreakTheLine) {
    events::RequestFailed failed;
    failed.exitStatus = 1;
    failed.standardError = "bad \xff byte\n";
    const HostEvent event{failed, foundation::Date{0}, foundation::Date{0}};
    const nlohmann::json parsed = nlohmann::json::parse(event.jsonLine());
    EXPECT_EQ(parsed["stderr"], "bad \xEF\xBF\xBD byte\n");
}

/// Each way a request ends is told with its reason, the fields that say the rest, in that
/// order, and one sentence.
TEST(HostEventTest, AFailedRequestIsToldByHowItEnded) {
    // The fields are a raw piece of the JSON line, so both their order and their spelling count;
    // the sentence is what the event itself says, without the times that the host puts before it.
    struct Case {
        const char* name;
        events::RequestFailed failed;
        const char* fields;
        const char* sentence;
    };
    // Fills in the limits for memory, time and output whatever the ending, so a case also shows
    // that limits foreign to its ending stay out of the fields checked. The task limit is set by
    // its own case below.
    const auto failure = [](Ending ending) {
        events::RequestFailed failed;
        failed.request = 4;
        failed.ending = ending;
        failed.footprintLimitBytes = 30'000'000;
        failed.timeLimit = std::chrono::milliseconds(10'000);
        failed.outputLimitBytes = 1000;
        failed.elapsed = std::chrono::milliseconds(12);
        return failed;
    };
    // The standard error has two lines, and the sentence quotes just the last one, "unknown option
    // --x", so that a usage text does not flood it.
    auto refused = failure(Ending::exited);
    refused.exitStatus = 2;
    refused.standardError = "usage:\nunknown option --x\n";
    // The ending is the same as for the refusal above; it is the filled problem text that turns
    // the reason into badAnswer. With keptPictures set, the sentence also gains "; the last
    // pictures stay".
    auto badAnswer = failure(Ending::exited);
    badAnswer.badAnswer = "no entries";
    badAnswer.keptPictures = true;
    auto signalled = failure(Ending::signalled);
    signalled.signal = 9;
    // Megabytes are decimal in the sentence: 31'500'000 bytes read as 31.5 MB and the cap of
    // 30'000'000 as 30.0 MB, while the JSON keeps the exact bytes.
    auto overCap = failure(Ending::memoryCap);
    overCap.footprintBytes = 31'500'000;
    auto cannotStart = failure(Ending::cannotStart);
    cannotStart.startError = "no such file";
    // The count of 65 goes into the JSON alone; the sentence names the limit of 64.
    auto tooManyTasks = failure(Ending::taskLimit);
    tooManyTasks.tasks = 65;
    tooManyTasks.taskLimit = 64;
    // Two cases are easy to get wrong: the time limit of 10,000 ms is written as 10.0 seconds in
    // the JSON but in milliseconds in the sentence, and too much output has no reason of its own
    // but is told as badAnswer, with a problem made from the limit of 1000 bytes.
    const Case cases[] = {
        {"a refusal", refused, R"("request":4,"exitStatus":2,"reason":"exitStatus")",
         "request 4 failed: exited with status 2: unknown option --x"},
        {"a bad answer", badAnswer, R"("request":4,"problem":"no entries","reason":"badAnswer")",
         "request 4 failed: bad answer: no entries; the last pictures stay"},
        {"a signal", signalled,
         R"("request":4,"signal":9,"signalName":"SIGKILL","reason":"signal")",
         "request 4 failed: ended by SIGKILL"},
        {"the memory cap", overCap,
         R"("request":4,"footprintBytes":31500000,"limitBytes":30000000,"reason":"memoryCap")",
         "request 4 failed: footprint 31.5 MB over the 30.0 MB cap; killed"},
        {"the task limit", tooManyTasks,
         R"("request":4,"tasks":65,"limitTasks":64,"reason":"taskLimit")",
         "request 4 failed: more than 64 processes and threads; killed"},
        {"the time limit", failure(Ending::timeLimit),
         R"("request":4,"limitSeconds":10.0,"reason":"timeLimit")",
         "request 4 failed: no answer within 10000 ms; killed"},
        {"too much output", failure(Ending::outputTooLarge),
         R"("request":4,"problem":"more than 1000 bytes on standard output","reason":"badAnswer")",
         "request 4 failed: bad answer: more than 1000 bytes on standard output; killed"},
        {"no start", cannotStart, R"("request":4,"error":"no such file","reason":"cannotStart")",
         "request 4 failed: cannot start the extension: no such file"},
    };
    for (const Case& c : cases) {
        const HostEvent event{c.failed, foundation::Date{0}, foundation::Date{0}};
        const std::string line = event.jsonLine();
        // The comma in front and elapsedMs right behind fence the piece in: an extra field between
        // the request and elapsedMs would break the match. The last comma shows that more fields
        // follow.
        EXPECT_NE(line.find(std::string(",") + c.fields + ",\"elapsedMs\":12,"), std::string::npos)
            << c.name << ": " << line;
        EXPECT_EQ(c.failed.sentence(), c.sentence) << c.name;
    }
}

/// The start tells the sandbox every request runs in, and says it plainly when there is none.
TEST(HostEventTest, TheStartTellsTheSandbox) {
    using host::sandbox::SandboxKind;
    struct Case {
        const char* name;
        SandboxKind sandbox;
        // Holds the Landlock ABI where there is one. Without it the field is still written, as
        // null, so readers find the same keys for every kind of sandbox.
        std::optional<int> abi;
        const char* fields;
        const char* said;
    };
    const Case cases[] = {
        {"bubblewrap", SandboxKind::bubblewrap, std::nullopt,
         R"("sandbox":"bubblewrap","landlockABI":null)", "; each request in a bubblewrap sandbox"},
        {"Landlock", SandboxKind::landlock, 2, R"("sandbox":"landlock","landlockABI":2)",
         "; each request in a Landlock sandbox (ABI 2)"},
        {"none", SandboxKind::none, std::nullopt, R"("sandbox":"none","landlockABI":null)",
         "; NO SANDBOX (--sandbox none): the extension runs with all of your rights"},
    };
    for (const Case& c : cases) {
        events::Start start;
        start.extension = "/x/quellin-widgets";
        start.snapshotFile = "/d/WidgetSnapshot.json";
        start.sandbox = c.sandbox;
        start.landlockABI = c.abi;
        const std::string line =
            HostEvent{start, foundation::Date{0}, foundation::Date{0}}.jsonLine();
        EXPECT_NE(line.find(c.fields), std::string::npos) << c.name << ": " << line;
        // The sandbox has to close the sentence, so a clause added to the start's sentence belongs
        // before it.
        EXPECT_TRUE(start.sentence().ends_with(c.said)) << c.name << ": " << start.sentence();
    }
}

TEST(HostEventTest, SentencesCountInTheRightNumber) {
    using contract::WidgetFamily;
    const events::WidgetFrame frame{0, 0, 158, 158};
    // Builds an answer with the given number of entries. The dates are all the same, as the
    // sentence depends on how many there are; the elapsed 12 ms come back in it.
    const auto answered = [](std::size_t entries) {
        events::Answered told;
        told.request = 2;
        told.entries.assign(entries, foundation::Date{0});
        told.reloadPolicy = contract::ReloadPolicy::never();
        told.elapsed = std::chrono::milliseconds(12);
        return told.sentence();
    };
    struct Case {
        const char* name;
        // Held as a string of its own, since the sentences are made from temporary events that are
        // gone once the table is built.
        std::string sentence;
        const char* expected;
    };
    // Dropped events are added up over their names: one "tap" and two "answered" make 3 events,
    // not 2 kinds. One and two of a thing stand side by side to catch a wrong plural.
    const Case cases[] = {
        {"one widget laid out",
         events::WindowLayout{1, {{WidgetFamily::systemSmall, frame}}}.sentence(),
         "window laid out: 1 widget at scale 1"},
        {"two widgets laid out",
         events::WindowLayout{
             2, {{WidgetFamily::systemSmall, frame}, {WidgetFamily::systemMedium, frame}}}
             .sentence(),
         "window laid out: 2 widgets at scale 2"},
        {"one event dropped", events::EventsDropped{{{"tap", 1}}}.sentence(),
         "1 event not told: the reader of standard output fell behind"},
        {"three events dropped", events::EventsDropped{{{"tap", 1}, {"answered", 2}}}.sentence(),
         "3 events not told: the reader of standard output fell behind"},
        {"one entry answered", answered(1), "request 2 answered in 12 ms: 1 entry"},
        {"two entries answered", answered(2), "request 2 answered in 12 ms: 2 entries"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sentence, c.expected) << c.name;
}

// Text in an event can come from elsewhere, and control characters in it could move the cursor,
// change colours or forge a further line on a terminal. They are shown as escapes instead.
TEST(HostEventTest, TheLineForPeopleEscapesControlCharacters) {
    struct Case {
        const char* name;
        const char* summary;
        const char* shown;
    };
    // A backslash is doubled, so the typed text \x1b stays distinct from an escaped ESC byte.
    // U+009B is escaped although it takes two bytes in UTF-8, while the no-break space U+00A0,
    // just past the control range, passes unchanged. Some literals are split because a hex escape
    // in C++ swallows every hex digit after it: "\x9b2" would be read as one number.
    const Case cases[] = {
        {"plain text", "request 3 failed: out of memory", "request 3 failed: out of memory"},
        {"a newline and a tab", "line one\n\tline two", "line one\\n\\tline two"},
        {"a carriage return", "100%\rdone", "100%\\rdone"},
        {"an escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a bell and DEL", "\a\x7f", "\\x07\\x7f"},
        {"a C1 control sequence introducer",
         "\xc2\x9b"
         "2J",
         "\\u009b2J"},
        {"a backslash", "C:\\x1b", "C:\\\\x1b"},
        {"letters beyond ASCII",
         "Stra\xc3\x9f"
         "e \xc2\xa0km",
         "Stra\xc3\x9f"
         "e \xc2\xa0km"},
    };
    for (const Case& c : cases) {
        const HostEvent event{events::Stop{c.summary, std::nullopt}, foundation::Date{0},
                              foundation::Date{0}};
        EXPECT_EQ(event.humanLine(),
                  std::string("00:00:00 (real 00:00:00.000) host stopped (") + c.shown + ")")
            << c.name;
    }
}

TEST(HostEventTest, WritesMillisecondsEvenWhenThereAreNone) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Half a millisecond rounds up to .001, and 59.9996 seconds round to a full minute, so the
    // carry must reach the minutes rather than give 60.000 seconds. A negative date falls before
    // 2001 and has to borrow from the previous day. The last value, an eighth of a second, is
    // exact in binary.
    const Case cases[] = {{0, "2001-01-01T00:00:00.000Z"},
                          {0.0005, "2001-01-01T00:00:00.001Z"},
                          {59.9996, "2001-01-01T00:01:00.000Z"},
                          {-1, "2000-12-31T23:59:59.000Z"},
                          {787'500'000.125, "2025-12-15T14:00:00.125Z"}};
    for (const Case& c : cases) {
        EXPECT_EQ(events::isoWithMilliseconds(foundation::Date{c.seconds}), c.text) << c.seconds;
    }
}

}  // namespace
