// ICU's locales behind the locale services: the device's locale, whether ICU has data of a
// locale's own, and a locale's likely script.

#include <unicode/locid.h>
#include <unicode/ures.h>

#include "foundation/icu/ICUFunctions.hpp"

namespace foundation::icu_backed {

std::string deviceLocaleIdentifier() {
    return icu::Locale::getDefault().getName();
}

bool isKnownLocaleIdentifier(std::string_view identifier) {
    if (identifier.find('\0') != std::string_view::npos) return false;
    const icu::Locale locale(std::string(identifier).c_str());
    if (locale.isBogus() || locale.getLanguage()[0] == '\0') return false;
    // ICU accepts any well-formed identifier; one whose data falls back to ICU's root is a
    // typo. Opening the locale's own data costs far less memory than listing every locale.
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer bundle(ures_open(nullptr, locale.getName(), &status));
    return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

std::string likelyScriptOf(std::string_view identifier) {
    if (identifier.find('\0') != std::string_view::npos) return {};
    icu::Locale locale(std::string(identifier).c_str());
    if (locale.isBogus()) return {};
    if (locale.getScript()[0] == '\0') {
        UErrorCode status = U_ZERO_ERROR;
        locale.addLikelySubtags(status);
        if (U_FAILURE(status)) return {};
    }
    return locale.getScript();
}

}  // namespace foundation::icu_backed
