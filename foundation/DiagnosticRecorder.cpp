/*
 * Connects reporters to recorders through one thread-local pointer to the innermost open recorder.
 * Constructing a recorder or a pause saves the current pointer and replaces it, and destruction
 * puts the saved one back, so these objects must end in the reverse order of their creation, on
 * the thread that made them. Reports and notes write straight into the recorder the pointer names,
 * and problem() later turns them into one answer.
 */
#include "foundation/DiagnosticRecorder.hpp"

#include "foundation/DiagnosticReporter.hpp"

namespace foundation {

namespace {
thread_local DiagnosticRecorder* openRecorder = nullptr;
}  // namespace

DiagnosticRecorder::DiagnosticRecorder() : outer_(openRecorder) {
    openRecorder = this;
}

DiagnosticRecorder::~DiagnosticRecorder() {
    openRecorder = outer_;
}

bool DiagnosticReporter::isRecording() {
    return openRecorder != nullptr;
}

void DiagnosticReporter::report(ReadingProblem problem) {
    if (openRecorder != nullptr && !openRecorder->first_) openRecorder->first_ = std::move(problem);
}

void DiagnosticReporter::noteInfoLookup(std::string_view key, bool found, const std::string* text) {
    if (openRecorder == nullptr) return;
    // A later lookup replaces this one, so problem() can only blame the latest.
    openRecorder->lastInfoLookup_ = DiagnosticRecorder::InfoLookup{
        std::string(key), found,
        text != nullptr ? std::optional<std::string>(*text) : std::nullopt};
}

void DiagnosticReporter::noteContainerLookup() {
    if (openRecorder != nullptr) openRecorder->reachedContainer_ = true;
}

void DiagnosticReporter::noteFileRead() {
    if (openRecorder != nullptr) openRecorder->reachedFile_ = true;
}

std::optional<ReadingProblem> DiagnosticRecorder::problem() const {
    if (first_) return first_;
    // Once set, either flag stays set for the recorder's life and rules out blaming the lookup.
    if (!lastInfoLookup_ || reachedContainer_ || reachedFile_) return std::nullopt;
    const InfoLookup& lookup = *lastInfoLookup_;
    ReadingProblem problem{ReadingProblem::Reason::noAppGroup};
    if (!lookup.found) {
        problem.message = "the Info dictionary has no " + lookup.key + " value";
    } else if (!lookup.text) {
        problem.message = lookup.key + " in the Info dictionary is not a text";
    } else {
        problem.message = lookup.key + " \"" + *lookup.text +
                          "\" in the Info dictionary names no usable app group";
    }
    return problem;
}

DiagnosticReporter::Pause::Pause() : paused_(openRecorder) {
    openRecorder = nullptr;
}

DiagnosticReporter::Pause::~Pause() {
    openRecorder = paused_;
}

}  // namespace foundation
