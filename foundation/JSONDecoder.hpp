#pragma once
// The JSON reader behind `JSONDecoder`: RFC 8259, UTF-8, no trailing content, strict types.
// A decodable type `T` provides `static std::optional<T> decode(const KeyedDecodingContainer&)`
// and reads its members by key. Only flat records are supported: a member whose value is an
// object or an array is kept only as "not a scalar", which no typed read accepts. Like the
// platform's decoding errors, a refusal says why (the byte where the JSON breaks, the member
// missing, null or of the wrong type) to a `DiagnosticRecorder` open on the thread.
// Thread-safe: the decoder holds no state.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/PublicAPI.hpp"

namespace foundation {

/// The members of a document's top-level object, by key. When a key repeats, the last member
/// counts, as in the platform's reader.
class QUELLIN_PUBLIC_API KeyedDecodingContainer {
  public:
    /// A member whose value is null.
    struct Null {};
    /// A member whose value is an object or an array.
    struct NotAScalar {};
    /// A member's value, as far as a flat record reads it.
    using Value = std::variant<Null, bool, double, std::string, NotAScalar>;

    /// The value under `key` as a `T` (`double`, `bool` or `std::string`); nothing when the
    /// member is missing, null or of another JSON type. Numbers never come from strings.
    template <class T>
    [[nodiscard]] std::optional<T> decode(std::string_view key) const {
        const Value* value = find(key);
        if (value != nullptr) {
            if (const T* typed = std::get_if<T>(value)) return *typed;
        }
        reportRefusal(key, value, typeName<T>(), /*nullAllowed=*/false);
        return std::nullopt;
    }

    /// Like `decode`, but a missing or null member is a valid absent value: the outer optional
    /// is empty only when the member has another JSON type.
    template <class T>
    [[nodiscard]] std::optional<std::optional<T>> decodeIfPresent(std::string_view key) const {
        const Value* value = find(key);
        if (value == nullptr || std::holds_alternative<Null>(*value)) {
            return std::optional<T>{};
        }
        if (const T* typed = std::get_if<T>(value)) return std::optional<T>{*typed};
        reportRefusal(key, value, typeName<T>(), /*nullAllowed=*/true);
        return std::nullopt;
    }

    /// Whether a member with that key exists, whatever its value.
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// Adds a member, as the reader does for each member it reads.
    void add(std::string key, Value value) {
        members_.emplace_back(std::move(key), std::move(value));
    }
    /// Like `add`, building the value in place from one of its alternatives.
    template <class T>
    requires std::is_constructible_v<Value, T&&>
    void emplace(std::string key, T&& value) {
        members_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                              std::forward_as_tuple(std::forward<T>(value)));
    }

  private:
    template <class T>
    static constexpr const char* typeName() {
        static_assert(
            std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>,
            "members are read as double, bool or std::string");
        if constexpr (std::is_same_v<T, double>) return "number";
        if constexpr (std::is_same_v<T, bool>) return "boolean";
        return "string";
    }
    /// Tells an open diagnostic recorder why the member under `key` (`value`, null when
    /// missing) was refused.
    static void reportRefusal(std::string_view key, const Value* value, const char* expected,
                              bool nullAllowed);
    [[nodiscard]] const Value* find(std::string_view key) const;
    std::vector<std::pair<std::string, Value>> members_;
};

/// Reads one record from a JSON document, as the platform's decoder does.
class QUELLIN_PUBLIC_API JSONDecoder {
  public:
    /// Decodes one `T` from `bytes`; nothing when the bytes are not one valid JSON document
    /// whose top-level value is an object, or when `T` refuses the members.
    template <class T>
    [[nodiscard]] std::optional<T> decode(std::string_view bytes) const {
        std::optional<KeyedDecodingContainer> container = topLevelObject(bytes);
        if (!container) return std::nullopt;
        return T::decode(*container);
    }

    /// The members of the document's top-level object, or nothing when `bytes` is not a valid
    /// document or its top-level value is not an object.
    [[nodiscard]] static std::optional<KeyedDecodingContainer> topLevelObject(
        std::string_view bytes);
};

}  // namespace foundation
