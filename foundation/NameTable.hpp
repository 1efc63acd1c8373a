#pragma once
// The names of an enumeration's cases, spelt in one place: parsing, machine output and help
// texts all read the same table. A table is a compile-time constant; one that repeats a name
// or a value does not compile. Lookups are pure and thread-safe.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

/// The names of the `Count` cases of the enumeration `Value`.
template <class Value, std::size_t Count>
class NameTable {
  public:
    /// One case and its name.
    struct Entry {
        Value value;            ///< the case
        std::string_view name;  ///< its name
    };

    /// The table of `entries`; one that repeats a name or a value does not compile.
    consteval NameTable(const Entry (&entries)[Count]) {  // NOLINT: built from a braced list
        for (std::size_t i = 0; i < Count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                // Reached only in constant evaluation, where a throw stops the build.
                if (entries[i].name == entries[j].name) throw "a name appears twice in the table";
                if (entries[i].value == entries[j].value)
                    throw "a value appears twice in the table";
            }
            entries_[i] = entries[i];
        }
    }

    /// The name of `value`; empty for a value the table does not list.
    [[nodiscard]] constexpr std::string_view nameOf(Value value) const {
        for (const Entry& entry : entries_) {
            if (entry.value == value) return entry.name;
        }
        return {};
    }

    /// The value with exactly that name (case-sensitive), or nothing.
    [[nodiscard]] constexpr std::optional<Value> valueNamed(std::string_view name) const {
        for (const Entry& entry : entries_) {
            if (entry.name == name) return entry.value;
        }
        return std::nullopt;
    }

    /// Every name, in table order.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> all;
        all.reserve(Count);
        for (const Entry& entry : entries_) all.emplace_back(entry.name);
        return all;
    }

    /// Every value, in table order.
    [[nodiscard]] std::vector<Value> values() const {
        std::vector<Value> all;
        all.reserve(Count);
        for (const Entry& entry : entries_) all.push_back(entry.value);
        return all;
    }

    /// The first entry, for iterating the table in order.
    [[nodiscard]] constexpr const Entry* begin() const { return entries_.data(); }
    /// Past the last entry.
    [[nodiscard]] constexpr const Entry* end() const { return entries_.data() + Count; }

  private:
    std::array<Entry, Count> entries_{};
};

}  // namespace foundation
