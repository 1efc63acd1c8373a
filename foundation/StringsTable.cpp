#include "foundation/StringsTable.hpp"

#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "foundation/HexDigits.hpp"
#include "foundation/LocaleServices.hpp"

namespace foundation {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

[[nodiscard]] bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
[[nodiscard]] bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
[[nodiscard]] bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

[[nodiscard]] std::u32string decodeTableText(std::string_view bytes) {
    return LocaleServices::shared().decodedTableText(bytes);
}

[[nodiscard]] std::string encodeUTF8(std::u32string_view text) {
    return LocaleServices::shared().utf8(text);
}

[[nodiscard]] bool isUnquotedStringCharacter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '/' || c == ':' || c == '-';
}

// A recursive-descent reader of the old-style property-list form that string tables use.
// Every read checks the end of input first, so no input can run it past its buffer.
class StringsTableParser {
  public:
    explicit StringsTableParser(std::u32string text) : text_(std::move(text)) {}

    [[nodiscard]] StringsTable parse() {
        StringsTable entries;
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
                for (int more = 0; more < 2 && !atEnd() && peek() >= U'0' && peek() <= U'7';
                     ++more) {
                    code = code * 8 + (text_[position_++] - U'0');
                }
                value.push_back(code);
                continue;
            }
            switch (escaped) {
                case U'n':
                    value.push_back(U'\n');
                    break;
                case U't':
                    value.push_back(U'\t');
                    break;
                case U'r':
                    value.push_back(U'\r');
                    break;
                case U'a':
                    value.push_back(U'\a');
                    break;
                case U'b':
                    value.push_back(U'\b');
                    break;
                case U'f':
                    value.push_back(U'\f');
                    break;
                case U'v':
                    value.push_back(U'\v');
                    break;
                // \" \\ \' and any other escaped character stand for themselves.
                default:
                    value.push_back(escaped);
                    break;
            }
        }
        return std::nullopt;  // the closing quote never came
    }

    std::u32string text_;
    std::size_t position_ = 0;
};

}  // namespace

StringsTable parseStringsTable(std::string_view bytes) {
    return StringsTableParser(decodeTableText(bytes)).parse();
}

}  // namespace foundation
