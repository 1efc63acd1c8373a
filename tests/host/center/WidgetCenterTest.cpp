// The widget center as apps and scripts meet it: the real quellin-host on a session bus of the
// test's own, asked through the apps' library (widgetcenter::WidgetCenter) and the companion
// tool. A reload is sent at once, joined to a running request, or deferred by the budget with
// the date it waits for; an unknown kind is refused by name; the widgets on show are listed;
// with no host, a host that does not answer, or no bus at all, a call still returns and says
// why; two hosts on one bus take turns; without a bus the host runs as before.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/ISO8601.hpp"
#include "support/ChildProcess.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/RealExtensionLimits.hpp"
#include "support/RiggedBundle.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"
#include "widgetcenter/WidgetCenter.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunningHost;
using widgetcenter::CurrentConfigurations;
using widgetcenter::ReloadOutcome;
using widgetcenter::ReloadResult;
using widgetcenter::WidgetCenter;
using namespace std::chrono_literals;

constexpr const char* kKind = "QuellinRouteWidget";
constexpr const char* kStart = "2025-12-15T14:00:00Z";
// The same instant as kStart, in seconds since 2001-01-01T00:00:00Z: 9114 days of 86,400 s and 14
// hours. The snapshot is written with this number and the host is started with the text, so the
// two have to change together.
constexpr double kStartSeconds = 787'500'000;

// Milliseconds are written even when they are zero, so the result can be compared as text with the
// dates in the host's events.
std::string isoOf(foundation::Date date) {
    return foundation::iso8601String(date, foundation::ISO8601Milliseconds::always);
}

class WidgetCenterTest : public ::testing::Test {
  protected:
    static constexpr auto kWait = std::chrono::seconds(30);

    // Declared first because the paths below are built from it. Members are destroyed in reverse
    // order, so the bundle and the bus are gone before the folder that holds the bundle.
    testing_support::TemporaryDirectory scratch;
    fs::path dataHome = scratch.path() / "data";
    fs::path temporary = scratch.path() / "tmp";
    testing_support::RiggedBundle bundle{scratch.path() / "QuellinWidgets.appex"};
    // Held by pointer so that a test can end the bus while a host is still connected to it, by
    // resetting the pointer.
    std::unique_ptr<testing_support::PrivateSessionBus> bus =
        std::make_unique<testing_support::PrivateSessionBus>();

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine where the bus
        // cannot start gives one clear message.
        ASSERT_EQ(bus->problem(), "");
        fs::create_directories(temporary);
        // The library in this process finds the bus as an app does.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
        // Written before the test starts a host, so that the first request already finds a
        // snapshot. Replacing the same file later is how tests make the host ask again.
        testing_support::replaceFileAtomically(
            bundle.snapshotFile(dataHome), testing_support::snapshotDocument(kStartSeconds, 0.5));
    }

    // The variables for the processes a test starts. It reads the address from `bus`, so it must
    // not be called after a test has reset that pointer.
    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", dataHome.string()},
                {"TMPDIR", temporary.string()},
                {"DBUS_SESSION_BUS_ADDRESS", bus->address()}};
    }

    /// quellin-host run on the rigged bundle (or `extension`), in real time from the fixed
    /// start, with `extra` arguments.
    [[nodiscard]] std::unique_ptr<RunningHost> startHost(
        const std::vector<std::string>& extra = {},
        const std::map<std::string, std::string>& environmentChanges = {},
        const fs::path& out = {}) const {
        // Two hosts in one test need different output folders; the second passes its own as `out`.
        std::vector<std::string> arguments{
            "run",        "--out", (out.empty() ? scratch.path() / "out" : out).string(),
            "--start",    kStart,  "--family",
            "systemSmall"};
        // A test that brings its own --extension gets that one alone, without the rigged bundle
        // beside it.
        const bool realExtension =
            std::find(extra.begin(), extra.end(), "--extension") != extra.end();
        if (!realExtension) arguments.insert(arguments.end(), {"--extension", bundle.folder()});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::map<std::string, std::string> variables = environment();
        // The changes are applied last, so they win over the fixture's own data folder and bus
        // address.
        for (const auto& [name, value] : environmentChanges) variables[name] = value;
        return std::make_unique<RunningHost>(arguments, variables);
    }

    /// Starts the host and waits until it serves the widget center and shows its first answer.
    [[nodiscard]] std::unique_ptr<RunningHost> startServingHost(
        const std::vector<std::string>& extra = {}) const {
        std::unique_ptr<RunningHost> host = startHost(extra);
        // Not fatal, since a fatal assertion of GoogleTest cannot be used in a function that
        // returns a value. When the wait fails, the test is marked as failed and goes on with the
        // host it has.
        EXPECT_TRUE(host->waitFor("widgetCenter", {{"state", "serving"}}, kWait))
            << host->standardError();
        // Waiting for the entry also means that request 1 is over. A reload asked for earlier
        // could be joined to it and not sent, and the tests that count requests would fail by
        // chance.
        EXPECT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
        return host;
    }

    /// quellin-snapshot with `arguments`, on the test's bus and data folder.
    [[nodiscard]] testing_support::ProcessResult tool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), std::string(QUELLIN_TOOL_DIR) + "/quellin-snapshot");
        return testing_support::runProcess(arguments, environment());
    }
};

