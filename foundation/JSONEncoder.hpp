#pragma once
// The JSON writer behind `JSONEncoder`: compact output, members in the order written, numbers
// in a form that reads back to the same 64-bit value (whole numbers without a fraction).
// An encodable type `T` provides `void encode(KeyedEncodingContainer&) const`. NaN and the
// infinities have no JSON form and fail the whole encoding, as does text that is not UTF-8.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PublicAPI.hpp"

namespace foundation {

/// The members of one object of the document being written, by key, in the order written.
class QUELLIN_PUBLIC_API KeyedEncodingContainer {
  public:
    /// Writes a number member; NaN and the infinities fail the whole document.
    void encode(std::string_view key, double value);
    /// Writes a string member; text that is not UTF-8 fails the whole document.
    void encode(std::string_view key, std::string_view value);
    /// Writes a string member.
    void encode(std::string_view key, const char* value) { encode(key, std::string_view(value)); }
    /// Writes true or false.
    void encode(std::string_view key, bool value);
    /// Writes the member only when the value is present; an absent value writes no member at
    /// all, never null.
    void encodeIfPresent(std::string_view key, const std::optional<double>& value) {
        if (value) encode(key, *value);
    }
    /// Writes a nested object for any encodable value.
    template <class T>
    requires requires(const T& t, KeyedEncodingContainer& c) { t.encode(c); }
    void encode(std::string_view key, const T& value) {
        KeyedEncodingContainer nested = nestedContainer(key);
        value.encode(nested);
    }

    /// Where the encoder keeps the document being written.
    class Storage;
    /// A container over one object of the document; the encoder makes them.
    explicit KeyedEncodingContainer(Storage& storage) : storage_(&storage) {}

  private:
    KeyedEncodingContainer nestedContainer(std::string_view key);
    Storage* storage_;
};

/// Writes one record as a compact JSON document, as the platform's encoder does.
class QUELLIN_PUBLIC_API JSONEncoder {
  public:
    /// The compact JSON document of `value`, or nothing when some value has no JSON form.
    template <class T>
    [[nodiscard]] std::optional<std::string> encode(const T& value) const {
        Document document;
        KeyedEncodingContainer root = document.root();
        value.encode(root);
        return document.finish();
    }

  private:
    class Document {
      public:
        Document();
        ~Document();
        Document(const Document&) = delete;
        Document& operator=(const Document&) = delete;
        KeyedEncodingContainer root();
        std::optional<std::string> finish();

      private:
        std::unique_ptr<KeyedEncodingContainer::Storage> storage_;
    };
};

}  // namespace foundation
