#include "QuellinWidgets/platform/ui/ShortTimeFormatter.hpp"

#include <dlfcn.h>
#include <unicode/locid.h>
#include <unicode/udat.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/uvernum.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/foundation/TimeZone.hpp"

// ICU's full date formatter builds a calendar, every date symbol of the locale and a complete
// number formatter before it writes "2:00 PM", and its library alone, once mapped, is about a
// megabyte and a half of a widget render's resident memory. The plain form below writes the
// same text from the same ICU data: the locale's own short time pattern, its AM/PM markers and
// the zone's offset. Anything else (keywords, a locale ICU has no exact data for, another
// calendar or digits, pattern fields beyond these, dates far outside recorded history) goes to
// ICU's formatter, so the text is always the one ICU gives.

namespace ui {

namespace {

using ResourceBundle = icu::LocalUResourceBundlePointer;

[[nodiscard]] ResourceBundle child(const ResourceBundle& parent, const char* key,
                                   UErrorCode& status) {
    return ResourceBundle(ures_getByKey(parent.getAlias(), key, nullptr, &status));
}

[[nodiscard]] std::optional<icu::UnicodeString> stringAt(const ResourceBundle& array,
                                                         int32_t index) {
    UErrorCode status = U_ZERO_ERROR;
    const ResourceBundle item(ures_getByIndex(array.getAlias(), index, nullptr, &status));
    // An array in place of a text carries a digit override for some fields; ICU's formatter
    // knows what to do with it, this one does not.
    if (U_FAILURE(status) || ures_getType(item.getAlias()) != URES_STRING) return std::nullopt;
    int32_t length = 0;
    const UChar* text = ures_getString(item.getAlias(), &length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return icu::UnicodeString(text, length);
}

/// The text under `key` of a bundle, as ASCII; nothing when it is missing or not ASCII.
[[nodiscard]] std::optional<std::string> asciiStringAt(const ResourceBundle& table,
                                                       const char* key) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar* text = ures_getStringByKey(table.getAlias(), key, &length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] >= 0x80) return std::nullopt;
        out.push_back(static_cast<char>(text[i]));
    }
    return out;
}

/// One piece of a short time pattern: a field letter with its repeat count, or literal text.
struct TimePatternPart {
    char16_t field = 0;  // 0: literal
    int count = 0;
    icu::UnicodeString literal;
};

/// Splits a date pattern into parts; nothing when it holds a field this formatter does not
/// write (seconds, day periods, zones, dates) or a quote that never closes.
[[nodiscard]] std::optional<std::vector<TimePatternPart>> parseTimePattern(
    const icu::UnicodeString& pattern) {
    std::vector<TimePatternPart> parts;
    auto literal = [&]() -> icu::UnicodeString& {
        if (parts.empty() || parts.back().field != 0) parts.push_back({});
        return parts.back().literal;
    };
    const int32_t length = pattern.length();
    int32_t i = 0;
    while (i < length) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            // '' is a quote; 'text' is text, with '' inside standing for a quote.
            if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
                literal().append(u'\'');
                i += 2;
                continue;
            }
            int32_t j = i + 1;
            for (;;) {
                if (j >= length) return std::nullopt;
                if (pattern.charAt(j) == u'\'') {
                    if (j + 1 < length && pattern.charAt(j + 1) == u'\'') {
                        literal().append(u'\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal().append(pattern.charAt(j));
                ++j;
            }
            i = j + 1;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            int32_t j = i;
            while (j < length && pattern.charAt(j) == c) ++j;
            const int count = j - i;
            const bool number = c == u'h' || c == u'H' || c == u'K' || c == u'k' || c == u'm';
            if (!(number && count <= 2) && !(c == u'a' && count <= 3)) return std::nullopt;
            parts.push_back({c, count, {}});
            i = j;
            continue;
        }
        literal().append(c);
        ++i;
    }
    return parts;
}

