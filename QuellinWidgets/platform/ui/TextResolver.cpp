#include "QuellinWidgets/platform/ui/TextResolver.hpp"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/foundation/Data.hpp"
#include "QuellinWidgets/platform/foundation/URL.hpp"
#include "QuellinWidgets/platform/ui/ShortTimeFormatter.hpp"

namespace ui {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

[[nodiscard]] bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
[[nodiscard]] bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUTF8(std::string& out, char32_t c) {
    // Lone surrogates and values beyond Unicode cannot be encoded; showing U+FFFD keeps the
    // rest of the text readable and the output valid UTF-8 for the JSON writer and Pango.
    if (isSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

[[nodiscard]] std::string encodeUTF8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUTF8(out, c);
    return out;
}

// Each malformed sequence (stray continuation byte, overlong form, encoded surrogate, cut-off
// tail) becomes one U+FFFD, so a damaged table still parses and yields valid text.
[[nodiscard]] std::u32string decodeUTF8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + taken]);
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3F);
            ++taken;
        }
        if (taken < length || c < minimum || c > 0x10FFFF || isSurrogate(c)) {
            out.push_back(kReplacementCharacter);
        } else {
            out.push_back(c);
        }
        i += taken;
    }
    return out;
}

[[nodiscard]] std::u32string decodeUTF16(std::string_view bytes, bool bigEndian) {
    std::u32string out;
    out.reserve(bytes.size() / 2);
    const std::size_t unitCount = bytes.size() / 2;
    auto unitAt = [&](std::size_t index) {
        const auto first = static_cast<unsigned char>(bytes[2 * index]);
        const auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
        return bigEndian ? static_cast<char32_t>((first << 8) | second)
                         : static_cast<char32_t>((second << 8) | first);
    };
    for (std::size_t i = 0; i < unitCount; ++i) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 1 < unitCount && isLowSurrogate(unitAt(i + 1))) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            out.push_back(isSurrogate(unit) ? kReplacementCharacter : unit);
        }
    }
    // A dangling odd byte cannot be half a character of anything readable.
    if (bytes.size() % 2 != 0) out.push_back(kReplacementCharacter);
    return out;
}

[[nodiscard]] std::u32string decodeTableText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return decodeUTF8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return decodeUTF16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return decodeUTF16(bytes.substr(2), true);
    return decodeUTF8(bytes);
}

[[nodiscard]] bool isUnquotedStringCharacter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.' || c == '$' || c == '/' || c == ':' || c == '-';
}

[[nodiscard]] int hexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// A recursive-descent reader of the old-style property-list form that string tables use.
// Every read checks the end of input first, so no input can run it past its buffer.
class StringsTableParser {
public:
    explicit StringsTableParser(std::u32string text) : text_(std::move(text)) {}

    [[nodiscard]] std::map<std::string, std::string, std::less<>> parse() {
        std::map<std::string, std::string, std::less<>> entries;
        if (!skipTrivia()) return entries;
        // Tables are usually a bare list of pairs, but a whole dictionary in braces is the
        // same format and some tools write it that way.
        const bool braced = peek() == U'{';
        if (braced) ++position_;
        while (skipTrivia() && !atEnd()) {
            if (braced && peek() == U'}') break;
            std::optional<std::u32string> key = readString();
            if (!key || !skipTrivia() || atEnd()) break;
            if (peek() == U';') {
                // `"key";` is shorthand for a key that translates to itself.
                ++position_;
                entries.insert_or_assign(encodeUTF8(*key), encodeUTF8(*key));
                continue;
            }
            if (peek() != U'=') break;
            ++position_;
            if (!skipTrivia()) break;
            std::optional<std::u32string> value = readString();
            if (!value || !skipTrivia() || atEnd() || peek() != U';') break;
            ++position_;
            // A later entry for the same key replaces the earlier one, as a dictionary does.
            entries.insert_or_assign(encodeUTF8(*key), encodeUTF8(*value));
        }
        return entries;
    }

private:
    [[nodiscard]] bool atEnd() const { return position_ >= text_.size(); }
    [[nodiscard]] char32_t peek(std::size_t ahead = 0) const {
        return position_ + ahead < text_.size() ? text_[position_ + ahead] : U'\0';
    }

