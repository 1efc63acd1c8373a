#pragma once
// A scoped, per-thread record of why the base services failed a read. While a recorder is
// open on a thread, the Info dictionary lookups, app-group containers, whole-file reads and
// the JSON decoder of that thread report to it; with none open (the default) they report
// nothing and pay one thread-local read. The first problem reported is kept: it is the one
// that ended the reading. Callers that must stay silent never open one; a host or a tool opens
// one around the calls it wants explained. Recorders nest; one is never shared by threads.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ReadingProblem.hpp"

namespace foundation {

class DiagnosticRecorder {
  public:
    /// Opens the recorder: reports on this thread come here until it is destroyed.
    DiagnosticRecorder();
    ~DiagnosticRecorder();
    DiagnosticRecorder(const DiagnosticRecorder&) = delete;
    DiagnosticRecorder& operator=(const DiagnosticRecorder&) = delete;

    /// Why the reading failed, or nothing when nothing failed. An Info dictionary value read
    /// while nothing was reported, and never followed by a container lookup or a file read,
    /// was refused by its caller: it names no usable app group.
    [[nodiscard]] std::optional<ReadingProblem> problem() const;

    // ---- For the base services --------------------------------------------------------------

    /// True when a recorder is open on this thread; reporters test it before composing.
    [[nodiscard]] static bool isRecording();
    /// Keeps `problem` when it is the first one reported to the open recorder.
    static void report(ReadingProblem problem);
    /// An Info dictionary lookup: its key, and its value when it is a text (`found` says
    /// whether there was a value of any type).
    static void noteInfoLookup(std::string_view key, bool found, const std::string* text);
    /// An app-group container lookup or a file read was made, whatever its outcome.
    static void noteContainerLookup();
    static void noteFileRead();

    /// Stops reports on this thread while it lives: for the services' own reads, such as a
    /// bundle's Info.plist, which are not the reading being explained.
    class Pause {
      public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        DiagnosticRecorder* paused_;
    };

  private:
    struct InfoLookup {
        std::string key;
        bool found = false;
        std::optional<std::string> text;
    };

    DiagnosticRecorder* outer_;
    std::optional<ReadingProblem> first_;
    std::optional<InfoLookup> lastInfoLookup_;
    bool reachedContainer_ = false;
    bool reachedFile_ = false;
};

}  // namespace foundation
