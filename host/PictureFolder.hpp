#pragma once
// A private folder (mode 0700) for one request's pictures, removed with everything in it when
// the value goes away: when its pictures are no longer on show, or the request failed. The
// folder is opened once when it is made, and that descriptor is what the host reads the
// pictures through and removes them through: whatever the extension (or a process it left)
// does to the path afterwards, moving the folder or putting a link or another folder in its
// place, never leads the host's reading or removing anywhere else. The descriptor holds the
// folder's lock (foundation/AbandonedFiles.hpp) for as long as the value lives, so that a later
// host can tell a folder whose host was killed from one a running host uses.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/FileDescriptor.hpp"

namespace host {

class PictureFolder {
  public:
    /// Makes `path` (its parent must exist); nothing when it cannot be made.
    [[nodiscard]] static std::optional<PictureFolder> create(const std::filesystem::path& path);
    /// Makes a folder of a new, unique name starting with `prefix` inside `parent`.
    [[nodiscard]] static std::optional<PictureFolder> createUnique(
        const std::filesystem::path& parent, const std::string& prefix);
    /// Takes over a folder that a host now gone left at `path`, found open (and locked) as
    /// `descriptor` by `foundation::claimAbandoned`: it is removed as the value goes away.
    [[nodiscard]] static std::optional<PictureFolder> takeOver(
        const std::filesystem::path& path, foundation::FileDescriptor descriptor);
    ~PictureFolder();
    PictureFolder(PictureFolder&& other) noexcept = default;
    PictureFolder& operator=(PictureFolder&& other) noexcept;
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    /// The folder as it was made, without symbolic links.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// The folder made, wherever its path leads now.
    [[nodiscard]] int descriptor() const { return descriptor_.get(); }
    /// True while `path()` still names the folder made: it was neither moved nor replaced.
    [[nodiscard]] bool isInPlace() const;

  private:
    PictureFolder(std::filesystem::path path, foundation::FileDescriptor descriptor, dev_t device,
                  ino_t inode)
        : path_(std::move(path)),
          descriptor_(std::move(descriptor)),
          device_(device),
          inode_(inode) {}
    /// Owns a folder just made; removes it again when it cannot be opened.
    [[nodiscard]] static std::optional<PictureFolder> adopt(const std::filesystem::path& made);
    void remove();

    std::filesystem::path path_;
    foundation::FileDescriptor descriptor_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace host
