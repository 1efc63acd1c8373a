#pragma once
// A parsed RFC 3986 URL. Every component is reported as absent or present; a present
// component may be empty ("quellin://map?" has an empty query). Values are immutable.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/PublicAPI.hpp"

namespace foundation {

/// A URL, split into its components when it is parsed.
class QUELLIN_PUBLIC_API URL {
  public:
    /// Parses `text` as a URI reference; nothing when it is not one.
    [[nodiscard]] static std::optional<URL> fromString(std::string_view text);
    /// A file URL for an absolute path; a folder path gets a trailing slash.
    [[nodiscard]] static URL fileURL(std::string_view absolutePath, bool isDirectory = false);

    /// The URL as text.
    [[nodiscard]] const std::string& absoluteString() const { return text_; }
    /// The scheme ("quellin", "file"), as written.
    [[nodiscard]] const std::optional<std::string>& scheme() const { return scheme_; }
    /// The user name before the host, if any.
    [[nodiscard]] const std::optional<std::string>& user() const { return user_; }
    /// The password after the user name, if any.
    [[nodiscard]] const std::optional<std::string>& password() const { return password_; }
    /// The host, as written.
    [[nodiscard]] const std::optional<std::string>& host() const { return host_; }
    /// The port, as written.
    [[nodiscard]] const std::optional<std::string>& port() const { return port_; }
    /// The path as written, empty when there is none.
    [[nodiscard]] const std::string& path() const { return path_; }
    /// The query after "?", if any.
    [[nodiscard]] const std::optional<std::string>& query() const { return query_; }
    /// The fragment after "#", if any.
    [[nodiscard]] const std::optional<std::string>& fragment() const { return fragment_; }

    /// Whether the scheme is "file".
    [[nodiscard]] bool isFileURL() const { return scheme_ && *scheme_ == "file"; }
    /// The path of a file URL without percent escapes, ready for the file system. An escaped
    /// "/" or NUL is kept escaped, so one URL path segment stays one file-name component.
    [[nodiscard]] std::string fileSystemPath() const;
    /// This URL with `component` added as a last path segment; the component is escaped, so
    /// a "/" in it can never climb or descend folders.
    [[nodiscard]] URL appendingPathComponent(std::string_view component) const;

    /// Equal when their texts are.
    friend bool operator==(const URL& a, const URL& b) { return a.text_ == b.text_; }

  private:
    URL() = default;
    std::string text_;
    std::optional<std::string> scheme_, user_, password_, host_, port_, query_, fragment_;
    std::string path_;
};

}  // namespace foundation