// Accepts the names a bus gives to its connections, such as ":1.42". The whole string has to
// match, so a well-known name like com.example.App is refused.
bool isUniqueBusName(const json& name) {
    return name.is_string() &&
           std::regex_match(name.get<std::string>(), std::regex(R"(:\d+\.\d+)"));
}

TEST_F(WidgetCenterTest, AReloadIsSentAtOnceAndTheHostTellsWhoAskedForIt) {
    const auto host = startServingHost();
    WidgetCenter center;

    struct Call {
        const char* name;
        std::optional<std::string> kind;
        int request;
    };
    // The start was request 1, so the two calls must get 2 and 3.
    const Call calls[] = {{"of the widget's kind", kKind, 2}, {"of every kind", std::nullopt, 3}};
    for (const Call& c : calls) {
        const ReloadResult result =
            c.kind ? center.reloadTimelines(*c.kind) : center.reloadAllTimelines();
        EXPECT_EQ(result.outcome, ReloadOutcome::requestSent) << c.name << ": " << result.message;
        EXPECT_EQ(result.request, c.request) << c.name;
        EXPECT_FALSE(result.until) << c.name;
        // The host was started without --budget and so allows 72 requests here. The start took
        // one, which leaves 70 after request 2 and 69 after request 3.
        EXPECT_EQ(result.budgetLeft, 72 - c.request) << c.name << ": it counts against the budget";

        const auto asked = host->waitFor("reloadAsked", {{"request", c.request}}, kWait);
        ASSERT_TRUE(asked) << c.name << ": " << host->standardError();
        EXPECT_EQ((*asked)["outcome"], "requestSent") << c.name;
        // A call for all kinds is reported with an explicit null, not with an empty or missing
        // kind.
        EXPECT_EQ((*asked)["kind"], c.kind ? json(*c.kind) : json(nullptr)) << c.name;
        EXPECT_TRUE(isUniqueBusName((*asked)["caller"])) << c.name << ": " << asked->dump();
        const auto sent = host->waitFor("requestSent", {{"request", c.request}}, kWait);
        ASSERT_TRUE(sent) << c.name;
        EXPECT_EQ((*sent)["reason"], "appReload") << c.name;
        EXPECT_EQ((*sent)["budgetLeft"], 72 - c.request) << c.name;
        // Ends the round only when its request has been answered and shown; otherwise the next
        // call would be joined to it.
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", c.request}}, kWait)) << c.name;
    }
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 3u) << "the start and one request per call";
}

