/*
 * Turns GIO folder-monitor events into change reports, in one of two modes told apart by comparing
 * `watched` with `container`. While they differ, an ancestor is monitored and events serve only to
 * move the watch closer; once they are equal, events on matching files go to report(). arm()
 * chooses the folder, onEvent() sorts the events, and scheduleRearm() runs arm() again from the
 * main loop whenever the folder to watch may have changed. report() passes the first change
 * straight to the handler and uses a timer to gather those that follow.
 */
#include "host/ContainerWatch.hpp"

#include <gio/gio.h>

#include <optional>
#include <utility>

#include "host/GLibHandles.hpp"

namespace host {

namespace fs = std::filesystem;

// Held through a pointer so that its address stays fixed: the signal handler and the main-loop
// callbacks keep it as a raw `this`.
struct ContainerWatch::State {
    fs::path container;
    FileNameFilter watchesFile;
    std::chrono::milliseconds window;
    Handler onChange;

    // Set by arm(): either the container itself or an ancestor of it.
    fs::path watched;
    GObjectPtr<GFileMonitor> monitor;
    gulong handlerId = 0;
    MainLoopSource rearm;
    /// Open while changes are being folded; at its end the folded ones are reported.
    MainLoopSource windowTimer;
    // The latest change held back in the open window, with the number held back so far; empty when
    // none came.
    std::optional<FileChange> folded;

