#include "foundation/URL.hpp"

#include <uriparser/Uri.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "foundation/HexDigits.hpp"

namespace foundation {
namespace {

/// Owns the members of a parsed `UriUriA` and frees them on every way out.
class ParsedURI {
  public:
    ParsedURI() = default;
    ~ParsedURI() {
        if (parsed_) uriFreeUriMembersA(&uri_);
    }
    ParsedURI(const ParsedURI&) = delete;
    ParsedURI& operator=(const ParsedURI&) = delete;

    [[nodiscard]] bool parse(std::string_view text) {
        // uriparser wants a real pointer even for empty input.
        const char* first = text.empty() ? "" : text.data();
        const char* errorPosition = nullptr;
        parsed_ =
            uriParseSingleUriExA(&uri_, first, first + text.size(), &errorPosition) == URI_SUCCESS;
        return parsed_;
    }
    [[nodiscard]] const UriUriA& uri() const { return uri_; }

  private:
    UriUriA uri_{};
    bool parsed_ = false;
};

// uriparser marks an absent component with a null `first`; a present one, even empty, points
// into the parsed text.
std::optional<std::string> component(const UriTextRangeA& range) {
    if (range.first == nullptr) return std::nullopt;
    return std::string(range.first, range.afterLast);
}

/// The path as written: everything after the scheme and the authority, up to the query or
/// fragment. Taken from the text rather than from uriparser's segment list, whose empty
/// segments point at a shared static string instead of into the text.
std::string_view pathAsWritten(std::string_view text, const UriUriA& uri) {
    std::size_t position = 0;
    if (uri.scheme.first != nullptr) {
        position =
            static_cast<std::size_t>(uri.scheme.afterLast - uri.scheme.first) + 1;  // past ':'
    }
    if (text.substr(position, 2) == "//") {
        // RFC 3986: the authority runs to the next "/", "?" or "#".
        position = text.find_first_of("/?#", position + 2);
        if (position == std::string_view::npos) return {};
    }
    const std::size_t end = text.find_first_of("?#", position);
    return text.substr(position,
                       end == std::string_view::npos ? std::string_view::npos : end - position);
}

// Which bytes may stand unescaped in a path segment: RFC 3986 "pchar" less percent escapes,
// that is the unreserved characters, the sub-delimiters, ":" and "@". A table, because the
// file URLs of the store are built on a hot path.
constexpr std::array<bool, 256> kSegmentCharacters = [] {
    std::array<bool, 256> allowed{};
    for (int c = 'A'; c <= 'Z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
    for (int c = 'a'; c <= 'z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
    for (int c = '0'; c <= '9'; ++c) allowed[static_cast<std::size_t>(c)] = true;
    for (const char c : std::string_view("-._~!$&'()*+,;=:@"))
        allowed[static_cast<unsigned char>(c)] = true;
    return allowed;
}();

/// Percent-encodes every byte that may not stand in a path segment; "/" is kept only when
/// `keepSlash`, so an encoded component can never add or climb folders.
void appendPercentEncoded(std::string& out, std::string_view text, bool keepSlash) {
    const auto isKept = [keepSlash](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return kSegmentCharacters[c] || (keepSlash && c == '/');
    };
    std::size_t position = 0;
    while (position < text.size()) {
        // Copy each run of plain characters in one go; escapes are rare in practice.
        std::size_t runEnd = position;
        while (runEnd < text.size() && isKept(text[runEnd])) ++runEnd;
        out.append(text.data() + position, runEnd - position);
        if (runEnd == text.size()) break;
        const auto c = static_cast<unsigned char>(text[runEnd]);
        out.push_back('%');
        appendHexByte(out, c);
        position = runEnd + 1;
    }
}

}  // namespace

std::optional<URL> URL::fromString(std::string_view text) {
    // uriparser stops at nothing, but a NUL can never reach a file system or a peer intact.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // An empty reference is valid RFC 3986, but the platform's URL(string:) refuses it.
    if (text.empty()) return std::nullopt;
    ParsedURI parsed;
    if (!parsed.parse(text)) return std::nullopt;
    const UriUriA& uri = parsed.uri();

    URL url;
    url.text_ = std::string(text);
    url.scheme_ = component(uri.scheme);
    if (std::optional<std::string> userInfo = component(uri.userInfo)) {
        const std::size_t colon = userInfo->find(':');
        if (colon == std::string::npos) {
            url.user_ = std::move(*userInfo);
        } else {
            url.user_ = userInfo->substr(0, colon);
            url.password_ = userInfo->substr(colon + 1);
        }
    }
    url.host_ = component(uri.hostText);
    url.port_ = component(uri.portText);
    url.path_ = std::string(pathAsWritten(text, uri));
    url.query_ = component(uri.query);
    url.fragment_ = component(uri.fragment);
    return url;
}

URL URL::fileURL(std::string_view absolutePath, bool isDirectory) {
    std::string madeAbsolute;
    if (absolutePath.empty() || absolutePath.front() != '/') {
        std::error_code error;
        const std::filesystem::path absolute =
            std::filesystem::absolute(std::string(absolutePath), error);
        // Appended rather than written as "/" + std::string(...): GCC 12 at -O3 reports that
        // prepend as an overlapping copy (-Wrestrict), a false warning (GCC bug 105651).
        madeAbsolute = error ? std::string("/").append(absolutePath) : absolute.string();
        absolutePath = madeAbsolute;
    }

    // Built directly rather than parsed: this sits on the hot path of the store, and the
    // encoded path is valid by construction ("file://" + an empty host + an absolute path).
    constexpr std::string_view kPrefix = "file://";
    URL url;
    url.text_.reserve(kPrefix.size() + absolutePath.size() + 16);
    url.text_.append(kPrefix);
    appendPercentEncoded(url.text_, absolutePath, /*keepSlash=*/true);
    if (isDirectory && url.text_.back() != '/') url.text_.push_back('/');
    url.path_.assign(url.text_, kPrefix.size());
    url.scheme_ = "file";
    url.host_ = std::string();
    return url;
}

std::string URL::fileSystemPath() const {
    std::string decoded;
    decoded.reserve(path_.size());
    for (std::size_t i = 0; i < path_.size(); ++i) {
        if (path_[i] == '%' && i + 2 < path_.size()) {
            const int high = hexDigitValue(static_cast<unsigned char>(path_[i + 1]));
            const int low = hexDigitValue(static_cast<unsigned char>(path_[i + 2]));
            const char byte = static_cast<char>(high * 16 + low);
            // An escaped "/" stays escaped: a file name cannot hold one, and decoding it would
            // turn one path component into several. An escaped NUL stays too, so the path
            // never ends early at a system call.
            if (high >= 0 && low >= 0 && byte != '/' && byte != '\0') {
                decoded.push_back(byte);
                i += 2;
                continue;
            }
        }
        decoded.push_back(path_[i]);
    }
    return decoded;
}

URL URL::appendingPathComponent(std::string_view component) const {
    // The query and the fragment are the text's suffix; the new segment goes just before them.
    const std::size_t suffixLength =
        (query_ ? query_->size() + 1 : 0) + (fragment_ ? fragment_->size() + 1 : 0);
    const std::size_t pathEnd = text_.size() - suffixLength;

    std::string text;
    text.reserve(text_.size() + component.size() * 3 + 1);
    text.append(text_, 0, pathEnd);
    if (path_.empty() || path_.back() != '/') text.push_back('/');
    appendPercentEncoded(text, component, /*keepSlash=*/false);
    text.append(text_, pathEnd, std::string::npos);

    // Every byte of the new segment is escaped or unreserved, so the result needs no second
    // parse: only the text and the path change. This runs on every read of the shared file.
    URL result = *this;
    result.text_ = std::move(text);
    if (result.path_.empty() || result.path_.back() != '/') result.path_.push_back('/');
    appendPercentEncoded(result.path_, component, /*keepSlash=*/false);
    return result;
}

}  // namespace foundation
