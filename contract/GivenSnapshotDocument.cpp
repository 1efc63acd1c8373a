/*
 * Keeps a per-thread stack of given snapshot documents, linked through each one's outer document,
 * and reads the bytes of one on request. A path is read anew on each call; standard input is read
 * once and its result replayed.
 */
#include "contract/GivenSnapshotDocument.hpp"

#include <utility>

#include "foundation/DiagnosticReporter.hpp"
#include "foundation/URL.hpp"

namespace contract {

namespace {
thread_local GivenSnapshotDocument* openDocument = nullptr;
}  // namespace

GivenSnapshotDocument::GivenSnapshotDocument(std::string source)
    : source_(std::move(source)), outer_(openDocument) {
    openDocument = this;
}

GivenSnapshotDocument::~GivenSnapshotDocument() {
    // Right only when documents close in the reverse order of opening, on the thread that opened
    // them.
    openDocument = outer_;
}

GivenSnapshotDocument* GivenSnapshotDocument::current() {
    return openDocument;
}

std::optional<foundation::Data> GivenSnapshotDocument::contents(std::size_t byteLimit) {
    if (source_ != kStandardInput) {
        return foundation::Data::contentsOf(foundation::URL::fileURL(source_), byteLimit);
    }
    if (!standardInputRead_) {
        // Heard here first, so that a later read, which cannot read the stream again, can
        // tell the same reason.
        const foundation::DiagnosticRecorder recorder;
        standardInput_ = foundation::Data::contentsOfStandardInput(byteLimit);
        standardInputProblem_ = recorder.problem();
        // Set after a failed read too; from here on a later call's byteLimit no longer matters.
        standardInputRead_ = true;
    }
    foundation::DiagnosticReporter::noteFileRead();
    if (standardInputProblem_) foundation::DiagnosticReporter::report(*standardInputProblem_);
    return standardInput_;
}

}  // namespace contract
