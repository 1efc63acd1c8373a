#pragma once
// A rigged extension bundle in a test's folder: the platform's launcher copied in as
// quellin-widgets beside the rigged library as libQuellinWidgets.so, an Info.plist that names an
// app group, and the behaviour file that rigs it (see rigged/RiggedExtension.cpp). Also writes
// snapshot files the way the companion app does.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class RiggedBundle {
  public:
    static constexpr const char* kAppGroup = "group.com.quellin.hosttests";

    /// Makes the bundle in `folder` (created); `appGroup` empty: an Info.plist without one.
    explicit RiggedBundle(const std::filesystem::path& folder,
                          const std::string& appGroup = kAppGroup);

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path launcher() const { return folder_ / "quellin-widgets"; }
    /// The snapshot file of the bundle's app group under `dataHome`.
    [[nodiscard]] std::filesystem::path snapshotFile(const std::filesystem::path& dataHome) const;
    /// Rigs the next runs; the file is replaced in one step, so a run never reads half of it.
    void rig(const nlohmann::json& behaviour) const;
    struct Run {
        int pid = 0;
        std::vector<std::string> arguments;
    };
    /// Every run so far, oldest first, as the runs logged themselves in the bundle: only a run
    /// outside a sandbox can (in one, the bundle is read-only), as the runner's own tests run.
    [[nodiscard]] std::vector<Run> runs() const;
    /// Writes `name` in the bundle: a shell script that runs the rigged launcher as its child,
    /// without `exec`, as a careless launcher script would. The rigged run logs the child's id.
    [[nodiscard]] std::filesystem::path writeWrapperWithoutExec(const std::string& name) const;

  private:
    std::filesystem::path folder_;
    std::string appGroup_;
};

/// Replaces `file` with `contents` as the companion app does: written beside it, then renamed
/// over it. Makes the folder when it is missing.
void replaceFileAtomically(const std::filesystem::path& file, std::string_view contents);

/// A snapshot document with the given progress, reported at `updatedAt` (seconds since 2001).
[[nodiscard]] std::string snapshotDocument(double updatedAt, double progress,
                                           const std::string& status = "Spoofing");

}  // namespace testing_support