/// What the plain formatter needs of a locale, read from ICU's data.
struct PlainTimeFormat {
    std::vector<TimePatternPart> parts;
    icu::UnicodeString am, pm;
};

[[nodiscard]] bool prefersGregorianCalendar(const icu::Locale& locale) {
    // The region's preferred calendar, as ICU's calendar factory chooses it.
    UErrorCode status = U_ZERO_ERROR;
    const ResourceBundle supplemental(ures_openDirect(nullptr, "supplementalData", &status));
    const ResourceBundle preferences = child(supplemental, "calendarPreferenceData", status);
    if (U_FAILURE(status)) return false;
    ResourceBundle preferred = child(preferences, locale.getCountry(), status);
    if (status == U_MISSING_RESOURCE_ERROR) {
        status = U_ZERO_ERROR;
        preferred = child(preferences, "001", status);
    }
    if (U_FAILURE(status)) return false;
    const std::optional<icu::UnicodeString> calendar = stringAt(preferred, 0);
    return calendar && *calendar == icu::UnicodeString(u"gregorian");
}

[[nodiscard]] std::optional<PlainTimeFormat> plainTimeFormatFor(const icu::Locale& locale) {
    // Keywords (calendar, numbers, hour cycle, region override) and locales without a region
    // (whose calendar ICU infers) are ICU's to resolve.
    if (locale.isBogus() || std::strchr(locale.getName(), '@') != nullptr ||
        locale.getCountry()[0] == '\0') {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const ResourceBundle bundle(ures_open(nullptr, locale.getName(), &status));
    // Any fallback warning means ICU has no data of this exact locale and would derive its
    // pattern from another one, possibly with a different hour cycle.
    if (status != U_ZERO_ERROR) return std::nullopt;
    if (!prefersGregorianCalendar(locale) || defaultNumberingSystem(locale.getName()) != "latn")
        return std::nullopt;

    const ResourceBundle calendars = child(bundle, "calendar", status);
    const ResourceBundle gregorian = child(calendars, "gregorian", status);
    const ResourceBundle patterns = child(gregorian, "DateTimePatterns", status);
    const ResourceBundle markers = child(gregorian, "AmPmMarkers", status);
    if (U_FAILURE(status)) return std::nullopt;
    // DateTimePatterns holds full, long, medium and short times, then the dates.
    constexpr int32_t kShortTime = 3;
    const std::optional<icu::UnicodeString> pattern = stringAt(patterns, kShortTime);
    std::optional<icu::UnicodeString> am = stringAt(markers, 0), pm = stringAt(markers, 1);
    if (!pattern || !am || !pm) return std::nullopt;
    std::optional<std::vector<TimePatternPart>> parts = parseTimePattern(*pattern);
    if (!parts) return std::nullopt;
    return PlainTimeFormat{std::move(*parts), std::move(*am), std::move(*pm)};
}

void appendNumber(icu::UnicodeString& out, int value, int minimumDigits) {
    if (value >= 10 || minimumDigits >= 2) out.append(static_cast<char16_t>(u'0' + value / 10));
    out.append(static_cast<char16_t>(u'0' + value % 10));
}

// About 30,000 years either side of 1970: far beyond any widget's dates, well inside the range
// where the zone rules and day arithmetic are exact.
constexpr double kPlainFormatMillisecondLimit = 1e15;
constexpr double kMillisecondsPerDay = 86'400'000.0;

// ---- ICU's own formatter, from its library loaded on first use ------------------------------

#define QUELLIN_STRINGIFY_EXPANDED(text) #text
#define QUELLIN_STRINGIFY(text) QUELLIN_STRINGIFY_EXPANDED(text)

/// The few C entry points of ICU's date library this formatter calls. ICU's headers rename
/// every entry point with the version they belong to ("udat_open_72"), so the names looked up
/// are those of the very ICU the library was built against.
struct ICUDateFormatFunctions {
    decltype(&udat_open) open = nullptr;
    decltype(&udat_format) format = nullptr;
    decltype(&udat_close) close = nullptr;

    /// The process's functions; null when the library or an entry point cannot be found.
    [[nodiscard]] static const ICUDateFormatFunctions* shared() {
        static const std::optional<ICUDateFormatFunctions> functions = load();
        return functions ? &*functions : nullptr;
    }

  private:
    [[nodiscard]] static std::optional<ICUDateFormatFunctions> load() {
        // Never closed: formatters made from it live until the process ends.
        void* library = dlopen("libicui18n.so." QUELLIN_STRINGIFY(U_ICU_VERSION_MAJOR_NUM),
                               RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return std::nullopt;
        ICUDateFormatFunctions functions;
        functions.open =
            reinterpret_cast<decltype(&udat_open)>(dlsym(library, QUELLIN_STRINGIFY(udat_open)));
        functions.format = reinterpret_cast<decltype(&udat_format)>(
            dlsym(library, QUELLIN_STRINGIFY(udat_format)));
        functions.close =
            reinterpret_cast<decltype(&udat_close)>(dlsym(library, QUELLIN_STRINGIFY(udat_close)));
        if (functions.open == nullptr || functions.format == nullptr || functions.close == nullptr)
            return std::nullopt;
        return functions;
    }
};

#undef QUELLIN_STRINGIFY
#undef QUELLIN_STRINGIFY_EXPANDED

/// ICU's short time formatter for one locale and zone.
class ICUTimeFormatter {
  public:
    ICUTimeFormatter(const std::string& locale, const std::string& timeZone) {
        functions_ = ICUDateFormatFunctions::shared();
        if (functions_ == nullptr) return;
        const icu::UnicodeString zone = icu::UnicodeString::fromUTF8(timeZone);
        UErrorCode status = U_ZERO_ERROR;
        format_ = functions_->open(UDAT_SHORT, UDAT_NONE, locale.c_str(), zone.getBuffer(),
                                   zone.length(), nullptr, 0, &status);
        if (U_FAILURE(status) && format_ != nullptr) {
            functions_->close(format_);
            format_ = nullptr;
        }
    }
    ~ICUTimeFormatter() {
        if (format_ != nullptr) functions_->close(format_);
    }
    ICUTimeFormatter(const ICUTimeFormatter&) = delete;
    ICUTimeFormatter& operator=(const ICUTimeFormatter&) = delete;

    /// Writes the time into `out`; false when ICU could not.
    [[nodiscard]] bool format(double milliseconds, icu::UnicodeString& out) const {
        if (format_ == nullptr) return false;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            functions_->format(format_, milliseconds, nullptr, 0, nullptr, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
        status = U_ZERO_ERROR;
        std::u16string text(static_cast<std::size_t>(length), u'\0');
        (void)functions_->format(format_, milliseconds, text.data(), length, nullptr, &status);
        if (U_FAILURE(status)) return false;
        out.setTo(text.data(), length);
        return true;
    }

  private:
    const ICUDateFormatFunctions* functions_ = nullptr;
    UDateFormat* format_ = nullptr;
};

}  // namespace

std::string defaultNumberingSystem(const std::string& localeName) {
    const icu::Locale locale(localeName.c_str());
    // A "numbers" keyword, or any other, is ICU's to resolve.
    if (locale.isBogus() || std::strchr(locale.getName(), '@') != nullptr) return {};
    // NumberElements/default of the locale or, where it has none, of the nearest parent that
    // has: an explicit parent named in the data, else the identifier cut at its last part,
    // and root last.
    std::string name = locale.getName();
    constexpr int kLongestParentChain = 16;  // guards against a loop in damaged data
    for (int step = 0; step < kLongestParentChain && !name.empty(); ++step) {
        UErrorCode status = U_ZERO_ERROR;
        const ResourceBundle bundle(ures_openDirect(nullptr, name.c_str(), &status));
        std::optional<std::string> next;
        if (U_SUCCESS(status)) {
            const ResourceBundle elements = child(bundle, "NumberElements", status);
            if (U_SUCCESS(status)) {
                if (std::optional<std::string> system = asciiStringAt(elements, "default"))
                    return *system;
            }
            next = asciiStringAt(bundle, "%%ALIAS");
            if (!next) next = asciiStringAt(bundle, "%%Parent");
        }
        if (name == "root") return {};
        if (!next) {
            const std::size_t cut = name.rfind('_');
            next = cut == std::string::npos ? "root" : name.substr(0, cut);
        }
        name = *next;
    }
    return {};
}

struct ShortTimeFormatter::Impl {
    Impl(const std::string& localeName, const std::string& timeZone)
        : zone(foundation::TimeZone::named(timeZone).value_or(foundation::TimeZone::unknown())),
          locale(localeName),
          plain(plainTimeFormatFor(icu::Locale(localeName.c_str()))) {}

    foundation::TimeZone zone;
    std::string locale;
    std::optional<PlainTimeFormat> plain;
    // ICU's formatter keeps per-call state, so callers take turns; it is made only for the
    // texts the plain form cannot write.
    mutable std::mutex icuMutex;
    mutable std::optional<ICUTimeFormatter> icuFormatter;

    [[nodiscard]] bool formatPlain(double milliseconds, icu::UnicodeString& out) const {
        const double local =
            milliseconds + static_cast<double>(zone.millisecondsFromGMT(milliseconds));
        const double intoDay =
            local - std::floor(local / kMillisecondsPerDay) * kMillisecondsPerDay;
        const int minutes = static_cast<int>(std::floor(intoDay / 60'000.0));
        const int hour = minutes / 60 % 24, minute = minutes % 60;
        for (const TimePatternPart& part : plain->parts) {
            switch (part.field) {
                case 0:
                    out.append(part.literal);
                    break;
                case u'H':
                    appendNumber(out, hour, part.count);
                    break;
                case u'k':
                    appendNumber(out, hour == 0 ? 24 : hour, part.count);
                    break;
                case u'K':
                    appendNumber(out, hour % 12, part.count);
                    break;
                case u'h':
                    appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, part.count);
                    break;
                case u'm':
                    appendNumber(out, minute, part.count);
                    break;
                case u'a':
                    out.append(hour < 12 ? plain->am : plain->pm);
                    break;
                default:
                    return false;
            }
        }
        return true;
    }
};

ShortTimeFormatter::ShortTimeFormatter(const std::string& locale, const std::string& timeZone)
    : impl_(std::make_unique<Impl>(locale, timeZone)) {}

ShortTimeFormatter::~ShortTimeFormatter() = default;

std::string ShortTimeFormatter::format(double milliseconds) const {
    icu::UnicodeString formatted;
    const bool plain = impl_->plain && std::fabs(milliseconds) <= kPlainFormatMillisecondLimit;
    if (!(plain && impl_->formatPlain(milliseconds, formatted))) {
        formatted.remove();
        const std::lock_guard lock(impl_->icuMutex);
        // Given the zone as resolved here, so that both forms read an identifier the same way.
        if (!impl_->icuFormatter)
            impl_->icuFormatter.emplace(impl_->locale, impl_->zone.identifier());
        if (!impl_->icuFormatter->format(milliseconds, formatted)) return {};
    }
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

bool ShortTimeFormatter::formatsWithoutICUFormatter() const {
    return impl_->plain.has_value();
}

std::shared_ptr<const ShortTimeFormatter> ShortTimeFormatter::shared(const std::string& locale,
                                                                     const std::string& timeZone) {
    // Renders of several families or entries share one, so the locale's data is read once.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const ShortTimeFormatter>>
        formatters;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const ShortTimeFormatter>& formatter = formatters[{locale, timeZone}];
    if (!formatter) formatter = std::make_shared<const ShortTimeFormatter>(locale, timeZone);
    return formatter;
}

}  // namespace ui
