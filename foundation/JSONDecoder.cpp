#include "foundation/JSONDecoder.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>

#include "foundation/DiagnosticReporter.hpp"

namespace foundation {
namespace {

using json = nlohmann::json;

/// Collects the scalar members of the top-level object straight from the parser's events, so
/// no document tree is ever built. Anything deeper than the top level only moves the depth
/// counter; a member whose value is an object or an array is recorded once as NotAScalar.
class TopLevelMembersHandler {
  public:
    explicit TopLevelMembersHandler(KeyedDecodingContainer& container) : container_(container) {}

    bool null() { return scalar(KeyedDecodingContainer::Null{}); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(json::number_integer_t value) { return scalar(static_cast<double>(value)); }
    bool number_unsigned(json::number_unsigned_t value) {
        return scalar(static_cast<double>(value));
    }
    bool number_float(json::number_float_t value, const json::string_t& /*text*/) {
        return scalar(value);
    }
    bool string(json::string_t& value) { return scalar(std::move(value)); }
    bool binary(json::binary_t& /*value*/) { return false; }  // never produced by the text parser

    bool start_object(std::size_t /*elements*/) { return open(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) {
        if (depth_ == 0)
            return refuseTopLevel("an array");  // the top-level value must be an object
        return open();
    }
    bool end_array() { return close(); }

    bool key(json::string_t& value) {
        // The lexer clears its buffer before the next token, so taking the text is safe.
        if (depth_ == 1) currentKey_ = std::move(value);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::detail::exception& error) {
        if (DiagnosticReporter::isRecording()) {
            // nlohmann counts the bytes read, the one that broke the document included.
            const std::size_t byte = position > 0 ? position - 1 : 0;
            ReadingProblem problem{ReadingProblem::Reason::notJSON,
                                   "the document is not valid JSON at byte " +
                                       std::to_string(byte) + parserExplanation(error.what())};
            problem.byte = byte;
            DiagnosticReporter::report(std::move(problem));
        }
        return false;
    }

    [[nodiscard]] bool sawWholeObject() const { return finished_; }

  private:
    /// ": invalid literal" from nlohmann's "... parse error at line 1, column 3: syntax error
    /// while parsing object key - invalid literal; last read: '{no'; ...", or nothing.
    static std::string parserExplanation(std::string_view message) {
        const std::size_t dash = message.find(" - ");
        if (dash == std::string_view::npos) return {};
        std::string_view explanation = message.substr(dash + 3);
        explanation = explanation.substr(0, explanation.find(';'));
        return explanation.empty() ? std::string() : ": " + std::string(explanation);
    }

    bool refuseTopLevel(const char* found) {
        if (DiagnosticReporter::isRecording()) {
            DiagnosticReporter::report(
                {ReadingProblem::Reason::notAnObject,
                 std::string("the document is ") + found + ", not a JSON object"});
        }
        return false;
    }

    template <class Value>
    static const char* kindOf() {
        if constexpr (std::is_same_v<Value, KeyedDecodingContainer::Null>) return "null";
        if constexpr (std::is_same_v<Value, bool>) return "true or false";
        if constexpr (std::is_same_v<Value, double>) return "a number";
        return "a string";
    }

    template <class Value>
    bool scalar(Value&& value) {
        if (depth_ == 0)
            return refuseTopLevel(kindOf<std::decay_t<Value>>());  // a bare scalar is not an object
        if (depth_ == 1) container_.emplace(std::move(currentKey_), std::forward<Value>(value));
        return true;
    }

    bool open() {
        if (depth_ == 1)
            container_.emplace(std::move(currentKey_), KeyedDecodingContainer::NotAScalar{});
        ++depth_;
        return true;
    }

    bool close() {
        --depth_;
        if (depth_ == 0) finished_ = true;
        return true;
    }

    KeyedDecodingContainer& container_;
    std::string currentKey_;
    std::size_t depth_ = 0;
    bool finished_ = false;
};

}  // namespace

const KeyedDecodingContainer::Value* KeyedDecodingContainer::find(std::string_view key) const {
    // From the back: when a key repeats, the last member counts.
    for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
        if (member->first == key) return &member->second;
    }
    return nullptr;
}

void KeyedDecodingContainer::reportRefusal(std::string_view key, const Value* value,
                                           const char* expected, bool nullAllowed) {
    if (!DiagnosticReporter::isRecording()) return;
    std::string quotedKey = "\"";
    quotedKey.append(key).append("\"");
    const std::string wanted = std::string(expected) + (nullAllowed ? " or null" : "");
    ReadingProblem problem;
    problem.member = std::string(key);
    if (value == nullptr) {
        problem.reason = ReadingProblem::Reason::missingMember;
        problem.message = "the member " + quotedKey + " is missing";
    } else if (std::holds_alternative<Null>(*value)) {
        problem.reason = ReadingProblem::Reason::nullMember;
        problem.message = "the member " + quotedKey + " is null; it must be a " + wanted;
        problem.expected = wanted;
    } else {
        const char* found = std::visit(
            [](const auto& held) -> const char* {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, bool>) return "true or false";
                if constexpr (std::is_same_v<Held, double>) return "a number";
                if constexpr (std::is_same_v<Held, std::string>) return "a string";
                if constexpr (std::is_same_v<Held, NotAScalar>) return "an object or an array";
                return "null";
            },
            *value);
        problem.reason = ReadingProblem::Reason::wrongType;
        problem.message = "the member " + quotedKey + " is " + found + "; it must be a " + wanted;
        problem.expected = wanted;
    }
    DiagnosticReporter::report(std::move(problem));
}

std::optional<KeyedDecodingContainer> JSONDecoder::topLevelObject(std::string_view bytes) {
    // nlohmann's lexer takes a NUL byte for the end of the input, which would let anything
    // after it pass unread. A NUL has no place anywhere in a JSON text, so refuse it here.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        if (DiagnosticReporter::isRecording()) {
            ReadingProblem problem{
                ReadingProblem::Reason::notJSON,
                "the document is not valid JSON at byte " + std::to_string(nul) + ": a NUL byte"};
            problem.byte = nul;
            DiagnosticReporter::report(std::move(problem));
        }
        return std::nullopt;
    }
    try {
        KeyedDecodingContainer container;
        TopLevelMembersHandler handler(container);
        const char* first = bytes.data();
        // strict: the document must end after its value, trailing whitespace aside.
        const bool parsed =
            json::sax_parse(first, first + bytes.size(), &handler, json::input_format_t::json,
                            /*strict=*/true, /*ignore_comments=*/false);
        if (!parsed || !handler.sawWholeObject()) return std::nullopt;
        return container;
    } catch (...) {
        // Only allocation failures can get here; the handler itself never throws.
        return std::nullopt;
    }
}

}  // namespace foundation