TEST_F(WidgetCenterTest, CallsWhileARequestRunsAreJoinedToIt) {
    const auto host = startServingHost();
    // Rigged after the first answer, so the start is quick and the next request runs for a second
    // and a half. That leaves time for two more calls while it runs.
    bundle.rig({{"delayMs", 1500}});
    WidgetCenter center;
    const ReloadResult first = center.reloadAllTimelines();
    ASSERT_EQ(first.outcome, ReloadOutcome::requestSent) << first.message;
    ASSERT_EQ(first.request, 2);

    const ReloadResult second = center.reloadTimelines(kKind);
    const ReloadResult third = center.reloadAllTimelines();
    for (const ReloadResult& joined : {second, third}) {
        EXPECT_EQ(joined.outcome, ReloadOutcome::joined) << joined.message;
        EXPECT_EQ(joined.request, 2) << "the request that runs";
        EXPECT_EQ(joined.budgetLeft, 70) << "a joined call spends nothing";
    }
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << host->standardError();
    // Keeps reading after the answer, so that a wrong extra request has time to appear before the
    // events are counted.
    host->readFor(500ms);
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 2u) << "no request after the joined one";
    // Each call is reported, joined ones too: three calls, but one request beside the start.
    EXPECT_EQ(host->eventsNamed("reloadAsked").size(), 3u);
}

TEST_F(WidgetCenterTest, WithTheBudgetSpentTheAnswerSaysUntilWhen) {
    const auto host = startServingHost({"--budget", "1"});
    // Present for certain when the host has shown its first entry, since the start request comes
    // before it. Its own date is used because real time has passed since kStart by the time it is
    // sent.
    const auto started = host->eventsNamed("requestSent").at(0);
    const std::string dayAfterStart =
        isoOf(foundation::dateFromISO8601(started["now"].get<std::string>())
                  ->addingTimeInterval(24 * 3600));

    WidgetCenter center;
    // The second call must get the same date as the first: waiting calls share one place and do
    // not queue for a day each.
    for (const char* call : {"first", "second"}) {
        const ReloadResult result = center.reloadTimelines(kKind);
        EXPECT_EQ(result.outcome, ReloadOutcome::deferred) << call << ": " << result.message;
        ASSERT_TRUE(result.until) << call;
        EXPECT_EQ(isoOf(*result.until), dayAfterStart)
            << call << ": when the start request leaves the day's window";
        EXPECT_EQ(result.budgetLeft, 0) << call;
        // No request has been made yet, so there is no number to give.
        EXPECT_FALSE(result.request) << call;
    }
    const auto deferred = host->waitFor("reloadDeferred", {{"reason", "appReload"}}, kWait);
    ASSERT_TRUE(deferred) << host->standardError();
    EXPECT_EQ((*deferred)["until"], dayAfterStart);
    EXPECT_TRUE(
        host->waitFor("reloadAsked", {{"outcome", "deferred"}, {"until", dayAfterStart}}, kWait));
    // Two calls were accepted as deferred, and the start is still the only request.
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 1u) << "the reload waits, nothing is sent";
}

