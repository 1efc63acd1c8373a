// The README's tables of events are the users' only description of the event lines: every
// event the host can tell has a row there, every field it writes is named in that row, and
// every row names an event the host tells. A new event or field without its documentation
// fails here.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/events/HostEvent.hpp"

namespace {

namespace events = host::events;
using host::HostEventBody;
using Ending = host::RunOutcome::Ending;

/// Event name to the names its row puts in backquotes, from every table of the README's
/// section on events.
std::map<std::string, std::set<std::string>> readmeEventTables() {
    std::ifstream readme(QUELLIN_README);
    std::map<std::string, std::set<std::string>> rows;
    const std::regex row(R"(^\| `([A-Za-z]+)` \| (.*) \|$)");
    const std::regex quoted("`([^`]+)`");
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("#")) {
            inSection = line == "### Events";
            continue;
        }
        std::smatch match;
        if (!inSection || !std::regex_match(line, match, row)) continue;
        std::set<std::string>& named = rows[match[1]];
        const std::string cell = match[2];
        for (auto word = std::sregex_iterator(cell.begin(), cell.end(), quoted);
             word != std::sregex_iterator(); ++word) {
            named.insert((*word)[1]);
        }
    }
    return rows;
}

/// One default value of every event the host tells, so that an event added to a group is
/// checked without a change here.
template <std::size_t... Index>
std::vector<HostEventBody> everyKind(std::index_sequence<Index...>) {
    return {HostEventBody(std::in_place_index<Index>)...};
}

/// Events whose fields depend on their values, in each of their forms.
std::vector<HostEventBody> fieldsThatDependOnValues() {
    std::vector<HostEventBody> samples;
    for (const Ending ending :
         {Ending::exited, Ending::signalled, Ending::memoryCap, Ending::taskLimit,
          Ending::timeLimit, Ending::outputTooLarge, Ending::cannotStart}) {
        for (const int status : {0, 2}) {
            events::RequestFailed failed;
            failed.ending = ending;
            failed.exitStatus = status;
            samples.emplace_back(failed);
        }
    }
    for (const events::StartSurface& surface : {events::StartSurface{events::HeadlessStart{"/out"}},
                                                events::StartSurface{events::WindowStart{}}}) {
        events::Start start;
        start.surface = surface;
        samples.emplace_back(start);
    }
    events::SnapshotProblem problem;
    problem.problem = {
        foundation::ReadingProblem::Reason::wrongType, "message", 1, "status", "string", 20};
    samples.emplace_back(problem);
    events::LinkOpened opened;
    opened.error = "cannot start";
    samples.emplace_back(opened);
    return samples;
}

TEST(EventTableTest, EveryEventAndEachOfItsFieldsHasItsRowInTheReadme) {
    const auto rows = readmeEventTables();
    ASSERT_FALSE(rows.empty()) << "no table of events found in " << QUELLIN_README;
    std::vector<HostEventBody> samples =
        everyKind(std::make_index_sequence<std::variant_size_v<HostEventBody>>());
    for (HostEventBody& sample : fieldsThatDependOnValues()) samples.push_back(std::move(sample));

    for (const HostEventBody& body : samples) {
        const host::HostEvent event{body, {}, {}};
        const std::string name(event.name());
        const auto row = rows.find(name);
        ASSERT_TRUE(row != rows.end()) << "the README has no row for the event " << name;
        const nlohmann::json line = nlohmann::json::parse(event.jsonLine());
        for (const auto& [field, value] : line.items()) {
            if (field == "event" || field == "clock" || field == "real") continue;
            EXPECT_TRUE(row->second.contains(field))
                << "the README's row of " << name << " does not name its field " << field;
        }
    }
}

TEST(EventTableTest, EveryRowOfTheReadmeNamesAnEventTheHostTells) {
    std::set<std::string> told;
    for (const HostEventBody& body :
         everyKind(std::make_index_sequence<std::variant_size_v<HostEventBody>>())) {
        told.insert(std::string(host::HostEvent{body, {}, {}}.name()));
    }
    for (const auto& [name, fields] : readmeEventTables())
        EXPECT_TRUE(told.contains(name))
            << "the README documents an event " << name << " that the host never tells";
}

}  // namespace
