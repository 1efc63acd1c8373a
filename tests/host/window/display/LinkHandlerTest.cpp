// The widget's links as an app receives them: a handler of quellin: links, registered the way
// an app registers itself (a desktop entry with MimeType=x-scheme-handler/quellin; and
// Exec=... %u in the data folder, and the default in mimeapps.list), is started by a click in
// the real window with the link under the pointer, and turns it into the place in the app with
// the app's library. What the handler prints never mixes into the host's events.

#include <thread>

#include "display/RunningWindow.hpp"
#include "support/ChildProcess.hpp"

namespace window_tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class AppLinkHandler : public RunningWindow {
  protected:
    static constexpr const char* kAppId = "com.example.QuellinCompanion.desktop";

    /// Registers the test's handler as the app would register itself; the file it writes to.
    fs::path registerHandler() const {
        const fs::path received = scratch.path() / "received.txt";
        scratch.write(fs::relative(dataHome / "applications" / kAppId, scratch.path()),
                      std::string("[Desktop Entry]\nType=Application\nName=Quellin companion\n"
                                  "Exec=\"") +
                          QUELLIN_LINK_HANDLER + "\" \"" + received.string() +
                          "\" %u\nMimeType=x-scheme-handler/quellin;\nNoDisplay=true\n");
        scratch.write(
            fs::relative(configHome / "mimeapps.list", scratch.path()),
            std::string("[Default Applications]\nx-scheme-handler/quellin=") + kAppId + "\n");
        return received;
    }
};

TEST_F(AppLinkHandler, AClickStartsTheAppWhichReadsThePlaceFromTheLink) {
    const fs::path received = registerHandler();
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    start({"--family", "systemMedium"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const std::optional<ScreenFrame> medium = frameOf("systemMedium");
    ASSERT_TRUE(medium);
    const std::optional<drawing_tests::Frame> map =
        linkFrame("systemMedium", "quellin://map", nowOfRequest(1), environment());
    ASSERT_TRUE(map);

    struct Click {
        const char* where;
        double x, y;
        const char* url;
        const char* place;
    };
    const Click clicks[] = {{"on Map", map->midX(), map->midY(), "quellin://map", "map"},
                            {"on the header", 40, 26, "quellin://routes", "routes"}};
    std::string expected;
    for (const Click& c : clicks) {
        const auto [x, y] = medium->pixelOf(c.x, c.y);
        click(x, y);
        const std::optional<json> link = waitFor("linkOpened", {{"url", c.url}});
        ASSERT_TRUE(link) << c.where << ": " << host->standardError();
        EXPECT_EQ((*link)["outcome"], "opened") << c.where;
        EXPECT_EQ((*link)["handler"], kAppId) << c.where;
        expected += std::string(c.url) + " " + c.place + "\n";
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (testing_support::readFile(received) != expected &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(testing_support::readFile(received), expected)
            << c.where << ": the place the app's library read from the link";
    }
    // Every line the host wrote since is one of its events: the handler's own output went
    // elsewhere (a line that is not JSON would have failed the reading above or here).
    host->readFor(300ms);
    for (const json& event : host->events()) EXPECT_TRUE(event.contains("event")) << event.dump();
}

}  // namespace
}  // namespace window_tests
