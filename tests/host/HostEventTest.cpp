// The host's events as they are written: one JSON line with the event's name, the clock's and
// the real time in ISO 8601 with milliseconds, then its fields; and one short line for people.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "host/EventLog.hpp"
#include "host/HostEvent.hpp"
#include "host/HostEventFormat.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using host::HostEvent;
namespace events = host::events;
using Ending = host::RunOutcome::Ending;

TEST(HostEventTest, IsOneJSONLineWithNameAndBothTimesFirst) {
    // The two times differ so that a mix-up would show: the real time is 500'000 seconds earlier,
    // which is 5 days, 18:53:20, and leads from 14:00:00 on the 15th back to 19:06:40 on the 9th.
    const HostEvent event{events::RequestSent{3,
                                              host::RequestReason::policy,
                                              foundation::Date{787'500'000.25},
                                              5,
                                              {"/x/quellin-widgets", "timeline"}},
                          foundation::Date{787'500'000.25}, foundation::Date{787'000'000}};
    const std::string line = event.jsonLine();
    // The log puts one event on each line, so a line break inside an event would split it for the
    // reader.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(
        line,
        R"({"event":"requestSent","clock":"2025-12-15T14:00:00.250Z","real":"2025-12-09T19:06:40.000Z",)"
        R"("request":3,"reason":"policy","now":"2025-12-15T14:00:00.250Z","budgetLeft":5,)"
        R"("arguments":["/x/quellin-widgets","timeline"]})");
    // The line for people shows the clock's time in whole seconds, dropping the .250, but keeps
    // the milliseconds of the real time.
    EXPECT_EQ(event.humanLine(), "14:00:00 (real 19:06:40.000) request 3 sent (policy)");
    EXPECT_EQ(event.name(), "requestSent");
    EXPECT_EQ(host::requestOfEvent(event.body), 3);
}

TEST(HostEventTest, ATextThatIsNotUTF8DoesNotBreakTheLine) {
    events::RequestFailed failed;
    failed.exitStatus = 1;
    // The byte 0xff occurs nowhere in UTF-8, and the JSON library's default is to throw on such
    // text when writing. The expected text has U+FFFD in its place, the three bytes EF BF BD, with
    // the rest kept.
    failed.standardError = "bad \xff byte\n";
    const HostEvent event{failed, foundation::Date{0}, foundation::Date{0}};
    const nlohmann::json parsed = nlohmann::json::parse(event.jsonLine());
    EXPECT_EQ(parsed["stderr"], "bad \xEF\xBF\xBD byte\n");
}

/// Each way a request ends is told with its reason, the fields that say the rest, in that
/// order, and one sentence.
TEST(HostEventTest, AFailedRequestIsToldByHowItEnded) {
    struct Case {
        const char* name;
        events::RequestFailed failed;
        const char* fields;
        const char* sentence;
    };
    // Fills in every limit whatever the ending, so the expected texts also show that an ending
    // tells only its own: the 1000 bytes, for example, appear only for too much output.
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
    // Of the two lines on standard error, the sentence quotes the last, "unknown option --x", and
    // not "usage:".
    auto refused = failure(Ending::exited);
    refused.exitStatus = 2;
    refused.standardError = "usage:\nunknown option --x\n";
    // The ending is the same as for the refusal; the problem text is what turns it into a bad
    // answer. The kept pictures add the last part of the sentence.
    auto badAnswer = failure(Ending::exited);
    badAnswer.badAnswer = "no entries";
    badAnswer.keptPictures = true;
    auto signalled = failure(Ending::signalled);
    signalled.signal = 9;
    // Megabytes are counted in millions of bytes here: 31'500'000 reads as 31.5 MB against a cap
    // of 30.0 MB.
    auto overCap = failure(Ending::memoryCap);
    overCap.footprintBytes = 31'500'000;
    auto cannotStart = failure(Ending::cannotStart);
    cannotStart.startError = "no such file";
    // Too much output has an ending of its own but is told with the reason badAnswer. The time
    // limit of 10'000 ms is written as 10.0 seconds in the JSON and in milliseconds in the
    // sentence.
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
        // The comma in front and the elapsed time behind pin both ends of the fragment, so a
        // missing, added or reordered field between the request and elapsedMs fails the search.
        EXPECT_NE(line.find(std::string(",") + c.fields + ",\"elapsedMs\":12,"), std::string::npos)
            << c.name << ": " << line;
        EXPECT_EQ(host::eventSentence(event.body), c.sentence) << c.name;
    }
}

