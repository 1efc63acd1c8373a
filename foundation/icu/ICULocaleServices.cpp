// The locale library's services (foundation/LocaleServices.hpp), on ICU.

#include "foundation/CanonicalEquivalence.hpp"
#include "foundation/LibraryEntry.hpp"
#include "foundation/icu/ICUFunctions.hpp"

namespace foundation {

namespace {

// Adapts the LocaleServices interface to ICU by forwarding each call to a free function, and holds
// no state of its own. Callers reach it through the base pointer that the exported function below
// returns.
class ICULocaleServices final : public LocaleServices {
  public:
    std::string deviceLocaleIdentifier() const override {
        // The qualifier is needed: inside the class, the bare name finds this member and would
        // recurse without end.
        return icu_backed::deviceLocaleIdentifier();
    }
    bool isKnownLocaleIdentifier(std::string_view identifier) const override {
        return icu_backed::isKnownLocaleIdentifier(identifier);
    }
    std::string likelyScriptOf(std::string_view identifier) const override {
        return icu_backed::likelyScriptOf(identifier);
    }
    std::string deviceTimeZoneIdentifier() const override {
        return icu_backed::deviceTimeZoneIdentifier();
    }
    bool isKnownTimeZoneIdentifier(std::string_view identifier) const override {
        return icu_backed::isKnownTimeZoneIdentifier(identifier);
    }
    // The caller owns the result, which is never null; if ICU can make no format, its string()
    // returns empty text. Neither view need outlive the call.
    std::unique_ptr<ShortTimeFormat> shortTimeFormat(std::string_view locale,
                                                     std::string_view timeZone) const override {
        return icu_backed::shortTimeFormat(locale, timeZone);
    }
    bool canonicallyEquivalent(std::string_view a, std::string_view b) const override {
        // The ICU definition, which this library links in place of the base services' own.
        return foundation::canonicallyEquivalent(a, b);
    }
    // Empty text can mean an empty table, but also one too long for int32_t lengths.
    std::u32string decodedTableText(std::string_view bytes) const override {
        return icu_backed::decodedTableText(bytes);
    }
    std::string utf8(std::u32string_view text) const override { return icu_backed::utf8(text); }
};

}  // namespace

}  // namespace foundation

// The locale library's one exported symbol (foundation::kLocaleServicesEntryName).
extern "C" QUELLIN_LIBRARY_ENTRY const foundation::LocaleServices* QuellinWidgetsLocaleServices() {
    // Built once, on the first call, even when threads race.
    static const foundation::ICULocaleServices services;
    // The library keeps ownership, so callers must not delete it.
    return &services;
}
