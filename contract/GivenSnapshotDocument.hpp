#pragma once
// A snapshot document given to one request in place of the shared file: the request server's
// `--snapshot FILE|-`, so that a developer can draw any document without writing it into a
// container. While one is open on a thread, the store reads it there instead of locating the
// container's file: the same byte limit, the same decoder and the same reasons told to a
// diagnostic recorder, and no Info dictionary or container lookup, so no container is made or
// read. Standard input is read once, on the first read, and the same bytes (or the same
// problem) answer every later one. Belongs to the thread that opened it; documents nest.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Data.hpp"
#include "foundation/ReadingProblem.hpp"

namespace contract {

class GivenSnapshotDocument {
  public:
    /// The argument that names standard input.
    static constexpr std::string_view kStandardInput = "-";

    /// Opens the document on this thread: `source` is an absolute path, or `kStandardInput`.
    explicit GivenSnapshotDocument(std::string source);
    ~GivenSnapshotDocument();
    GivenSnapshotDocument(const GivenSnapshotDocument&) = delete;
    GivenSnapshotDocument& operator=(const GivenSnapshotDocument&) = delete;

    /// The document open on this thread, or null: the store then reads the shared file.
    [[nodiscard]] static GivenSnapshotDocument* current();

    /// The document's bytes as `foundation::Data::contentsOf` reads a file, at most
    /// `byteLimit + 1` of them, or nothing; why it is told to a recorder open on the thread.
    [[nodiscard]] std::optional<foundation::Data> contents(std::size_t byteLimit);

  private:
    std::string source_;
    GivenSnapshotDocument* outer_;
    // Standard input, once read: what it held, or why it could not be read.
    bool standardInputRead_ = false;
    std::optional<foundation::Data> standardInput_;
    std::optional<foundation::ReadingProblem> standardInputProblem_;
};

}  // namespace contract
