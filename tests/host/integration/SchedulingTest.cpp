// The real quellin-host with a rigged extension, in time-lapse: a fresh snapshot is shown, the
// stale entry follows 120 clock seconds after the report, a reload comes at the policy's date,
// a replaced file brings new pictures, a burst of writes brings few reloads and the last
// snapshot, the budget defers a reload until it allows it, and a failed reload is retried.

#include <nlohmann/json.hpp>

#include "foundation/ISO8601.hpp"
#include "support/HostRunFixture.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HostRunFixture;
using testing_support::redOf;
using testing_support::RunningHost;
using namespace std::chrono_literals;

double clockOf(const json& event) {
    return foundation::dateFromISO8601(event["clock"].get<std::string>())
        ->timeIntervalSinceReferenceDate;
}
double dateField(const json& event, const char* field) {
    return foundation::dateFromISO8601(event[field].get<std::string>())
        ->timeIntervalSinceReferenceDate;
}

class Scheduling : public HostRunFixture {};

TEST_F(Scheduling, AFreshSnapshotIsShownThenItsStaleEntryThenAReloadAtThePolicysDate) {
    writeSnapshot(0.5);
    bundle.rig({{"reloadAfter", 300}});
    const auto host = startHost(100);

    const auto first = host->waitFor("entryShown", {{"request", 1}, {"entry", 0}}, kWait);
    ASSERT_TRUE(first) << host->standardError();
    EXPECT_EQ(shownColour().red, redOf(0.5));
    EXPECT_EQ(shownColour().green, 0) << "the fresh entry";
    EXPECT_EQ(shownColour("systemMedium", "dark").blue, 255)
        << "every family and scheme asked for is on show";
    const auto sent = host->eventsNamed("requestSent").at(0);
    EXPECT_EQ(sent["reason"], "start");
    const std::vector<std::string> arguments = sent.at("arguments").get<std::vector<std::string>>();
    EXPECT_EQ(arguments.at(1), "timeline");
    EXPECT_EQ(arguments.at(std::find(arguments.begin(), arguments.end(), "--now") -
                           arguments.begin() + 1),
              sent["now"])
        << "the extension is asked at the clock's time";

    const auto stale = host->waitFor("entryShown", {{"request", 1}, {"entry", 1}}, kWait);
    ASSERT_TRUE(stale);
    EXPECT_EQ(shownColour().green, 255) << "the stale entry's picture";
    EXPECT_GE(clockOf(*stale), kStartSeconds + 120) << "not before its date";
    // At its date, give or take a timer's delay on a busy machine (30 clock seconds: 0.3 s).
    EXPECT_LT(clockOf(*stale), kStartSeconds + 120 + 30);
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 1u) << "switching entries needs no request";

    const auto reload = host->waitFor("requestSent", {{"request", 2}}, kWait);
    ASSERT_TRUE(reload);
    EXPECT_EQ((*reload)["reason"], "policy");
    const double asked = dateField(sent, "now");
    EXPECT_GE(clockOf(*reload), asked + 300) << "at or after the policy's date";
    EXPECT_LT(clockOf(*reload), asked + 300 + 30);
    EXPECT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait));
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

TEST_F(Scheduling, AReplacedFileBringsNewPictures) {
    writeSnapshot(0.25);
    const auto host = startHost(1);
    const auto first = host->waitFor("entryShown", {{"request", 1}}, kWait);
    ASSERT_TRUE(first) << host->standardError();
    EXPECT_EQ(shownColour().red, redOf(0.25));
    const fs::path firstPictures =
        fs::path((*first)["pictures"]["systemSmall-light"].get<std::string>()).parent_path();
    EXPECT_TRUE(fs::exists(firstPictures));

    writeSnapshot(1.0, 1);
    const auto change = host->waitFor("fileChanged", json::object(), kWait);
    ASSERT_TRUE(change);
    EXPECT_EQ((*change)["change"], "replaced");
    EXPECT_EQ((*change)["folded"], 1) << "an atomic rename is one change";
    EXPECT_EQ((*change)["file"], snapshotFile().string());
    const auto sent = host->waitFor("requestSent", {{"request", 2}}, kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["reason"], "fileChange");
    const auto second = host->waitFor("entryShown", {{"request", 2}}, kWait);
    ASSERT_TRUE(second);
    EXPECT_EQ(shownColour().red, 255);
    EXPECT_EQ((*first)["snapshot"]["progress"], 0.25) << "the event names the report on show";
    EXPECT_EQ((*second)["snapshot"]["progress"], 1.0);
    host->readFor(500ms);
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 2u) << "one reload for one change";
    EXPECT_FALSE(fs::exists(firstPictures)) << "pictures no longer on show are removed";
}

