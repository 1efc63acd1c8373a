#pragma once
// A localization key of the bundle's string table, possibly built by interpolation: the key
// holds one "%@" for each interpolated string value, and the values travel beside it.

#include <initializer_list>
#include <string>
#include <vector>

namespace ui {

class LocalizedStringKey {
  public:
    /// A plain key: `Text("Quellin")`.
    LocalizedStringKey(std::string key) : key_(std::move(key)) {}  // NOLINT: literals convert
    LocalizedStringKey(const char* key) : key_(key) {}             // NOLINT: literals convert

    /// An interpolated key such as "%@ · %@" with its values in order. Each "%@" of the
    /// pattern takes the next value.
    [[nodiscard]] static LocalizedStringKey interpolated(std::string pattern,
                                                         std::vector<std::string> values) {
        LocalizedStringKey key(std::move(pattern));
        key.arguments_ = std::move(values);
        return key;
    }

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }

    friend bool operator==(const LocalizedStringKey&, const LocalizedStringKey&) = default;

  private:
    std::string key_;
    std::vector<std::string> arguments_;
};

}  // namespace ui
