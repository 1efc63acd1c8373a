// The real quellin-host with the real extension and the real companion tool, in time-lapse: a
// fresh report is shown as the extension draws it, its stale picture follows 120 clock seconds
// after the report without another request, the extension is asked again at the policy's date,
// a replaced file brings the new report's pictures, a burst of writes brings few reloads with
// the last report on show, a rebuilt extension is asked again at once, and the longest status
// a snapshot holds is drawn at the largest text size within the host's own time limit.

#include <csignal>
#include <nlohmann/json.hpp>

#include "endtoend/RealExtensionFixture.hpp"
#include "foundation/ISO8601.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RealExtensionFixture;
using testing_support::RunningHost;
using namespace std::chrono_literals;

/// The time-lapse start, the moment the app reports at.
constexpr const char* kStart = "2025-12-15T14:00:00Z";
constexpr double kStartSeconds = 787'500'000;

#ifdef QUELLIN_SANITIZED_EXTENSION
// A sanitized extension answers several times slower; the clock slows down with it.
constexpr double kSlowdown = 4;
#else
constexpr double kSlowdown = 1;
#endif

double seconds(const json& isoText) {
    return foundation::dateFromISO8601(isoText.get<std::string>())->timeIntervalSinceReferenceDate;
}
double clockOf(const json& event) {
    return seconds(event.at("clock"));
}

/// A running route as the app reports it at `updatedAt` (seconds since 2001).
json report(double updatedAt, const std::string& status, double progress) {
    return {{"updatedAt", updatedAt}, {"status", status},      {"routeState", "running"},
            {"hasRoute", true},       {"distance", "2.40 km"}, {"mode", "Walk"},
            {"progress", progress},   {"remaining", 900},      {"appearance", "system"}};
}

/// Every event so far, for a failure message.
std::string told(const RunningHost& host) {
    std::string lines;
    for (const json& event : host.events()) lines += event.dump() + "\n";
    return lines + host.standardError();
}

class RealExtension : public RealExtensionFixture {};

TEST_F(RealExtension, AFreshReportIsShownThenItsStalePicture120ClockSecondsLater) {
    ASSERT_TRUE(writeWithTool(report(kStartSeconds, "Spoofing", 0.35)));
    // 120 clock seconds are 3 real seconds (12 sanitized). The fresh pictures can only be read
    // if the first answer comes before the report turns stale: on a machine too busy for it the
    // host starts again on a clock four times slower.
    double speed = 0;
    std::unique_ptr<RunningHost> host;
    std::optional<json> fresh;
    std::map<std::string, std::string> freshPictures;
    for (const double slower : {1, 4}) {
        speed = 40 / kSlowdown / slower;
        SCOPED_TRACE("clock speed " + std::to_string(speed));
        host = startHost({"--start", kStart, "--speed", std::to_string(speed)});
        fresh = host->waitFor("entryShown", {{"request", 1}}, kWait);
        ASSERT_TRUE(fresh) << told(*host);
        if ((*fresh)["entry"] == 0) {
            freshPictures = picturesOnShow();
            // Whatever the host told before the pictures were read has reached its pipe.
            host->readFor(100ms);
            if (!host->waitFor("entryShown", {{"request", 1}, {"entry", 1}}, 0ms)) break;
        }
        fresh.reset();
        EXPECT_EQ(host->stop(SIGINT), 0) << told(*host);
    }
    ASSERT_TRUE(fresh) << "the first answer must come before the report turns stale:\n"
                       << told(*host);
    EXPECT_EQ((*fresh)["until"], "2025-12-15T14:02:00.000Z")
        << "the stale entry is dated 120 s after the report";
    EXPECT_EQ((*fresh)["snapshot"], report(kStartSeconds, "Spoofing", 0.35));
    const auto sent = host->eventsNamed("requestSent").at(0);
    EXPECT_EQ(sent["reason"], "start");
    EXPECT_EQ((*fresh)["date"], sent["now"])
        << "the current entry is dated when the extension was asked";
    expectRenderOfEntry(*fresh, freshPictures);

    const auto stale = host->waitFor("entryShown", {{"request", 1}, {"entry", 1}}, kWait);
    ASSERT_TRUE(stale) << told(*host);
    EXPECT_EQ((*stale)["date"], "2025-12-15T14:02:00.000Z");
    EXPECT_GE(clockOf(*stale), kStartSeconds + 120) << "not before its date";
    // At its date, give or take a timer's delay on a busy machine (two real seconds).
    EXPECT_LT(clockOf(*stale), kStartSeconds + 120 + 2 * speed);
    EXPECT_EQ((*stale)["snapshot"], (*fresh)["snapshot"]) << "the same report, judged later";
    expectRenderOfEntry(*stale);
    const std::map<std::string, std::string> stalePictures = picturesOnShow();
    for (const auto& [picture, bytes] : freshPictures) {
        EXPECT_FALSE(stalePictures.at(picture) == bytes)
            << picture << ": the stale picture looks like the fresh one";
    }
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 1u) << "switching entries needs no request";
    EXPECT_EQ(host->stop(SIGINT), 0);
}