    /// Skips white space and comments; false when a block comment never ends.
    [[nodiscard]] bool skipTrivia() {
        while (!atEnd()) {
            const char32_t c = peek();
            if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' ||
                c == 0x2028 || c == 0x2029 || c == 0xFEFF) {
                ++position_;
            } else if (c == U'/' && peek(1) == U'*') {
                const std::size_t end = text_.find(U"*/", position_ + 2);
                if (end == std::u32string::npos) {
                    position_ = text_.size();
                    return false;
                }
                position_ = end + 2;
            } else if (c == U'/' && peek(1) == U'/') {
                while (!atEnd() && peek() != U'\n' && peek() != U'\r') ++position_;
            } else {
                break;
            }
        }
        return true;
    }

    [[nodiscard]] std::optional<std::u32string> readString() {
        if (atEnd()) return std::nullopt;
        if (peek() == U'"') {
            ++position_;
            return readQuotedString();
        }
        std::u32string word;
        while (!atEnd() && isUnquotedStringCharacter(peek())) word.push_back(text_[position_++]);
        if (word.empty()) return std::nullopt;
        return word;
    }

    // Reads up to the closing quote; `position_` is just past the opening one.
    [[nodiscard]] std::optional<std::u32string> readQuotedString() {
        std::u32string value;
        // \U escapes give UTF-16 code units; a high one waits here (0: none) for its partner.
        char32_t pendingHighSurrogate = 0;
        auto flushPending = [&] {
            if (pendingHighSurrogate != 0) value.push_back(kReplacementCharacter);
            pendingHighSurrogate = 0;
        };
        while (!atEnd()) {
            const char32_t c = text_[position_++];
            if (c == U'"') {
                flushPending();
                return value;
            }
            if (c != U'\\') {
                flushPending();
                value.push_back(c);
                continue;
            }
            if (atEnd()) break;
            const char32_t escaped = text_[position_++];
            if (escaped == U'U' || escaped == U'u') {
                char32_t unit = 0;
                int digits = 0;
                while (digits < 4 && !atEnd() && hexDigitValue(peek()) >= 0) {
                    unit = unit * 16 + static_cast<char32_t>(hexDigitValue(text_[position_++]));
                    ++digits;
                }
                if (digits == 0) {
                    flushPending();
                    value.push_back(escaped);
                } else if (isHighSurrogate(unit)) {
                    flushPending();
                    pendingHighSurrogate = unit;
                } else if (isLowSurrogate(unit) && pendingHighSurrogate != 0) {
                    value.push_back(0x10000 + ((pendingHighSurrogate - 0xD800) << 10) +
                                    (unit - 0xDC00));
                    pendingHighSurrogate = 0;
                } else {
                    flushPending();
                    value.push_back(isSurrogate(unit) ? kReplacementCharacter : unit);
                }
                continue;
            }
            flushPending();
            if (escaped >= U'0' && escaped <= U'7') {
                // Up to three octal digits name one character, as in C.
                char32_t code = escaped - U'0';
                for (int more = 0; more < 2 && !atEnd() && peek() >= U'0' && peek() <= U'7'; ++more) {
                    code = code * 8 + (text_[position_++] - U'0');
                }
                value.push_back(code);
                continue;
            }
            switch (escaped) {
                case U'n': value.push_back(U'\n'); break;
                case U't': value.push_back(U'\t'); break;
                case U'r': value.push_back(U'\r'); break;
                case U'a': value.push_back(U'\a'); break;
                case U'b': value.push_back(U'\b'); break;
                case U'f': value.push_back(U'\f'); break;
                case U'v': value.push_back(U'\v'); break;
                // \" \\ \' and any other escaped character stand for themselves.
                default: value.push_back(escaped); break;
            }
        }
        return std::nullopt;  // the closing quote never came
    }

    std::u32string text_;
    std::size_t position_ = 0;
};

// Tables larger than this are not string tables a widget ships; refusing them keeps a broken
// or hostile bundle from making each render load megabytes.
constexpr std::size_t kStringsTableByteLimit = 8 * 1024 * 1024;

[[nodiscard]] bool isSafePathComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

/// The `.lproj` folder names to try for `locale`, most specific first, without repeats.
[[nodiscard]] std::vector<std::string> tableLanguages(std::string_view locale,
                                                      const std::optional<std::string>& developmentRegion) {
    // "de_DE@calendar=gregorian" or a POSIX "de_DE.UTF-8" name the same language folders.
    const std::string identifier(locale.substr(0, locale.find_first_of("@.")));
    std::string hyphenated = identifier;
    for (char& c : hyphenated) {
        if (c == '_') c = '-';
    }
    const std::string language = identifier.substr(0, identifier.find_first_of("_-"));

    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (!isSafePathComponent(name)) return;
        for (const std::string& known : names) {
            if (known == name) return;
        }
        names.push_back(name);
    };
    add(identifier);
    add(hyphenated);  // newer bundles name regional folders "pt-BR.lproj"
    add(language);
    if (developmentRegion) add(*developmentRegion);
    return names;
}