TEST(HostEventTest, TheLineForPeopleEscapesControlCharacters) {
    struct Case {
        const char* name;
        const char* summary;
        const char* shown;
    };
    // U+009B and U+00A0 both start with the byte C2, but only the first is a control character, so
    // the escaping has to go by characters and not by bytes. A backslash is doubled, so that a
    // text which really contains \x1b can be told from an escaped ESC. Some literals are split
    // because a hex escape would swallow a following 2 or e as another digit.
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
        // The text travels as the summary of a stop event; with both times at zero the rest of the
        // line is the same for each case.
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
    // Rounding has to come before the split into seconds and milliseconds: 59.9996 s is 59'999.6
    // ms, rounds to 60'000 and carries into the next minute. Half a millisecond rounds up to 1.
    // Second 0 is the start of 2001, so -1 falls in the year 2000.
    const Case cases[] = {{0, "2001-01-01T00:00:00.000Z"},
                          {0.0005, "2001-01-01T00:00:00.001Z"},
                          {59.9996, "2001-01-01T00:01:00.000Z"},
                          {-1, "2000-12-31T23:59:59.000Z"},
                          {787'500'000.125, "2025-12-15T14:00:00.125Z"}};
    for (const Case& c : cases) {
        EXPECT_EQ(host::isoWithMilliseconds(foundation::Date{c.seconds}), c.text) << c.seconds;
    }
}

