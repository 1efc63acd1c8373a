#pragma once
// What the base services take from ICU: a locale's identity and script, the device's locale and
// time zone, the zones of ICU's database, short times of day, canonical equivalence of texts and
// the decoding of string tables. ICU lives in a library of its own, libQuellinWidgetsLocale.so
// beside the library holding this code, loaded on the first call that needs it: a request that
// shows no text and names no locale or zone (a timeline) never maps ICU, whose loading took a
// quarter of such a request. A program linked with the services' code itself (tests,
// benchmarks, fuzzers) uses that copy. The services are shared read-only and safe from any
// thread; each function says what it does where the base services declare it.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"

namespace foundation {

class LocaleServices {
  public:
    /// One locale's short time of day in one zone.
    class ShortTimeFormat {
      public:
        virtual ~ShortTimeFormat() = default;
        /// The time of day at `date`, in UTF-8; empty for a date that is not finite or when ICU
        /// cannot write it. Safe from any thread.
        [[nodiscard]] virtual std::string string(Date date) const = 0;
    };

    virtual ~LocaleServices() = default;

    // foundation/Internationalization.hpp
    [[nodiscard]] virtual std::string deviceLocaleIdentifier() const = 0;
    [[nodiscard]] virtual bool isKnownLocaleIdentifier(std::string_view identifier) const = 0;
    [[nodiscard]] virtual std::string likelyScriptOf(std::string_view identifier) const = 0;
    [[nodiscard]] virtual std::string deviceTimeZoneIdentifier() const = 0;
    [[nodiscard]] virtual bool isKnownTimeZoneIdentifier(std::string_view identifier) const = 0;
    /// ICU's short time style for `locale` in `timeZone`: an unknown zone is GMT and an unknown
    /// locale reads as ICU's fallback for it, as in ICU.
    [[nodiscard]] virtual std::unique_ptr<ShortTimeFormat> shortTimeFormat(
        std::string_view locale, std::string_view timeZone) const = 0;
    // foundation/CanonicalEquivalence.hpp
    [[nodiscard]] virtual bool canonicallyEquivalent(std::string_view a,
                                                     std::string_view b) const = 0;
    /// A string table's bytes as Unicode scalars, the byte-order mark telling UTF-16 from UTF-8;
    /// ill-formed sequences read as U+FFFD.
    [[nodiscard]] virtual std::u32string decodedTableText(std::string_view bytes) const = 0;
    /// `text` in UTF-8, a lone surrogate as U+FFFD.
    [[nodiscard]] virtual std::string utf8(std::u32string_view text) const = 0;

    /// The services, loaded once; throws `std::runtime_error`, naming the library and the
    /// loader's reason, when they cannot be loaded.
    [[nodiscard]] static const LocaleServices& shared();
};

/// The C entry of the locale library that hands out its services.
inline constexpr const char* kLocaleServicesEntryName = "QuellinWidgetsLocaleServices";

}  // namespace foundation
