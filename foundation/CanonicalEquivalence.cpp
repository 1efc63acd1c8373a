#include "foundation/CanonicalEquivalence.hpp"

#include "foundation/LocaleServices.hpp"

namespace foundation {

// ICU normalizes, in the locale library (foundation/icu/CanonicalEquivalence.cpp). The app's
// library links that definition itself instead of this one.
bool canonicallyEquivalent(std::string_view a, std::string_view b) {
    // Equal bytes, the usual case, need no normalization and no ICU.
    return a == b || LocaleServices::shared().canonicallyEquivalent(a, b);
}

}  // namespace foundation