TEST(EventLogTest, WritesALineForMachinesAndOneForPeopleWhenThereAreAny) {
    testing_support::TemporaryDirectory scratch;
    const HostEvent first{
        events::FileChanged{"/c/snapshot.json", host::FileChange::Kind::written, 1},
        foundation::Date{0}, foundation::Date{0}};
    const HostEvent second{events::Stop{"SIGINT", std::nullopt}, foundation::Date{1},
                           foundation::Date{1}};
    // The test opens the descriptor and closes it itself, after the block in which both logs live.
    const int machines =
        ::open((scratch.path() / "machines").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    std::FILE* people = std::fopen((scratch.path() / "people").c_str(), "w");
    {
        host::EventLog both(machines, people);
        both.hostEvent(first);
        // Writes through the same descriptor as the first log, so its line lands behind the other
        // one. With no stream for people, the second event must be missing from that file.
        host::EventLog machinesOnly(machines, nullptr);
        machinesOnly.hostEvent(second);
    }
    ::close(machines);
    // Closing the stream flushes its buffer, so the file is complete when it is read back below.
    std::fclose(people);
    EXPECT_EQ(testing_support::readFile(scratch.path() / "machines"),
              first.jsonLine() + "\n" + second.jsonLine() + "\n");
    EXPECT_EQ(testing_support::readFile(scratch.path() / "people"),
              "00:00:00 (real 00:00:00.000) snapshot file written\n");
}

/// A reader that stops reading: the log never blocks (the test would hang), keeps what fits
/// in its queue in order, drops the rest, and once the reader reads again tells what it dropped.
TEST(EventLogTest, AStalledReaderNeverBlocksAndIsToldWhatWasDropped) {
    // Both ends of the pipe are in this process and the same thread, so a log that waited for the
    // reader would wait forever.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int reader = ends[0], writer = ends[1];
    ::fcntl(writer, F_SETPIPE_SZ, 4096);
    // Asked for again because the kernel may grant a larger size than the one requested.
    const int pipeBytes = ::fcntl(writer, F_GETPIPE_SZ);
    constexpr std::size_t kQueueBytes = 16 * 1024;
    // Enough to overflow both stores: the 200 requestSent lines alone, each over 200 bytes with
    // their padding, make more than 40'000 bytes, against 4096 asked for in the pipe plus 16'384
    // in the queue.
    constexpr int kEvents = 400;
    std::string everything;
    const auto readAll = [&] {
        char buffer[65536];
        // Takes what is there and ends when a read returns nothing or an error. The writing end
        // stays open, so the reader has to be non-blocking before the first call, or the last read
        // would hang.
        for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
            everything.append(buffer, std::size_t(got));
    };
    {
        host::EventLog log(writer, nullptr, kQueueBytes);
        for (int i = 0; i < kEvents; ++i) {
            const foundation::Date at{double(i)};
            const std::string padding(100, 'x');
            // Two kinds of event take turns, so that the notice has to count what was dropped
            // under more than one name.
            const host::HostEventBody body =
                i % 2 == 0 ? host::HostEventBody(events::EntryShown{
                                 i, 0, at, std::nullopt, "{}", {{padding, padding}}})
                           : host::HostEventBody(events::RequestSent{
                                 i, host::RequestReason::policy, at, 1, {padding}});
            const HostEvent event{body, at, at};
            log.hostEvent(event);
            // Checked after each event, as the bound has to hold all the way through and not just
            // at the end.
            EXPECT_LE(log.queuedBytes(), kQueueBytes) << "event " << i;
        }
        EXPECT_GT(log.queuedBytes(), 0u) << "the pipe is full, the rest waits";
        // The reader comes back: the queue drains from the main loop, and the notice follows.
        ::fcntl(reader, F_SETFL, O_NONBLOCK);
        // Reading inside the condition makes room in the pipe, and the loop then lets the log
        // write on. An empty queue alone is not enough to stop: the notice must have come through
        // as well.
        testing_support::runMainLoopUntil(
            [&] {
                readAll();
                return log.queuedBytes() == 0 &&
                       everything.find("eventsDropped") != std::string::npos;
            },
            std::chrono::seconds(5));
        readAll();
        const HostEvent later{events::Stop{"SIGTERM", std::nullopt}, foundation::Date{1000},
                              foundation::Date{1000}};
        // Sent once the backlog is gone, to see that a log which had to drop events still takes
        // new ones.
        log.hostEvent(later);
        testing_support::runMainLoopUntil(
            [&] {
                readAll();
                return log.queuedBytes() == 0;
            },
            std::chrono::seconds(5));
    }
    readAll();
    ::close(reader);
    ::close(writer);

    std::istringstream lines(everything);
    // nextIndex is the lowest request number the next event may have; dropped adds up the counts
    // of all the notices, of which there may be several.
    int nextIndex = 0, received = 0, dropped = 0, told = 0;
    bool stopSeen = false;
    for (std::string line; std::getline(lines, line);) {
        // Parsing throws on a line that was cut short or run into another, which fails the test.
        const nlohmann::json event = nlohmann::json::parse(line);  // every line whole
        if (event["event"] == "eventsDropped") {
            ++told;
            dropped += event["count"].get<int>();
            // A name with nothing dropped may be absent and counts as 0. Only these two kinds were
            // sent during the stall, so together they have to make up the whole count.
            const nlohmann::json& byName = event["events"];
            EXPECT_EQ(event["count"].get<int>(),
                      byName.value("entryShown", 0) + byName.value("requestSent", 0));
            continue;
        }
        if (event["event"] == "stop") {
            stopSeen = true;
            continue;
        }
        // Dropped events leave gaps, so the number may jump ahead but never back: after request 57
        // the next may be 58 or anything later, and a repeated 57 fails.
        EXPECT_GE(event["request"].get<int>(), nextIndex) << "in order";
        nextIndex = event["request"].get<int>() + 1;
        ++received;
    }
    EXPECT_GT(pipeBytes, 0);
    EXPECT_GE(told, 1) << everything.substr(0, 2000);
    EXPECT_GT(dropped, 0);
    // Ties the two tallies together: an event that was lost without being counted, or both written
    // and counted as dropped, would move the sum away from 400.
    EXPECT_EQ(received + dropped, kEvents) << "every event is either told or counted as dropped";
    EXPECT_TRUE(stopSeen) << "the log goes on after the reader came back";
}

}  // namespace
