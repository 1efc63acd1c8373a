#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// value goes away. Tests use real files in it.

#include <filesystem>
#include <string_view>

namespace testing_support {

class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Writes `contents` to `relative` inside the folder, creating folders on the way.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view contents) const;

  private:
    std::filesystem::path path_;
};

/// Reads a whole file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::filesystem::path& path);

/// Sets an environment variable for the life of the value and restores the old one after.
class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(const char* name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  private:
    std::string name_;
    bool hadValue_ = false;
    std::string oldValue_;
};

}  // namespace testing_support
