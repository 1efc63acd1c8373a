#pragma once
// Bytes read from or written to a file. The read is bounded and refuses anything that is not
// a regular file without blocking; the atomic write replaces the target in one step, durable
// unless asked otherwise, or leaves it as it was. No exceptions: failures are an absent value
// or false.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PublicAPI.hpp"
#include "foundation/URL.hpp"

namespace foundation {

/// Bytes, read from a file or to be written to one.
class QUELLIN_PUBLIC_API Data {
  public:
    /// No bytes.
    Data() = default;
    /// These bytes.
    explicit Data(std::string bytes) : bytes_(std::move(bytes)) {}

    /// Reads a whole regular file, holding at most `byteLimit + 1` bytes: a longer file yields
    /// exactly `byteLimit + 1` bytes, so the caller can tell that it is too large without the
    /// process ever loading it. A FIFO, device, socket or folder, a missing file or an I/O
    /// error yields nothing; the open never blocks. A `DiagnosticRecorder` open on the thread
    /// hears why nothing was read, or that the file holds more than `byteLimit` bytes.
    [[nodiscard]] static std::optional<Data> contentsOf(const URL& fileURL, std::size_t byteLimit);
    /// Reads standard input to its end, holding at most `byteLimit + 1` bytes, as `contentsOf`
    /// reads a file: a pipe or a terminal is read as well as a regular file, and waits for its
    /// writer. A closed or unreadable standard input yields nothing; a recorder open on the
    /// thread hears why, or that more than `byteLimit` bytes came.
    [[nodiscard]] static std::optional<Data> contentsOfStandardInput(std::size_t byteLimit);

    /// How `write` replaces a file: atomically, the only way there is.
    enum class WritingOptions { atomic };
    /// Whether a write waits for the disk. Either way a reader sees the old file or the new
    /// one, never a mix; `flushed` also keeps the new one through a crash of the system, which
    /// data kept only in the file needs, and which costs a wait on the disk that a file made
    /// again on demand can do without.
    enum class Durability { flushed, cached };
    /// Writes the bytes to a uniquely named temporary file beside the target, flushes it to
    /// disk (`flushed`), renames it over the target and flushes the folder (`flushed`). On any
    /// failure the temporary file is removed, the target keeps its old content, and the answer
    /// is false. The temporary file is locked (flock) while the write holds it, and a write
    /// first removes the temporary files of its target whose writers were killed before they
    /// could remove them: those whose lock nobody holds.
    [[nodiscard]] bool write(const URL& fileURL, WritingOptions options,
                             Durability durability = Durability::flushed) const;

    /// The number of bytes.
    [[nodiscard]] std::size_t count() const { return bytes_.size(); }
    /// The bytes, valid while the value lives.
    [[nodiscard]] std::string_view bytes() const { return bytes_; }

    /// Equal when they hold the same bytes.
    friend bool operator==(const Data&, const Data&) = default;

  private:
    std::string bytes_;
};

}  // namespace foundation
