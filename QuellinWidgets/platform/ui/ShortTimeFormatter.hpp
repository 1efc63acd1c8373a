#pragma once
// A locale's short time ("2:00 PM", "14:00") in one time zone, exactly as ICU's date formatter
// writes it. Almost every locale's short time is a plain pattern of hours, minutes and an AM/PM
// marker in Latin digits; those are put together from ICU's locale data and the zone's rules,
// without mapping ICU's date and calendar library. Everything else goes to ICU's formatter,
// whose library is loaded the first time one is needed. Formatters are shared per process and
// may be used from any thread.

#include <memory>
#include <string>

namespace ui {

class ShortTimeFormatter {
  public:
    /// The process's formatter for `locale` in `timeZone`, made on first use. An unknown zone
    /// is GMT, as in ICU; an unknown locale reads as ICU's fallback for it.
    [[nodiscard]] static std::shared_ptr<const ShortTimeFormatter> shared(
        const std::string& locale, const std::string& timeZone);

    ShortTimeFormatter(const std::string& locale, const std::string& timeZone);
    ~ShortTimeFormatter();
    ShortTimeFormatter(const ShortTimeFormatter&) = delete;
    ShortTimeFormatter& operator=(const ShortTimeFormatter&) = delete;

    /// The time of `millisecondsSince1970`; empty when ICU cannot write it.
    [[nodiscard]] std::string format(double millisecondsSince1970) const;

    /// Whether this locale's times are put together without ICU's formatter (for tests).
    [[nodiscard]] bool formatsWithoutICUFormatter() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The numbering system a locale's numbers use by default ("latn", "arab", "deva", ...), read
/// from ICU's data through the locale's parents; empty when a keyword or the data leave it
/// open. Exposed for tests.
[[nodiscard]] std::string defaultNumberingSystem(const std::string& locale);

}  // namespace ui
