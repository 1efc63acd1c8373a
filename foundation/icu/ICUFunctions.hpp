#pragma once
// ICU behind the locale services (foundation/LocaleServices.hpp), one function for each of
// them but canonical equivalence, which foundation/icu/CanonicalEquivalence.cpp defines as the
// base services declare it, so that the app's library links it without the rest. Each does what
// the services' member of the same name says.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/LocaleServices.hpp"

namespace foundation::icu_backed {

[[nodiscard]] std::string deviceLocaleIdentifier();
[[nodiscard]] bool isKnownLocaleIdentifier(std::string_view identifier);
[[nodiscard]] std::string likelyScriptOf(std::string_view identifier);
[[nodiscard]] std::string deviceTimeZoneIdentifier();
[[nodiscard]] bool isKnownTimeZoneIdentifier(std::string_view identifier);
[[nodiscard]] std::unique_ptr<LocaleServices::ShortTimeFormat> shortTimeFormat(
    std::string_view locale, std::string_view timeZone);
[[nodiscard]] std::u32string decodedTableText(std::string_view bytes);
[[nodiscard]] std::string utf8(std::u32string_view text);

}  // namespace foundation::icu_backed