TEST_F(RealExtension, TheExtensionIsAskedAgainAtThePolicysDate) {
    // The 900 clock seconds to the policy's date are one and a half real seconds.
    const double speed = 600 / kSlowdown;
    ASSERT_TRUE(writeWithTool(report(kStartSeconds, "Spoofing", 0.35)));
    const auto host = startHost({"--start", kStart, "--speed", std::to_string(speed)});

    const auto answered = host->waitFor("answered", {{"request", 1}}, kWait);
    ASSERT_TRUE(answered) << told(*host);
    const double asked = seconds(host->eventsNamed("requestSent").at(0)["now"]);
    const double policyDate = seconds((*answered)["reloadAfter"]);
    EXPECT_NEAR(policyDate, asked + 900, 0.001)
        << "the extension proposes 900 s after its current entry";

    const auto reload = host->waitFor("requestSent", {{"request", 2}}, kWait);
    ASSERT_TRUE(reload) << told(*host);
    EXPECT_EQ((*reload)["reason"], "policy");
    EXPECT_GE(clockOf(*reload), policyDate) << "at or after the policy's date";
    EXPECT_LT(clockOf(*reload), policyDate + 2 * speed);
    EXPECT_GE(seconds((*reload)["now"]), policyDate)
        << "the extension is asked as the clock shows it then";

    // Long after the report, the extension's answer is the stale entry alone.
    const auto shown = host->waitFor("entryShown", {{"request", 2}}, kWait);
    ASSERT_TRUE(shown) << told(*host);
    EXPECT_EQ((*shown)["entry"], 0);
    EXPECT_TRUE((*shown)["until"].is_null());
    const auto reanswered = host->waitFor("answered", {{"request", 2}}, 1s);
    ASSERT_TRUE(reanswered);
    EXPECT_EQ((*reanswered)["entries"].size(), 1u);
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

TEST_F(RealExtension, AReplacedFileBringsTheNewReportsPictures) {
    ASSERT_TRUE(writeWithTool(report(kStartSeconds, "Morning loop", 0.2)));
    const auto host = startHost({"--start", kStart});
    const auto first = host->waitFor("entryShown", {{"request", 1}}, kWait);
    ASSERT_TRUE(first) << told(*host);
    expectRenderOfEntry(*first);
    const std::map<std::string, std::string> before = picturesOnShow();

    json dark = report(kStartSeconds + 1, "Evening loop", 0.8);
    dark["appearance"] = "dark";
    ASSERT_TRUE(writeWithTool(dark));
    const auto change = host->waitFor("fileChanged", json::object(), kWait);
    ASSERT_TRUE(change) << told(*host);
    EXPECT_EQ((*change)["change"], "replaced") << "the tool's atomic write is a rename into place";
    EXPECT_EQ((*change)["file"], snapshotFile().string());
    const auto sent = host->waitFor("requestSent", {{"request", 2}}, kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["reason"], "fileChange");
    const auto second = host->waitFor("entryShown", {{"request", 2}}, kWait);
    ASSERT_TRUE(second) << told(*host);
    EXPECT_EQ((*second)["snapshot"], dark);
    expectRenderOfEntry(*second);
    const std::map<std::string, std::string> after = picturesOnShow();
    for (const auto& [picture, bytes] : before) {
        EXPECT_FALSE(after.at(picture) == bytes) << picture << " did not change";
    }
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

TEST_F(RealExtension, ABurstOfTwentyWritesBringsFewReloadsAndTheLastReport) {
    ASSERT_TRUE(writeWithTool(report(kStartSeconds, "Burst 0", 0)));
    const auto host = startHost({"--start", kStart});
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << told(*host);

    // As fast as the app can: each document written beside the file, then renamed over it, as
    // the store writes it.
    const fs::path beside = snapshotFile().parent_path() / ".WidgetSnapshot.json.burst";
    for (int i = 1; i <= 20; ++i) {
        const json next = report(kStartSeconds + i, "Burst " + std::to_string(i), i / 20.0);
        scratch.write(fs::relative(beside, scratch.path()), next.dump());
        fs::rename(beside, snapshotFile());
    }
    const json last = report(kStartSeconds + 20, "Burst 20", 1.0);
    const auto lastShown = host->waitFor(
        [&](const json& event) {
            return event.value("event", "") == "entryShown" && event.at("snapshot") == last;
        },
        kWait);
    ASSERT_TRUE(lastShown) << "the last report is on show\n" << told(*host);
    // Settled: nothing more comes once the last report is on show.
    host->readFor(1500ms);
    std::size_t reloads = 0;
    for (const json& sent : host->eventsNamed("requestSent"))
        reloads += sent["reason"] == "fileChange" ? 1 : 0;
    EXPECT_GE(reloads, 1u);
    EXPECT_LE(reloads, 4u) << "twenty writes, a few reloads\n" << told(*host);
    int folded = 0;
    for (const json& change : host->eventsNamed("fileChanged"))
        folded += change["folded"].get<int>();
    EXPECT_EQ(folded, 20) << "every write was seen, folded into few reports";
    EXPECT_EQ(host->eventsNamed("entryShown").back()["snapshot"], last);
    expectRenderOfEntry(host->eventsNamed("entryShown").back());
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

TEST_F(RealExtension, AReplacedLibraryBringsOneRequestOutsideTheBudget) {
    // A copy of the bundle, so that the build's own is never touched.
    extension = scratch.path() / "QuellinWidgets.appex";
    fs::copy(QUELLIN_APPEX_DIR, extension, fs::copy_options::recursive);
    ASSERT_TRUE(writeWithTool(report(kStartSeconds, "Before the build", 0.2)));
    const auto host = startHost({"--start", kStart, "--budget", "1"});
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << told(*host);

    // As a package upgrade puts a library in place: written beside it, renamed over it.
    const fs::path library = extension / "libQuellinWidgets.so";
    const fs::path beside = extension / "libQuellinWidgets.so.dpkg-new";
    fs::copy_file(library, beside);
    fs::rename(beside, library);
    const auto changed = host->waitFor("extensionChanged", json::object(), kWait);
    ASSERT_TRUE(changed) << told(*host);
    EXPECT_EQ((*changed)["folder"], fs::canonical(extension).string());
    EXPECT_EQ((*changed)["files"], json::array({"libQuellinWidgets.so"}));
    EXPECT_EQ((*changed)["change"], "replaced");
    const auto sent = host->waitFor("requestSent", {{"request", 2}}, kWait);
    ASSERT_TRUE(sent) << told(*host);
    EXPECT_EQ((*sent)["reason"], "extensionChanged");
    EXPECT_EQ((*sent)["budgetLeft"], 0) << "the spent budget did not hold it back";
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << told(*host);
    host->readFor(1500ms);
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 2u) << "one request for one library\n"
                                                           << told(*host);
    EXPECT_EQ(host->eventsNamed("extensionChanged").size(), 1u);
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

TEST_F(RealExtension, TheLongestStatusAtTheLargestTextSizeIsDrawnWithinTheHostsTimeLimit) {
    // As much as the snapshot file holds, with nowhere to break a line; the lock-screen
    // rectangle wraps it, and it once took 17 seconds a request there.
    const json longest = report(kStartSeconds, std::string(16000, 'x'), 0.35);
    ASSERT_TRUE(writeWithTool(longest));
    // The host's own time limit (10 seconds), not the tests' generous one.
    const auto host = startHost(
        {"--start", kStart, "--text-size", "accessibility5"},
        {"--memory-limit", std::to_string(testing_support::kRealExtensionFootprintBytes)});
    const auto shown = host->waitFor("entryShown", {{"request", 1}, {"entry", 0}}, kWait);
    ASSERT_TRUE(shown) << told(*host);
    EXPECT_EQ((*shown)["snapshot"], longest);
    EXPECT_TRUE(host->eventsNamed("requestFailed").empty()) << told(*host);
    EXPECT_EQ(host->stop(SIGTERM), 0);
}

}  // namespace