[[nodiscard]] std::optional<std::map<std::string, std::string, std::less<>>> loadStringsTable(
    const std::filesystem::path& path) {
    const std::optional<foundation::Data> data =
        foundation::Data::contentsOf(foundation::URL::fileURL(path.string()), kStringsTableByteLimit);
    if (!data || data->count() > kStringsTableByteLimit) return std::nullopt;
    return parseStringsTable(data->bytes());
}

// Foundation counts from 2001, ICU from 1970 in milliseconds.
constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

std::map<std::string, std::string, std::less<>> parseStringsTable(std::string_view bytes) {
    return StringsTableParser(decodeTableText(bytes)).parse();
}

std::string formatWithStrings(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    std::size_t nextValue = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '@') {
            if (nextValue < values.size()) {
                out += values[nextValue];
            } else {
                out += "%@";
            }
            ++nextValue;
            i += 2;
            continue;
        }
        // A positional placeholder "%N$@"; N counts from 1.
        std::size_t digitsEnd = i + 1;
        std::size_t position = 0;
        bool tooLarge = false;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') {
            if (position > values.size()) tooLarge = true;  // no value can match; stop growing
            if (!tooLarge) position = position * 10 + static_cast<std::size_t>(format[digitsEnd] - '0');
            ++digitsEnd;
        }
        const bool positional = digitsEnd > i + 1 && digitsEnd + 1 < format.size() &&
                                format[digitsEnd] == '$' && format[digitsEnd + 1] == '@';
        if (positional) {
            const std::size_t end = digitsEnd + 2;
            if (!tooLarge && position >= 1 && position <= values.size()) {
                out += values[position - 1];
            } else {
                out.append(format.substr(i, end - i));
            }
            i = end;
            continue;
        }
        // Any other conversion has no string value to take; it is shown as written.
        out.push_back('%');
        ++i;
    }
    return out;
}

struct TextResolver::Impl {
    std::string locale;
    std::string timeZone;
    const foundation::Bundle* bundle = nullptr;

    std::once_flag tablesLoaded;
    std::vector<std::map<std::string, std::string, std::less<>>> tables;  // in lookup order

    std::once_flag formatterFound;
    std::shared_ptr<const ShortTimeFormatter> timeFormatter;

    void loadTables() {
        // The main bundle is only touched when a key is looked up, so resolvers for verbatim
        // texts and times never read an Info dictionary.
        const foundation::Bundle& source = bundle != nullptr ? *bundle : foundation::Bundle::main();
        for (const std::string& language :
             tableLanguages(locale, source.string("CFBundleDevelopmentRegion"))) {
            const std::filesystem::path path =
                source.bundlePath() / (language + ".lproj") / "Localizable.strings";
            if (auto table = loadStringsTable(path)) tables.push_back(std::move(*table));
        }
    }

    [[nodiscard]] const std::string* lookUp(std::string_view key) {
        std::call_once(tablesLoaded, [this] { loadTables(); });
        for (const auto& table : tables) {
            if (auto found = table.find(key); found != table.end()) return &found->second;
        }
        return nullptr;
    }

    [[nodiscard]] std::string formatTime(foundation::Date date) {
        const double milliseconds = date.timeIntervalSince1970() * kMillisecondsPerSecond;
        if (!std::isfinite(milliseconds)) return {};
        std::call_once(formatterFound, [this] { timeFormatter = ShortTimeFormatter::shared(locale, timeZone); });
        return timeFormatter->format(milliseconds);
    }
};

TextResolver::TextResolver(const EnvironmentValues& environment) : impl_(std::make_unique<Impl>()) {
    impl_->locale = environment.locale;
    impl_->timeZone = environment.timeZone;
    impl_->bundle = environment.bundle;
}

TextResolver::~TextResolver() = default;
TextResolver::TextResolver(TextResolver&&) noexcept = default;
TextResolver& TextResolver::operator=(TextResolver&&) noexcept = default;

const std::string& TextResolver::locale() const { return impl_->locale; }

std::string TextResolver::resolve(const TextContent& text) const {
    if (const auto* key = std::get_if<LocalizedStringKey>(&text)) return resolve(*key);
    if (const auto* date = std::get_if<DateText>(&text)) return resolve(*date);
    return std::get<Verbatim>(text).text;
}

std::string TextResolver::resolve(const LocalizedStringKey& key) const {
    const std::string* translation = impl_->lookUp(key.key());
    return formatWithStrings(translation != nullptr ? *translation : key.key(), key.arguments());
}

std::string TextResolver::resolve(const DateText& date) const {
    switch (date.style) {
        case DateStyle::time: return impl_->formatTime(date.date);
    }
    return {};
}

}  // namespace ui
