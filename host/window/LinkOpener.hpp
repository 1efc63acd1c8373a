#pragma once
// Opens a link a tap on the widget asked for, as the phone opens the app: through the
// application the desktop names as the handler of the `quellin:` scheme. The URL comes from
// the extension, a child the host does not trust, so only `quellin:` URLs are opened, and only
// by that handler; anything else is reported, never opened. Lives on the GLib main loop.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/GLibHandles.hpp"
#include "host/LinkOutcome.hpp"

namespace host {

struct LinkOpening {
    std::string url;
    LinkOutcome outcome = LinkOutcome::noHandler;
    /// The handler's desktop id ("quellin.desktop") and name, when there is one.
    std::optional<std::string> handlerId;
    std::string handlerName;
    /// Why the handler could not be started.
    std::string error;
};

/// True when `url` is a `quellin:` URL (the scheme compared without regard to case).
[[nodiscard]] bool isAppLink(std::string_view url);

class LinkOpener {
  public:
    static constexpr const char* kScheme = "quellin";
    using DoneHandler = std::function<void(const LinkOpening&)>;

    LinkOpener() = default;
    /// Launches still starting report nothing once the opener is gone.
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    /// Opens `url` with the scheme's handler, starting it in `context` (a display's launch
    /// context, or nothing); `done` gets the outcome, at once or when the handler started.
    void open(const std::string& url, GAppLaunchContext* context, DoneHandler done);

  private:
    /// Shared with the launches under way, which look at it before they report.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
