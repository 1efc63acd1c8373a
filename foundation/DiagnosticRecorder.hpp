#pragma once
// Why an operation of the base services failed, for a caller that wants to say so. A recorder
// is the caller's own scoped object: from its construction to its destruction, the Info
// dictionary lookups, app-group containers, whole-file reads and writes and the JSON coder of
// its thread tell it what went wrong; with none open (the default) they tell nothing, and the
// operations and their results are the same either way. The first problem told is kept: it is
// the one that ended the operation. Recorders nest, the innermost hearing; one is never shared
// by threads.
//
//     foundation::DiagnosticRecorder why;
//     if (!QuellinWidgetStore::write(snapshot) && why.problem())
//         std::cerr << why.problem()->message << '\n';

#include <optional>
#include <string>

#include "foundation/PublicAPI.hpp"
#include "foundation/ReadingProblem.hpp"

namespace foundation {

/// Hears, while it lives, why an operation of the base services failed on its thread.
class QUELLIN_PUBLIC_API DiagnosticRecorder {
  public:
    /// Opens the recorder: what fails on this thread is told to it until it is destroyed.
    DiagnosticRecorder();
    /// Closes the recorder; the one open around it, if any, hears again.
    ~DiagnosticRecorder();
    DiagnosticRecorder(const DiagnosticRecorder&) = delete;
    DiagnosticRecorder& operator=(const DiagnosticRecorder&) = delete;

    /// Why the operation failed, or nothing when nothing was told. An Info dictionary value
    /// read while nothing was told, and never followed by a container lookup or a file read,
    /// was refused by its caller: it names no usable app group.
    [[nodiscard]] std::optional<ReadingProblem> problem() const;

  private:
    // The base services tell the open recorder through foundation/DiagnosticReporter.hpp.
    friend class DiagnosticReporter;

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
