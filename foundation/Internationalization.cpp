/*
 * Passes locale and time zone questions on to the process-wide LocaleServices and keeps the
 * formatters made through it. Each formatter owns one ShortTimeFormat, obtained at construction
 * and used for every string it writes. The shared formatters live in a table that is filled on
 * demand and never emptied.
 */
#include "foundation/Internationalization.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/LocaleServices.hpp"

namespace foundation {

std::string deviceLocaleIdentifier() {
    return LocaleServices::shared().deviceLocaleIdentifier();
}

bool isKnownLocaleIdentifier(std::string_view identifier) {
    return LocaleServices::shared().isKnownLocaleIdentifier(identifier);
}

std::string likelyScriptOf(std::string_view identifier) {
    return LocaleServices::shared().likelyScriptOf(identifier);
}

std::string deviceTimeZoneIdentifier() {
    return LocaleServices::shared().deviceTimeZoneIdentifier();
}

bool isKnownTimeZoneIdentifier(std::string_view identifier) {
    return LocaleServices::shared().isKnownTimeZoneIdentifier(identifier);
}

struct ShortTimeFormatter::Impl {
    std::unique_ptr<LocaleServices::ShortTimeFormat> format;
};

ShortTimeFormatter::ShortTimeFormatter(std::string_view locale, std::string_view timeZone)
    : impl_(std::make_unique<Impl>()) {
    impl_->format = LocaleServices::shared().shortTimeFormat(locale, timeZone);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ShortTimeFormatter::~ShortTimeFormatter() = default;

std::string ShortTimeFormatter::string(Date from) const {
    return impl_->format->string(from);
}

std::shared_ptr<const ShortTimeFormatter> ShortTimeFormatter::shared(std::string_view locale,
                                                                     std::string_view timeZone) {
    // Renders of several families or entries share one, so the locale's data is read once.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const ShortTimeFormatter>>
        formatters;
    // Held while a formatter is being made, so threads asking for the same pair at once get one
    // object.
    const std::lock_guard lock(mutex);
    std::shared_ptr<const ShortTimeFormatter>& formatter =
        formatters[{std::string(locale), std::string(timeZone)}];
    // The lookup inserts an empty pointer for a new pair. If construction throws, that entry stays
    // empty and the next call tries again.
    if (!formatter) formatter = std::make_shared<const ShortTimeFormatter>(locale, timeZone);
    return formatter;
}

}  // namespace foundation
