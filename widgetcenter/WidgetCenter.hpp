#pragma once
// The widget center, as a companion app asks the live host (quellin-host) for new timelines of
// its widget and learns which widgets are on show, over the session bus. Every call says what
// happened: the reload was asked for now, joined to the request already running, or deferred
// by the daily budget until a given date; or no widget host serves the widget center, the host
// shows no widget of that kind, or the call failed, with a message. No call waits longer than
// `callTimeout` for the host, and none throws. Calls may come from any thread; each is one
// round trip on a bus connection of the widget center's own, made on the first call and made
// again after the bus went away, which leaves the app's own use of the bus alone.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/ColorScheme.hpp"
#include "contract/DynamicTypeSize.hpp"
#include "contract/WidgetFamily.hpp"
#include "foundation/Date.hpp"
#include "foundation/PublicAPI.hpp"
#include "widgetcenter/ReloadOutcome.hpp"

namespace widgetcenter {

/// What became of a reload.
struct ReloadResult {
    /// What the host did, or why nothing was done.
    ReloadOutcome outcome = ReloadOutcome::failed;
    /// The host's request that was sent or joined (as its events number them).
    std::optional<int> request;
    /// When a deferred reload will be asked for, on the host's clock.
    std::optional<foundation::Date> until;
    /// Requests the host's daily budget still allows after this call; nothing when it has none.
    std::optional<int> budgetLeft;
    /// For people, when no reload came of the call: why (the host's or the bus's words).
    std::string message;

    /// True when a host took the reload: sent, joined or deferred.
    [[nodiscard]] bool isAccepted() const {
        return outcome == ReloadOutcome::requestSent || outcome == ReloadOutcome::joined ||
               outcome == ReloadOutcome::deferred;
    }
};

/// One widget on show: a family in a colour scheme, with what it shows now.
struct WidgetInfo {
    /// The widget's kind, as its declaration gives it ("QuellinRouteWidget").
    std::string kind;
    /// The family it is shown in.
    contract::WidgetFamily family = contract::WidgetFamily::systemSmall;
    /// The colour scheme it is drawn in.
    contract::ColorScheme scheme = contract::ColorScheme::light;
    /// The user's text-size setting it is drawn for.
    contract::DynamicTypeSize textSize = contract::kDefaultDynamicTypeSize;
    /// The host's request whose timeline is on show.
    int request = 0;
    /// The entry of that timeline on show, counted from 0.
    std::size_t entry = 0;
    /// That entry's date, on the host's clock.
    foundation::Date entryDate;

    /// Equal when every field is.
    friend bool operator==(const WidgetInfo&, const WidgetInfo&) = default;
};

/// The widgets on show, or why they are not known.
struct CurrentConfigurations {
    /// Whether the host answered.
    enum class Status {
        /// `widgets` holds every widget on show; empty when none is.
        answered,
        /// No widget host serves the widget center, so no widget is on show.
        noWidgetHost,
        /// The host did not answer in time, or answered what this library cannot read.
        failed,
    };
    /// Whether the host answered.
    Status status = Status::failed;
    /// The widgets on show, when the host answered.
    std::vector<WidgetInfo> widgets;
    /// For people, when the status is not `answered`: why.
    std::string message;
};

/// The live host's widget center, as an app calls it.
class QUELLIN_PUBLIC_API WidgetCenter {
  public:
    /// The longest a call waits for the bus and the host.
    static constexpr std::chrono::milliseconds callTimeout{2000};

    /// The widget center of the process, as apps use it; it lives until the process ends.
    [[nodiscard]] static WidgetCenter& shared();

    WidgetCenter();
    ~WidgetCenter();
    WidgetCenter(const WidgetCenter&) = delete;
    WidgetCenter& operator=(const WidgetCenter&) = delete;

    /// Asks for new timelines of the widgets of kind `ofKind` ("QuellinRouteWidget").
    ReloadResult reloadTimelines(std::string_view ofKind);
    /// Asks for new timelines of every widget on show, whatever its kind.
    ReloadResult reloadAllTimelines();
    /// Calls `completion` exactly once, before it returns, with the widgets on show.
    void getCurrentConfigurations(const std::function<void(CurrentConfigurations)>& completion);

  private:
    struct Connection;
    std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace widgetcenter