TEST_F(WidgetCenterTest, AnUnknownKindIsAnErrorThatNamesIt) {
    const auto host = startServingHost();
    WidgetCenter center;
    struct Case {
        const char* name;
        std::string kind;
    };
    // The second case shows that kinds are compared with regard to case. The third is 100,000
    // characters long, to check that neither the answer nor the host's event repeats it in full.
    const Case cases[] = {{"another widget's kind", "NoSuchWidget"},
                          {"the kind in other case", "quellinroutewidget"},
                          {"a kind far longer than any", std::string(100'000, 'K')}};
    for (const Case& c : cases) {
        const ReloadResult result = center.reloadTimelines(c.kind);
        EXPECT_EQ(result.outcome, ReloadOutcome::unknownKind) << c.name << ": " << result.message;
        // For a short kind substr returns all of it. For the long one the first 200 characters
        // have to appear, while the size limit below rules out the rest.
        EXPECT_NE(result.message.find(c.kind.substr(0, 200)), std::string::npos)
            << c.name << ": " << result.message.substr(0, 300);
        EXPECT_NE(result.message.find(kKind), std::string::npos) << c.name << ": the kind shown";
        EXPECT_LT(result.message.size(), 1000u) << c.name << ": what is repeated is bounded";
        EXPECT_FALSE(result.isAccepted()) << c.name;
    }
    host->readFor(300ms);
    const std::vector<json> asked = host->eventsNamed("reloadAsked");
    ASSERT_EQ(asked.size(), 3u);
    for (const json& event : asked) {
        EXPECT_EQ(event["outcome"], "unknownKind");
        // The size is in bytes: up to 256 of the kind and three for the ellipsis.
        EXPECT_LE(event["kind"].get<std::string>().size(), 256u + 3) << "cut, with an ellipsis";
    }
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 1u) << "a refused call asks nothing";
}

TEST_F(WidgetCenterTest, TheConfigurationsAreTheWidgetsOnShowWithTheRealExtension) {
    // The real extension, which names its kind from its declaration.
    const fs::path realData = scratch.path() / "real-data";
    // The snapshot is written by the companion tool into a data folder of its own, before the host
    // starts, so the real extension reads what the tool really writes.
    const testing_support::ProcessResult written = testing_support::runProcess(
        {std::string(QUELLIN_TOOL_DIR) + "/quellin-snapshot", "write", "--status", "Spoofing",
         "--route-state", "running", "--has-route", "true", "--progress", "0.4"},
        {{"XDG_DATA_HOME", realData.string()}});
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    // startHost has already passed --family systemSmall. The list here follows it on the command
    // line and has to win, since the test expects accessoryCircular as well.
    std::vector<std::string> arguments{
        "--extension", QUELLIN_APPEX_DIR, "--family",    "systemSmall,accessoryCircular",
        "--scheme",    "light,dark",      "--text-size", "xLarge",
        "--locale",    "en_US",           "--time-zone", "UTC"};
    for (const std::string& limit : testing_support::realExtensionLimitArguments())
        arguments.push_back(limit);
    // The host gets the folder the tool wrote to in place of the fixture's, where the snapshot is
    // for the rigged bundle.
    const auto host = startHost(arguments, {{"XDG_DATA_HOME", realData.string()}});
    ASSERT_TRUE(host->waitFor("widgetCenter", {{"state", "serving"}}, kWait))
        << host->standardError();
    const auto shown = host->waitFor("entryShown", {{"request", 1}}, kWait);
    ASSERT_TRUE(shown) << host->standardError();
    const double entryDate = foundation::dateFromISO8601((*shown)["date"].get<std::string>())
                                 ->timeIntervalSinceReferenceDate;

    CurrentConfigurations listed;
    int completions = 0;
    WidgetCenter center;
    // The lambda writes to local variables by reference, which works because the completion runs
    // before the call returns; the count below checks just that.
    center.getCurrentConfigurations([&](CurrentConfigurations configurations) {
        listed = std::move(configurations);
        ++completions;
    });
    EXPECT_EQ(completions, 1) << "the completion is called once, before the call returns";
    ASSERT_EQ(listed.status, CurrentConfigurations::Status::answered) << listed.message;
    std::set<std::pair<std::string, std::string>> onShow;
    for (const widgetcenter::WidgetInfo& widget : listed.widgets) {
        onShow.emplace(contract::widgetFamilyNames.nameOf(widget.family),
                       contract::colorSchemeNames.nameOf(widget.scheme));
        EXPECT_EQ(widget.kind, kKind);
        EXPECT_EQ(widget.textSize, contract::DynamicTypeSize::xLarge);
        EXPECT_EQ(widget.request, (*shown)["request"].get<int>());
        EXPECT_EQ(widget.entry, (*shown)["entry"].get<std::size_t>());
        // The expected date has been through text in the event, so the two are compared to within
        // a millisecond and not for equality.
        EXPECT_NEAR(widget.entryDate.timeIntervalSinceReferenceDate, entryDate, 0.001);
    }
    const std::set<std::pair<std::string, std::string>> asked{{"systemSmall", "light"},
                                                              {"systemSmall", "dark"},
                                                              {"accessoryCircular", "light"},
                                                              {"accessoryCircular", "dark"}};
    EXPECT_EQ(onShow, asked);
    // The set above hides duplicates, so the size is checked as well: four different pairs and
    // four widgets mean that none is listed twice.
    EXPECT_EQ(listed.widgets.size(), 4u);

    // Scripts get the same list from the companion tool.
    const testing_support::ProcessResult printed = tool({"configurations"});
    ASSERT_EQ(printed.exitStatus, 0) << printed.standardError;
    const json document = json::parse(printed.standardOutput);
    ASSERT_EQ(document.size(), 4u) << printed.standardOutput;
    EXPECT_EQ(document[0]["kind"], kKind);
    EXPECT_EQ(document[0]["textSize"], "xLarge");
    // Both are texts written by the programs, so the tool must print the date in the same form as
    // the host's event.
    EXPECT_EQ(document[0]["entryDate"], (*shown)["date"]);
}

TEST_F(WidgetCenterTest, BeforeTheFirstTimelineNoWidgetIsListed) {
    // Rigged before the host starts, so the first answer takes a second and a half. The host
    // serves the center in the meantime, and the list is asked for in that gap.
    bundle.rig({{"delayMs", 1500}});
    const auto host = startHost();
    ASSERT_TRUE(host->waitFor("widgetCenter", {{"state", "serving"}}, kWait))
        << host->standardError();
    CurrentConfigurations listed;
    WidgetCenter().getCurrentConfigurations(
        [&](CurrentConfigurations configurations) { listed = std::move(configurations); });
    // An empty list from a host that answered is not the same as no host; the status tells the two
    // apart.
    EXPECT_EQ(listed.status, CurrentConfigurations::Status::answered) << listed.message;
    EXPECT_TRUE(listed.widgets.empty());
}

TEST_F(WidgetCenterTest, WithNoHostACallReturnsAtOnceAndSaysSo) {
    struct Case {
        const char* name;
        std::string busAddress;
        const char* says;
    };
    // In the first case the bus works but no one owns the center's name. In the second there is no
    // socket at the path, so not even the connection succeeds. Both give the same outcome, and the
    // message tells which it was.
    const Case cases[] = {
        {"a bus without a host", bus->address(), "nothing serves com.quellin.route.WidgetCenter"},
        {"no session bus", "unix:path=" + (scratch.path() / "no-bus").string(), "session bus"}};
    for (const Case& c : cases) {
        // Set before the center is made, so that the library meets the bus of this case.
        setenv("DBUS_SESSION_BUS_ADDRESS", c.busAddress.c_str(), 1);
        WidgetCenter center;
        const auto before = std::chrono::steady_clock::now();
        const ReloadResult result = center.reloadAllTimelines();
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_EQ(result.outcome, ReloadOutcome::noWidgetHost) << c.name << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << c.name << ": " << result.message;
        // The absence is known as soon as the bus or the connection refuses, so the call must not
        // sit out a timeout.
        EXPECT_LT(took, 1s) << c.name;

        CurrentConfigurations listed;
        center.getCurrentConfigurations(
            [&](CurrentConfigurations configurations) { listed = std::move(configurations); });
        EXPECT_EQ(listed.status, CurrentConfigurations::Status::noWidgetHost) << c.name;

        // Run directly and not through tool(), which would pass the address of the fixture's bus
        // and so miss the second case.
        const testing_support::ProcessResult reload = testing_support::runProcess(
            {std::string(QUELLIN_TOOL_DIR) + "/quellin-snapshot", "reload"},
            {{"DBUS_SESSION_BUS_ADDRESS", c.busAddress}});
        EXPECT_EQ(reload.exitStatus, 69) << c.name << ": " << reload.standardError;
        EXPECT_NE(reload.standardError.find("no widget host"), std::string::npos) << c.name;
        // A script that parses standard output must find nothing there when there was no answer;
        // the explanation goes to standard error.
        EXPECT_EQ(reload.standardOutput, "") << c.name;
    }
}

/// A socket that takes connections and never says a word, as a hung bus does.
class SilentBus {
  public:
    // Nothing ever calls accept. The kernel completes connections to a listening socket by itself,
    // up to the backlog, so a client connects, sends its greeting and waits for a reply that does
    // not come.
    explicit SilentBus(const fs::path& path) : path_(path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the zeroed structure supplies the
        // terminating null.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 16) != 0) {
            // A constructor has no return value, so failure is kept as -1. The test checks
            // listening() first, and the destructor then has nothing to close.
            close(fd_);
            fd_ = -1;
        }
    }
    ~SilentBus() {
        if (fd_ >= 0) close(fd_);
    }
    // The object owns the descriptor, and a copy would close it a second time.
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    [[nodiscard]] bool listening() const { return fd_ >= 0; }
    [[nodiscard]] std::string address() const { return "unix:path=" + path_.string(); }

  private:
    fs::path path_;
    int fd_ = -1;
};

TEST_F(WidgetCenterTest, NeitherASilentHostNorASilentBusHoldsACallPastItsTimeout) {
    const auto host = startServingHost();
    const SilentBus silentBus(scratch.path() / "silent-bus");
    ASSERT_TRUE(silentBus.listening());
    struct Case {
        const char* name;
        std::string busAddress;
        bool stopHost;
        const char* says;
    };
    // The first case stops the host on the working bus. In the second the host runs again but the
    // library is pointed at the silent socket, so the failure comes from the bus alone.
    const Case cases[] = {
        {"a host that does not answer", bus->address(), true, "widget host did not answer within"},
        {"a bus that does not answer", silentBus.address(), false,
         "session bus did not answer within"},
    };
    for (const Case& c : cases) {
        setenv("DBUS_SESSION_BUS_ADDRESS", c.busAddress.c_str(), 1);
        if (c.stopHost) {
            // A stopped process keeps its connection and its name on the bus. The call is
            // therefore delivered and left unanswered, which differs from there being no host.
            ASSERT_EQ(kill(host->pid(), SIGSTOP), 0) << c.name;
        }
        WidgetCenter center;
        const auto before = std::chrono::steady_clock::now();
        const ReloadResult result = center.reloadAllTimelines();
        const auto took = std::chrono::steady_clock::now() - before;
        // Continued before the checks, so that the host is running again for the next case and for
        // the end of the test whatever the checks find.
        if (c.stopHost) kill(host->pid(), SIGCONT);
        EXPECT_EQ(result.outcome, ReloadOutcome::failed) << c.name << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << c.name << ": " << result.message;
        // The limit is the library's own timeout, with five seconds on top for a slow machine.
        EXPECT_LT(took, WidgetCenter::callTimeout + 5s) << c.name << ": bounded, never a hang";
    }
}

TEST_F(WidgetCenterTest, TheToolTellsEachOutcomeByItsExitStatus) {
    // The start takes one of the two places and the first case the other, so the second case is
    // over budget. The order of the cases matters.
    const auto host = startServingHost({"--budget", "2"});
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* outcome;  // on standard output; null: nothing there
    };
    const Case cases[] = {
        {"a reload sent", {"reload"}, 0, "requestSent"},
        {"a reload over budget", {"reload", "--kind", kKind}, 75, "deferred"},
        {"a kind the host does not show", {"reload", "--kind", "Elsewhere"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        const testing_support::ProcessResult run = tool(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.name << ": " << run.standardError;
        // A refused kind leaves standard output empty, and the error names both the option and the
        // value that was given.
        if (c.outcome == nullptr) {
            EXPECT_EQ(run.standardOutput, "") << c.name;
            EXPECT_NE(run.standardError.find("--kind"), std::string::npos) << c.name;
            EXPECT_NE(run.standardError.find("Elsewhere"), std::string::npos) << c.name;
            continue;
        }
        const json answer = json::parse(run.standardOutput);
        EXPECT_EQ(answer["outcome"], c.outcome) << c.name;
        // Both keys are present whatever the outcome, so a script can read them without asking
        // first. `until` holds a date only for the deferred reload and is null for the one sent.
        EXPECT_TRUE(answer.contains("until") && answer.contains("budgetLeft")) << c.name;
        EXPECT_EQ(answer["until"].is_string(), c.status == 75) << c.name;
        // The next call must not find this one's request still running.
        if (answer["request"].is_number()) {
            // Waits for the answer, because a call made earlier would be joined to that request,
            // and the second case would not be deferred.
            ASSERT_TRUE(host->waitFor("answered", {{"request", answer["request"]}}, kWait))
                << c.name;
        }
    }
}

TEST_F(WidgetCenterTest, ASecondHostWaitsForTheNameAndTakesItOverWhenTheFirstEnds) {
    const auto first = startServingHost();
    // The second host uses the same bus and bundle but an output folder of its own, so the two do
    // not write over each other.
    const auto second = startHost({}, {}, scratch.path() / "second-out");
    const auto waiting = second->waitFor("widgetCenter", {{"state", "waiting"}}, kWait);
    ASSERT_TRUE(waiting) << second->standardError();
    EXPECT_EQ((*waiting)["ownerPid"], first->pid()) << "it names the host that serves";
    // Waiting for the name holds back the center alone: the second host asks its extension and
    // shows the entry like the first.
    ASSERT_TRUE(second->waitFor("entryShown", {{"request", 1}}, kWait)) << "it shows the widget";

    WidgetCenter center;
    ASSERT_TRUE(center.reloadAllTimelines().isAccepted());
    // The empty object sets no condition on the event's fields; that the first host reports a call
    // at all is what matters.
    EXPECT_TRUE(first->waitFor("reloadAsked", json::object(), kWait)) << "the first one answers";

    // The first host has to end before the name is free. The exit status 0 shows that it stopped
    // in good order on the signal.
    EXPECT_EQ(first->stop(SIGTERM), 0);
    ASSERT_TRUE(second->waitFor("widgetCenter", {{"state", "serving"}}, kWait))
        << second->standardError();
    // The same WidgetCenter object is used as before the change, so an app must not need a new one
    // when another host takes over.
    const ReloadResult result = center.reloadAllTimelines();
    EXPECT_EQ(result.outcome, ReloadOutcome::requestSent) << result.message;
    EXPECT_TRUE(second->waitFor("reloadAsked", {{"outcome", "requestSent"}}, kWait));
}

TEST_F(WidgetCenterTest, WithoutASessionBusTheHostRunsAndSaysOnceThatTheCenterIsOff) {
    const auto host = startHost(
        {}, {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch.path() / "no-bus").string()}});
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    // A new snapshot makes the host ask again. Request 2 shows that watching the file and asking
    // the extension work without the bus.
    testing_support::replaceFileAtomically(bundle.snapshotFile(dataHome),
                                           testing_support::snapshotDocument(kStartSeconds, 0.7));
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << "it runs as before";
    const std::vector<json> told = host->eventsNamed("widgetCenter");
    // Counted after two requests, so a host that repeated the message with each of them would fail
    // here.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["state"], "off");
    EXPECT_NE(told[0]["reason"].get<std::string>().find("no session bus"), std::string::npos)
        << told[0].dump();
}

TEST_F(WidgetCenterTest, TheBusGoingAwayEndsTheCenterButNotTheHost) {
    const auto host = startServingHost();
    // Ends the bus while the host is connected to it. From here on the test must not use
    // environment() or startHost(), which read the address through this pointer.
    bus.reset();
    const auto off = host->waitFor("widgetCenter", {{"state", "off"}}, kWait);
    ASSERT_TRUE(off) << host->standardError();
    // A different reason from the one given when there was no bus at the start, so the events tell
    // a lost bus from a missing one.
    EXPECT_EQ((*off)["reason"], "the session bus closed");
    testing_support::replaceFileAtomically(bundle.snapshotFile(dataHome),
                                           testing_support::snapshotDocument(kStartSeconds, 0.7));
    EXPECT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << host->standardError();
    // Leaves time for a second report of the closed bus to arrive before the events are counted.
    host->readFor(200ms);
    EXPECT_EQ(host->eventsNamed("widgetCenter").size(), 2u) << "serving, then off once";
}

}  // namespace
