#pragma once
// The base services' side of a `DiagnosticRecorder`: how a lookup, a read, a write or the JSON
// coder tells the recorder open on its thread what went wrong. Without an open recorder every
// call is one thread-local read, so a reporter tests `isRecording` before it composes a message.

#include <string>
#include <string_view>

#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/ReadingProblem.hpp"

namespace foundation {

class DiagnosticReporter {
  public:
    DiagnosticReporter() = delete;

    /// True when a recorder is open on this thread.
    [[nodiscard]] static bool isRecording();
    /// Keeps `problem` when it is the first one told to the open recorder.
    static void report(ReadingProblem problem);
    /// An Info dictionary lookup: its key, and its value when it is a text (`found` says
    /// whether there was a value of any type).
    static void noteInfoLookup(std::string_view key, bool found, const std::string* text);
    /// An app-group container lookup or a file read was made, whatever its outcome.
    static void noteContainerLookup();
    static void noteFileRead();

    /// Stops reports on this thread while it lives: for the services' own reads, such as a
    /// bundle's Info.plist, which are not the operation being explained.
    class Pause {
      public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        DiagnosticRecorder* paused_;
    };
};

}  // namespace foundation