TEST_F(Scheduling, ABurstOfWritesBringsFewReloadsAndTheLastSnapshot) {
    writeSnapshot(0);
    const auto host = startHost(1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    for (int i = 1; i <= 20; ++i) writeSnapshot(i / 20.0, i);
    // Settled: nothing running, and the last change's picture on show.
    ASSERT_TRUE(host->waitFor([&](const json&) { return shownColour().red == redOf(1.0); }, kWait))
        << "the last snapshot is on show";
    host->readFor(1500ms);
    std::size_t reloads = 0;
    for (const json& sent : host->eventsNamed("requestSent"))
        reloads += sent["reason"] == "fileChange" ? 1 : 0;
    EXPECT_GE(reloads, 1u);
    EXPECT_LE(reloads, 4u) << "twenty writes, a few reloads";
    EXPECT_EQ(shownColour().red, redOf(1.0));
    int folded = 0;
    for (const json& change : host->eventsNamed("fileChanged"))
        folded += change["folded"].get<int>();
    EXPECT_EQ(folded, 20) << "every write was seen, folded into few reports";
}

TEST_F(Scheduling, TheBudgetDefersAReloadAndSendsItWhenItAllows) {
    writeSnapshot(0.2);
    bundle.rig({{"reloadAfter", "never"}});
    // A day passes in about four real seconds.
    const auto host = startHost(20'000, {"--budget", "2"});
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    const double firstSent = dateField(host->eventsNamed("requestSent").at(0), "now");

    writeSnapshot(0.4);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait));
    const std::size_t before = host->events().size();
    writeSnapshot(0.6);
    const auto deferred = host->waitFor("reloadDeferred", json::object(), kWait, before);
    ASSERT_TRUE(deferred);
    EXPECT_EQ((*deferred)["budgetLeft"], 0);
    EXPECT_EQ((*deferred)["reason"], "fileChange");
    EXPECT_NEAR(dateField(*deferred, "until"), firstSent + 24 * 3600, 0.01)
        << "when the first request leaves the day";
    EXPECT_EQ(shownColour().red, redOf(0.4)) << "the last picture stays meanwhile";

    const auto sent = host->waitFor("requestSent", {{"request", 3}}, kWait);
    ASSERT_TRUE(sent) << "deferred, never dropped";
    EXPECT_EQ((*sent)["reason"], "fileChange");
    EXPECT_GE(clockOf(*sent), dateField(*deferred, "until"));
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 3}}, kWait));
    EXPECT_EQ(shownColour().red, redOf(0.6));
}

TEST_F(Scheduling, AFailedReloadIsRetriedAndTheLastPicturesStayMeanwhile) {
    writeSnapshot(0.4);
    bundle.rig({{"reloadAfter", 100}});
    const auto host = startHost(100);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    bundle.rig({{"mode", "exit"}, {"exitStatus", 3}});
    const auto failed = host->waitFor("requestFailed", {{"request", 2}}, kWait);
    ASSERT_TRUE(failed);
    EXPECT_EQ((*failed)["reason"], "exitStatus");
    EXPECT_EQ(shownColour().red, redOf(0.4));
    bundle.rig({{"reloadAfter", 100}});
    writeSnapshot(0.8, 50);

    const auto retried = host->waitFor("requestSent", {{"request", 3}}, kWait);
    ASSERT_TRUE(retried);
    EXPECT_EQ((*retried)["reason"], "fileChange") << "a file change retries at once";
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 3}}, kWait));
    EXPECT_EQ(shownColour().red, redOf(0.8));

    bundle.rig({{"mode", "exit"}, {"exitStatus", 3}});
    ASSERT_TRUE(host->waitFor("requestFailed", {{"request", 4}}, kWait));
    bundle.rig({{"reloadAfter", 100}});
    const auto retry = host->waitFor("requestSent", {{"request", 5}}, kWait);
    ASSERT_TRUE(retry);
    EXPECT_EQ((*retry)["reason"], "retry")
        << "without a change, at the policy's interval after the failure";
    EXPECT_GE(clockOf(*retry),
              clockOf(*host->waitFor("requestFailed", {{"request", 4}}, 1s)) + 100);
}

}  // namespace
