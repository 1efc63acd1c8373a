// The host's events as they are written: one JSON line with the event's name, the clock's and
// the real time in ISO 8601 with milliseconds, then its fields; and one short line for people.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/EventLog.hpp"
#include "host/HostEvent.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using host::HostEvent;

TEST(HostEventTest, IsOneJSONLineWithNameAndBothTimesFirst) {
    HostEvent event{"requestSent", foundation::Date{787'500'000.25}, foundation::Date{787'000'000},
                    {{"request", 3}, {"reason", "policy"}}, "request 3 sent (policy)"};
    const std::string line = event.jsonLine();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line, R"({"event":"requestSent","clock":"2025-12-15T14:00:00.250Z","real":"2025-12-09T19:06:40.000Z",)"
                    R"("request":3,"reason":"policy"})");
    EXPECT_EQ(event.humanLine(), "14:00:00 (real 19:06:40.000) request 3 sent (policy)");
}

TEST(HostEventTest, ATextThatIsNotUTF8DoesNotBreakTheLine) {
    HostEvent event{"requestFailed", foundation::Date{0}, foundation::Date{0}, {{"stderr", "bad \xff byte\n"}}, ""};
    const nlohmann::json parsed = nlohmann::json::parse(event.jsonLine());
    EXPECT_EQ(parsed["stderr"], "bad \xEF\xBF\xBD byte\n");
}

TEST(HostEventTest, WritesMillisecondsEvenWhenThereAreNone) {
    struct Case {
        double seconds;
        const char* text;
    };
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
    const HostEvent first{"start", foundation::Date{0}, foundation::Date{0}, {{"scale", 2}}, "host started"};
    const HostEvent second{"stop", foundation::Date{1}, foundation::Date{1}, {{"reason", "SIGINT"}}, "host stopped"};
    std::FILE* machines = std::fopen((scratch.path() / "machines").c_str(), "w");
    std::FILE* people = std::fopen((scratch.path() / "people").c_str(), "w");
    host::EventLog both(machines, people);
    both.hostEvent(first);
    host::EventLog machinesOnly(machines, nullptr);
    machinesOnly.hostEvent(second);
    std::fclose(machines);
    std::fclose(people);
    EXPECT_EQ(testing_support::readFile(scratch.path() / "machines"), first.jsonLine() + "\n" + second.jsonLine() + "\n");
    EXPECT_EQ(testing_support::readFile(scratch.path() / "people"), "00:00:00 (real 00:00:00.000) host started\n");
}

}  // namespace
