/*
 * Checks a URL's scheme, looks up the desktop's default application for it and launches that
 * application, filling one LinkOpening on the way. A refused URL, a lack of handler and the launch
 * of a desktop application are reported before open returns. Another kind of handler is launched
 * asynchronously, and launched reports it later from a heap-allocated PendingLaunch. That state
 * holds only a weak reference to the opener's flag, so the callback can tell whether the opener
 * still exists.
 */
#include "host/window/LinkOpener.hpp"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>

#include <memory>

#include "foundation/FileDescriptor.hpp"
#include "host/GLibHandles.hpp"

namespace host {

namespace {

struct PendingLaunch {
    std::weak_ptr<bool> alive;
    LinkOpening opening;
    LinkOpener::DoneHandler done;
};

void launched(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back the ownership that open handed over as a raw pointer, so the early return below
    // frees the state too.
    const std::unique_ptr<PendingLaunch> pending(static_cast<PendingLaunch*>(data));
    GError* error = nullptr;
    const bool started = g_app_info_launch_uris_finish(G_APP_INFO(source), result, &error) != FALSE;
    const GErrorPtr owned(error);
    // The launch is finished first even when the opener is gone, so that its result and error are
    // collected; only the report is dropped.
    if (pending->alive.expired()) return;
    if (!started) {
        pending->opening.outcome = LinkOutcome::launchFailed;
        pending->opening.error = error != nullptr ? error->message : "unknown error";
    }
    pending->done(pending->opening);
}

}  // namespace

bool isAppLink(std::string_view url) {
    const GMallocPtr<> scheme(g_uri_parse_scheme(std::string(url).c_str()));
    // A URL without a scheme gives null here and counts as no match.
    return scheme && g_ascii_strcasecmp(scheme.get(), LinkOpener::kScheme) == 0;
}

LinkOpener::~LinkOpener() = default;

void LinkOpener::open(const std::string& url, GAppLaunchContext* context, DoneHandler done) {
    LinkOpening opening;
    opening.url = url;
    if (!isAppLink(url)) {
        opening.outcome = LinkOutcome::notAppLink;
        done(opening);
        return;
    }
    const GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(kScheme));
    if (!handler) {
        opening.outcome = LinkOutcome::noHandler;
        done(opening);
        return;
    }
    if (const char* id = g_app_info_get_id(handler.get())) opening.handlerId = id;
    opening.handlerName = g_app_info_get_display_name(handler.get());
    // Set ahead of both launch paths; only a failure overwrites it.
    opening.outcome = LinkOutcome::opened;
    // A one-element list on the stack that borrows the characters of url, so it is valid only
    // during this call.
    GList uris{const_cast<char*>(url.c_str()), nullptr, nullptr};
    if (G_IS_DESKTOP_APP_INFO(handler.get())) {
        // The host's standard output is its stream of events for machines: what the app prints
        // there must not become a line of it, nor may the app read the host's input.
        const foundation::FileDescriptor nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
        GError* error = nullptr;
        const bool started =
            g_desktop_app_info_launch_uris_as_manager_with_fds(
                G_DESKTOP_APP_INFO(handler.get()), &uris, context, G_SPAWN_SEARCH_PATH, nullptr,
                nullptr, nullptr, nullptr, nothing.get(), nothing.get(), -1, &error) != FALSE;
        const GErrorPtr owned(error);
        if (!started) {
            opening.outcome = LinkOutcome::launchFailed;
            opening.error = error != nullptr ? error->message : "unknown error";
        }
        done(opening);
        return;
    }
    auto* pending = new PendingLaunch{alive_, std::move(opening), std::move(done)};
    // The list is read before the call returns; the pending launch keeps its own copy of the URL.
    g_app_info_launch_uris_async(handler.get(), &uris, context, nullptr, launched, pending);
}

}  // namespace host
