#include "host/EventLog.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

EventLog EventLog::standardStreams(EventSentences forPeople) {
    const bool sentences = forPeople == EventSentences::always ||
                           (forPeople == EventSentences::whenTerminal && ::isatty(STDERR_FILENO));
    return EventLog(STDOUT_FILENO, sentences ? stderr : nullptr);
}

EventLog::EventLog(int forMachines, std::FILE* forPeople, std::size_t queueBytes)
    : forMachines_(forMachines), forPeople_(forPeople), queueCapacity_(queueBytes) {
    const int flags = ::fcntl(forMachines_, F_GETFL);
    if (flags >= 0 && ::fcntl(forMachines_, F_SETFL, flags | O_NONBLOCK) == 0)
        originalFlags_ = flags;
}

EventLog::~EventLog() {
    writableWatch_.reset();
    // The last lines ("stop" among them) go out if the reader takes them soon; a stalled reader
    // must not keep the host from ending.
    const auto deadline = std::chrono::steady_clock::now() + kFinalFlushTime;
    while (!queue_.empty() && !broken_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{forMachines_, POLLOUT, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        writeQueued();
        writableWatch_.reset();
    }
    // The descriptor may be shared (a terminal, a shell's file): leave it as it was found.
    if (originalFlags_ >= 0) ::fcntl(forMachines_, F_SETFL, originalFlags_);
}

void EventLog::hostEvent(const HostEvent& event) {
    tellDropped();
    const std::string line = event.jsonLine() + '\n';
    if (broken_) {
        // A reader that went away: nothing more to tell it (SIGPIPE is ignored by the program).
    } else if (queuedBytes_ + line.size() > queueCapacity_) {
        ++dropped_[std::string(event.name())];
        lastDropped_ = event;
    } else {
        enqueue(line);
    }
    if (forPeople_ != nullptr) {
        const std::string text = event.humanLine() + '\n';
        std::fwrite(text.data(), 1, text.size(), forPeople_);
        std::fflush(forPeople_);
    }
}

void EventLog::enqueue(std::string line) {
    queuedBytes_ += line.size();
    queue_.push_back(std::move(line));
    if (!writableWatch_.isActive()) writeQueued();
}

void EventLog::tellDropped() {
    if (dropped_.empty() || broken_) return;
    const HostEvent notice{events::EventsDropped{dropped_}, lastDropped_.clock, lastDropped_.real};
    const std::string line = notice.jsonLine() + '\n';
    if (queuedBytes_ + line.size() > queueCapacity_) return;
    dropped_.clear();
    enqueue(line);
}

void EventLog::writeQueued() {
    while (!queue_.empty()) {
        const std::string& first = queue_.front();
        const ssize_t written =
            ::write(forMachines_, first.data() + writtenOfFirst_, first.size() - writtenOfFirst_);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            if (!writableWatch_.isActive()) {
                writableWatch_ = addDescriptorWatch(forMachines_, G_IO_OUT, [this] {
                    writeQueued();
                    return !queue_.empty() && !broken_;
                });
            }
            return;
        }
        if (written < 0) {
            broken_ = true;
            queue_.clear();
            queuedBytes_ = 0;
            writtenOfFirst_ = 0;
            writableWatch_.reset();
            return;
        }
        writtenOfFirst_ += static_cast<std::size_t>(written);
        if (writtenOfFirst_ == first.size()) {
            queuedBytes_ -= first.size();
            queue_.pop_front();
            writtenOfFirst_ = 0;
        }
    }
    writableWatch_.reset();
    // Room again: say what could not be queued while the reader was behind.
    tellDropped();
}

}  // namespace host
