#include "QuellinWidgets/platform/foundation/JSONDecoder.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>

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
    bool number_unsigned(json::number_unsigned_t value) { return scalar(static_cast<double>(value)); }
    bool number_float(json::number_float_t value, const json::string_t& /*text*/) { return scalar(value); }
    bool string(json::string_t& value) { return scalar(std::move(value)); }
    bool binary(json::binary_t& /*value*/) { return false; }  // never produced by the text parser

    bool start_object(std::size_t /*elements*/) { return open(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) {
        if (depth_ == 0) return false;  // the top-level value must be an object
        return open();
    }
    bool end_array() { return close(); }

    bool key(json::string_t& value) {
        // The lexer clears its buffer before the next token, so taking the text is safe.
        if (depth_ == 1) currentKey_ = std::move(value);
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    [[nodiscard]] bool sawWholeObject() const { return finished_; }

private:
    template <class Value>
    bool scalar(Value&& value) {
        if (depth_ == 0) return false;  // a bare scalar is not an object
        if (depth_ == 1) container_.emplace(std::move(currentKey_), std::forward<Value>(value));
        return true;
    }

    bool open() {
        if (depth_ == 1) container_.emplace(std::move(currentKey_), KeyedDecodingContainer::NotAScalar{});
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

std::optional<KeyedDecodingContainer> JSONDecoder::topLevelObject(std::string_view bytes) {
    // nlohmann's lexer takes a NUL byte for the end of the input, which would let anything
    // after it pass unread. A NUL has no place anywhere in a JSON text, so refuse it here.
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    try {
        KeyedDecodingContainer container;
        TopLevelMembersHandler handler(container);
        const char* first = bytes.data();
        // strict: the document must end after its value, trailing whitespace aside.
        const bool parsed = json::sax_parse(first, first + bytes.size(), &handler, json::input_format_t::json,
                                            /*strict=*/true, /*ignore_comments=*/false);
        if (!parsed || !handler.sawWholeObject()) return std::nullopt;
        return container;
    } catch (...) {
        // Only allocation failures can get here; the handler itself never throws.
        return std::nullopt;
    }
}

}  // namespace foundation

