#pragma once
// A bundle's string table (`Localizable.strings`): the old-style property-list text of
// `"key" = "value";` pairs, with comments and C-like escapes, in UTF-8 or in UTF-16 with a
// byte-order mark. Tables come from bundles the widget does not control, so any bytes parse:
// ill-formed text reads as U+FFFD and a syntax fault ends the table, keeping the entries before
// it. Keys and values are valid UTF-8. A pure function, safe from any thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace foundation {

/// Translations by key.
using StringsTable = std::map<std::string, std::string, std::less<>>;

/// The entries of a table's bytes; a later entry for the same key replaces an earlier one.
[[nodiscard]] StringsTable parseStringsTable(std::string_view bytes);

}  // namespace foundation