    void arm();
    void disarm();
    void onEvent(GFile* file, GFile* otherFile, GFileMonitorEvent event);
    void report(FileChange::Kind kind, const std::string& file);
    [[nodiscard]] std::optional<std::string> firstWatchedFileIn(const fs::path& folder) const;
    void scheduleRearm();
};

namespace {

// Empty for a null file, which GIO passes as the other file for events that concern one file.
std::string baseName(GFile* file) {
    if (file == nullptr) return {};
    const GMallocPtr<> name(g_file_get_basename(file));
    return name ? name.get() : "";
}

// A path that cannot be examined counts as missing instead of throwing.
bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

void onMonitorEvent(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event,
                    gpointer state) {
    static_cast<ContainerWatch::State*>(state)->onEvent(file, otherFile, event);
}

}  // namespace

// The handler is disconnected first, so nothing reaches this state through the old monitor even if
// something else still holds a reference to it. The monitor is empty before the first arm() and
// after one that could not create it.
void ContainerWatch::State::disarm() {
    if (monitor) {
        g_signal_handler_disconnect(monitor.get(), handlerId);
        g_file_monitor_cancel(monitor.get());
        monitor.reset();
    }
}

void ContainerWatch::State::arm() {
    disarm();
    // The deepest folder that exists on the way to the container.
    fs::path folder = container;
    while (!isFolder(folder) && folder.has_relative_path()) folder = folder.parent_path();
    // With /a/b/c as the container and only /a present, the walk stops at /a, and the next folder
    // to wait for is "b". The root has no relative path, which ends the walk there at the latest.
    watched = folder;
    const GObjectPtr<GFile> directory(g_file_new_for_path(folder.c_str()));
    // Watching moves makes renames arrive as RENAMED, MOVED_IN and MOVED_OUT, the events onEvent()
    // tells apart.
    monitor.reset(
        g_file_monitor_directory(directory.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (monitor) {
        handlerId = g_signal_connect(monitor.get(), "changed", G_CALLBACK(onMonitorEvent), this);
    }
    if (folder != container) {
        // The next folder may have appeared between the look and the watch.
        const fs::path next = container.lexically_relative(folder).begin()->string();
        if (isFolder(folder / next)) scheduleRearm();
    }
}

void ContainerWatch::State::scheduleRearm() {
    // Never replace the monitor from inside its own signal; arm again from the main loop.
    rearm = addIdle([this] {
        // Read before arm(), which overwrites `watched`.
        const bool wasWaiting = watched != container;
        arm();
        if (!wasWaiting || watched != container) return;
        // Files that were in the container before its monitor existed cause no event, so one is
        // looked up and reported here.
        if (const std::optional<std::string> file = firstWatchedFileIn(container))
            report(FileChange::Kind::containerAppeared, *file);
    });
}

// A folder that cannot be read, or an error partway through, ends the search with nothing.
std::optional<std::string> ContainerWatch::State::firstWatchedFileIn(const fs::path& folder) const {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (watchesFile(name)) return name;
    }
    return std::nullopt;
}

void ContainerWatch::State::onEvent(GFile* file, GFile* otherFile, GFileMonitorEvent event) {
    const std::string name = baseName(file);
    const std::string otherName = baseName(otherFile);
    const GObjectPtr<GFile> watchedFile(g_file_new_for_path(watched.c_str()));
    const bool aboutWatchedFolder = file != nullptr && g_file_equal(file, watchedFile.get());

    if (watched != container) {
        // Waiting for the container: arm again when the next folder on its way appears, or
        // when the folder watched goes away.
        const std::string next = container.lexically_relative(watched).begin()->string();
        // For a rename, `file` carries the old name and `otherFile` the new one, so the new one is
        // compared.
        const bool nextAppeared = (event == G_FILE_MONITOR_EVENT_CREATED && name == next) ||
                                  (event == G_FILE_MONITOR_EVENT_MOVED_IN && name == next) ||
                                  (event == G_FILE_MONITOR_EVENT_RENAMED && otherName == next);
        const bool goneAway = aboutWatchedFolder && (event == G_FILE_MONITOR_EVENT_DELETED ||
                                                     event == G_FILE_MONITOR_EVENT_MOVED_OUT ||
                                                     event == G_FILE_MONITOR_EVENT_RENAMED);
        if (nextAppeared || goneAway) scheduleRearm();
        return;
    }

    // The name reported here is the folder's own and does not pass the filter. Rearming then falls
    // back to the nearest parent left.
    if (aboutWatchedFolder) {
        if (event == G_FILE_MONITOR_EVENT_DELETED || event == G_FILE_MONITOR_EVENT_MOVED_OUT ||
            event == G_FILE_MONITOR_EVENT_RENAMED) {
            report(FileChange::Kind::removed, name);
            scheduleRearm();
        }
        return;
    }
    switch (event) {
        case G_FILE_MONITOR_EVENT_RENAMED:
            // Within the folder: a rename over a file replaces it; a rename of it removes it.
            if (watchesFile(otherName)) {
                report(FileChange::Kind::replaced, otherName);
            } else if (watchesFile(name)) {
                report(FileChange::Kind::removed, name);
            }
            break;
        case G_FILE_MONITOR_EVENT_MOVED_IN:
            if (watchesFile(name)) report(FileChange::Kind::replaced, name);
            break;
        case G_FILE_MONITOR_EVENT_MOVED_OUT:
        case G_FILE_MONITOR_EVENT_DELETED:
            if (watchesFile(name)) report(FileChange::Kind::removed, name);
            break;
        case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
            // Written in place: reported when the writer closes the file, not at each write,
            // so a half-written file is rarely what the extension reads.
            if (watchesFile(name)) report(FileChange::Kind::written, name);
            break;
        default:
            break;
    }
}

void ContainerWatch::State::report(FileChange::Kind kind, const std::string& file) {
    if (windowTimer.isActive()) {
        // Only the last kind and file survive folding. Four changes within one window give two
        // reports: the first with count 1, then the fourth with count 3.
        const int count = folded ? folded->folded + 1 : 1;
        folded = FileChange{kind, count, file};
        return;
    }
    onChange(FileChange{kind, 1, file});
    // The window stays open while changes keep coming, reporting what it folded at each end.
    windowTimer = addTimer(window, [this] {
        if (!folded) return false;
        // Emptied as it is taken, so the next window counts from 1; a window that ends with
        // nothing folded closes the timer.
        const FileChange change = *std::exchange(folded, std::nullopt);
        onChange(change);
        return true;
    });
}

ContainerWatch::ContainerWatch(fs::path container, std::string fileName,
                               std::chrono::milliseconds window, Handler onChange)
    : ContainerWatch(
          std::move(container),
          [fileName = std::move(fileName)](std::string_view name) { return name == fileName; },
          window, std::move(onChange)) {}

ContainerWatch::ContainerWatch(fs::path container, FileNameFilter watchesFile,
                               std::chrono::milliseconds window, Handler onChange)
    : state_(std::make_unique<State>()) {
    state_->container = container.lexically_normal();
    // "/a/b/" keeps its trailing slash when normalised and would compare unequal to "/a/b", so the
    // empty last name is dropped.
    if (state_->container.has_relative_path() && state_->container.filename().empty()) {
        state_->container = state_->container.parent_path();
    }
    state_->watchesFile = std::move(watchesFile);
    state_->window = window;
    state_->onChange = std::move(onChange);
    // Arms directly, so files already present at construction are not reported.
    state_->arm();
}

ContainerWatch::~ContainerWatch() {
    state_->disarm();
}

const fs::path& ContainerWatch::watchedFolder() const {
    return state_->watched;
}

}  // namespace host
