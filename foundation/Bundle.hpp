#pragma once
// A bundle: a folder holding an executable, its Info.plist and its resources. The main bundle
// is the folder of the running executable; its Info dictionary is read once, on first use, as
// the platform does, and is shared read-only afterwards (thread-safe).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace foundation {

/// A typed value of a property list. Only the types the system reads are kept apart; every
/// other value (data, dates, arrays, dictionaries) is `OtherPropertyListValue`.
struct OtherPropertyListValue {
    friend bool operator==(OtherPropertyListValue, OtherPropertyListValue) = default;
};
using PropertyListValue =
    std::variant<std::string, double, std::int64_t, bool, OtherPropertyListValue>;

class Bundle {
  public:
    /// The bundle of the running executable (the folder of /proc/self/exe).
    // Each library linked with these services (the extension and its drawing library) makes its
    // own; they agree because both come from the executable alone, never from a setting.
    [[nodiscard]] static const Bundle& main();
    /// A bundle at any folder; its Info.plist is read now. A missing or unreadable Info.plist
    /// gives an empty Info dictionary.
    [[nodiscard]] static Bundle atPath(const std::filesystem::path& folder);

    [[nodiscard]] const std::filesystem::path& bundlePath() const { return path_; }
    /// The Info dictionary value for `key`, typed as stored; nothing when absent.
    [[nodiscard]] std::optional<PropertyListValue> object(
        std::string_view forInfoDictionaryKey) const;
    /// The Info dictionary value for `key` when it is a text, else nothing.
    [[nodiscard]] std::optional<std::string> string(std::string_view forInfoDictionaryKey) const;
    /// The path of a resource file inside the bundle, or nothing when it does not exist.
    [[nodiscard]] std::optional<std::filesystem::path> pathForResource(
        const std::filesystem::path& relativePath) const;

  private:
    /// Tells an open diagnostic recorder which value a lookup found.
    static void noteLookup(std::string_view key, const PropertyListValue* value);

    std::filesystem::path path_;
    std::map<std::string, PropertyListValue, std::less<>> info_;
};

}  // namespace foundation
