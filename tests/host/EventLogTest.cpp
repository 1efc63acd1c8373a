// The event log: a line for machines on a descriptor and one for people when there are any;
// a reader that stalls never holds the host up and is told what it missed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "host/EventLog.hpp"
#include "host/events/HostEvent.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using host::HostEvent;
namespace events = host::events;

TEST(EventLogTest, WritesALineForMachinesAndOneForPeopleWhenThereAreAny) {
    testing_support::TemporaryDirectory scratch;
    const HostEvent first{
        events::FileChanged{"/c/snapshot.json", host::FileChange::Kind::written, 1},
        foundation::Date{0}, foundation::Date{0}};
    const HostEvent second{events::Stop{"SIGINT", std::nullopt}, foundation::Date{1},
                           foundation::Date{1}};
    // Both logs write through this one descriptor, so they share its file offset and the second
    // log's line lands after the first's instead of over it.
    const int machines =
        ::open((scratch.path() / "machines").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    std::FILE* people = std::fopen((scratch.path() / "people").c_str(), "w");
    {
        // The inner block ends both logs before the descriptor and the stream they were given are
        // closed below. The second log gets a null stream, so its event reaches the machines' file
        // alone.
        host::EventLog both(machines, people);
        both.hostEvent(first);
        host::EventLog machinesOnly(machines, nullptr);
        machinesOnly.hostEvent(second);
    }
    ::close(machines);
    std::fclose(people);
    EXPECT_EQ(testing_support::readFile(scratch.path() / "machines"),
              first.jsonLine() + "\n" + second.jsonLine() + "\n");
    // One line, not two: the stop event went through the log without a stream for people. Both
    // dates of the first event are 0, so both times read midnight.
    EXPECT_EQ(testing_support::readFile(scratch.path() / "people"),
              "00:00:00 (real 00:00:00.000) snapshot file written\n");
}

/// A reader that stops reading: the log never blocks (the test would hang), keeps what fits
/// in its queue in order, drops the rest, and once the reader reads again tells what it dropped.
TEST(EventLogTest, AStalledReaderNeverBlocksAndIsToldWhatWasDropped) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int reader = ends[0], writer = ends[1];
    ::fcntl(writer, F_SETPIPE_SZ, 4096);
    // The kernel may round the requested size up or refuse it, so the size is read back instead of
    // taken to be 4096.
    const int pipeBytes = ::fcntl(writer, F_GETPIPE_SZ);
    constexpr std::size_t kQueueBytes = 16 * 1024;
    // The padding alone comes to 200 × 200 + 200 × 100 = 60,000 bytes, far more than a 4,096-byte
    // pipe and a 16,384-byte queue hold together, so events must be dropped.
    constexpr int kEvents = 400;
    std::string everything;
    const auto readAll = [&] {
        char buffer[65536];
        // Ends when read() returns 0 or fails. The test itself holds the writing end open, so end
        // of file cannot come here: the reader must be non-blocking before the first call, or this
        // would hang.
        for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
            everything.append(buffer, std::size_t(got));
    };
    {
        host::EventLog log(writer, nullptr, kQueueBytes);
        for (int i = 0; i < kEvents; ++i) {
            const foundation::Date at{double(i)};
            const std::string padding(100, 'x');
            // Even numbers become entryShown and odd ones requestSent, so the notice has two names
            // to count. The index i travels as the request number, by which the order is checked
            // later.
            const host::HostEventBody body =
                i % 2 == 0 ? host::HostEventBody(events::EntryShown{i,
                                                                    0,
                                                                    at,
                                                                    std::nullopt,
                                                                    events::EventFields::object(),
                                                                    {{padding, padding}}})
                           : host::HostEventBody(events::RequestSent{
                                 i, host::RequestReason::policy, at, 1, {padding}});
            const HostEvent event{body, at, at};
            log.hostEvent(event);
            EXPECT_LE(log.queuedBytes(), kQueueBytes) << "event " << i;
        }
        EXPECT_GT(log.queuedBytes(), 0u) << "the pipe is full, the rest waits";
        // The reader comes back: the queue drains from the main loop, and the notice follows.
        ::fcntl(reader, F_SETFL, O_NONBLOCK);
        // The condition does the reading itself: without it the pipe would stay full and the queue
        // could not drain. An empty queue is not enough to stop, since the notice may still be on
        // its way.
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
        log.hostEvent(later);
        testing_support::runMainLoopUntil(
            [&] {
                readAll();
                return log.queuedBytes() == 0;
            },
            std::chrono::seconds(5));
    }
    // Takes what the log left in the pipe, while the writing end is still open; the non-blocking
    // read ends the loop.
    readAll();
    ::close(reader);
    ::close(writer);

    std::istringstream lines(everything);
    // Gaps in the numbers are allowed, steps back are not. After 0, 1 and 2 nextIndex is 3; a 150
    // then passes and makes it 151, and a later 149 would fail.
    int nextIndex = 0, received = 0, dropped = 0, told = 0;
    bool stopSeen = false;
    for (std::string line; std::getline(lines, line);) {
        // A line cut in the middle makes parse() throw, which fails the test.
        const nlohmann::json event = nlohmann::json::parse(line);  // every line whole
        if (event["event"] == "eventsDropped") {
            ++told;
            // There may be several notices, so their counts are added up.
            dropped += event["count"].get<int>();
            const nlohmann::json& byName = event["events"];
            EXPECT_EQ(event["count"].get<int>(),
                      byName.value("entryShown", 0) + byName.value("requestSent", 0));
            continue;
        }
        if (event["event"] == "stop") {
            stopSeen = true;
            continue;
        }
        EXPECT_GE(event["request"].get<int>(), nextIndex) << "in order";
        nextIndex = event["request"].get<int>() + 1;
        ++received;
    }
    EXPECT_GT(pipeBytes, 0);
    EXPECT_GE(told, 1) << everything.substr(0, 2000);
    EXPECT_GT(dropped, 0);
    // The stop event is left out of both sums, as its branch skips the counting.
    EXPECT_EQ(received + dropped, kEvents) << "every event is either told or counted as dropped";
    EXPECT_TRUE(stopSeen) << "the log goes on after the reader came back";
}

}  // namespace
