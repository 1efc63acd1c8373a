#pragma once
// Writes the host's events where people and programs read them: one JSON line per event on a
// descriptor (standard output), and, when standard error is a terminal or the command line asks,
// one short line of text per event there too. A reader that stops reading never holds the host up:
// the descriptor is made non-blocking, what does not fit waits in a bounded queue written from the
// main loop when the descriptor takes more, and events beyond the queue are dropped and told of in
// a later "eventsDropped" line. A host observer; main-loop thread only.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "host/GLibHandles.hpp"
#include "host/HostController.hpp"
#include "host/HostOptions.hpp"

namespace host {

class EventLog : public HostObserver {
  public:
    /// How many bytes of lines may wait for a reader that is slow or stalled.
    static constexpr std::size_t kDefaultQueueBytes = 1u << 20;
    /// How long the lines still queued at the end may take to go out.
    static constexpr std::chrono::milliseconds kFinalFlushTime{250};

    /// `forMachines` gets the JSON lines (its flags are restored when the log goes away);
    /// `forPeople` gets the text lines, nothing when it is null.
    EventLog(int forMachines, std::FILE* forPeople, std::size_t queueBytes = kDefaultQueueBytes);
    /// Standard output, and standard error when `forPeople` says (by default, when it is a
    /// terminal).
    [[nodiscard]] static EventLog standardStreams(EventSentences forPeople);
    /// Writes what is still queued for at most `kFinalFlushTime`.
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void hostEvent(const HostEvent& event) override;

    /// Bytes of lines waiting for the reader.
    [[nodiscard]] std::size_t queuedBytes() const { return queuedBytes_; }

  private:
    int forMachines_;
    std::FILE* forPeople_;
    std::size_t queueCapacity_;
    /// The descriptor's flags before the log made it non-blocking; -1 when it could not.
    int originalFlags_ = -1;
    std::deque<std::string> queue_;
    /// How much of the first queued line is already written.
    std::size_t writtenOfFirst_ = 0;
    std::size_t queuedBytes_ = 0;
    /// Dropped events by name, and the times of the last one, for the "eventsDropped" line.
    std::map<std::string, int> dropped_;
    HostEvent lastDropped_{events::EventsDropped{}, {}, {}};
    MainLoopSource writableWatch_;
    bool broken_ = false;

    void enqueue(std::string line);
    /// Queues the line that tells what was dropped, once it fits.
    void tellDropped();
    /// Writes queued lines until the descriptor takes no more; watches for it to take more.
    void writeQueued();
};

}  // namespace host
