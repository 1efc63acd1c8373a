#pragma once
// A private folder (mode 0700) for one request's pictures, removed with everything in it when
// the value goes away: when its pictures are no longer on show, or the request failed.

#include <filesystem>
#include <optional>
#include <string>

namespace host {

class PictureFolder {
  public:
    /// Makes `path` (its parent must exist); nothing when it cannot be made.
    [[nodiscard]] static std::optional<PictureFolder> create(const std::filesystem::path& path);
    /// Makes a folder of a new, unique name starting with `prefix` inside `parent`.
    [[nodiscard]] static std::optional<PictureFolder> createUnique(
        const std::filesystem::path& parent, const std::string& prefix);
    ~PictureFolder();
    PictureFolder(PictureFolder&& other) noexcept;
    PictureFolder& operator=(PictureFolder&& other) noexcept;
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    /// The folder, without symbolic links.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    explicit PictureFolder(std::filesystem::path path) : path_(std::move(path)) {}
    /// Owns a folder just made; removes it again when it cannot be resolved.
    [[nodiscard]] static std::optional<PictureFolder> adopt(const std::filesystem::path& made);
    std::filesystem::path path_;
};

}  // namespace host
