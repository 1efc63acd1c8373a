/*
 * Turns a view's text content into the string shown in one environment. A key is looked up in the
 * bundle's strings tables, in the order `tableLanguages` gives, and `formatWithStrings` then puts
 * its values in; dates go to a short time formatter and verbatim text passes through. The tables,
 * the chosen localization and the formatter are each found on first use behind their own once flag
 * and stay unchanged afterwards, which is what lets const methods fill them in.
 */
#include "QuellinWidgets/platform/ui/TextResolver.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Data.hpp"
#include "foundation/Internationalization.hpp"
#include "foundation/PathComponent.hpp"
#include "foundation/StringsTable.hpp"
#include "foundation/URL.hpp"

namespace ui {

namespace {

/// The `.lproj` folder names to try for `locale`, most specific first, without repeats.
[[nodiscard]] std::vector<std::string> tableLanguages(
    std::string_view locale, const std::optional<std::string>& developmentRegion) {
    // "de_DE@calendar=gregorian" or a POSIX "de_DE.UTF-8" name the same language folders.
    const std::string identifier(locale.substr(0, locale.find_first_of("@.")));
    std::string hyphenated = identifier;
    for (char& c : hyphenated) {
        if (c == '_') c = '-';
    }
    // For "pt_BR" the order is "pt_BR", "pt-BR", a script form if one is known, "pt", then the
    // development region.
    const std::string language = identifier.substr(0, identifier.find_first_of("_-"));

    std::vector<std::string> names;
    // Each name becomes a folder under the bundle path, so one that fails the path component check
    // is dropped. A plain "de" comes up as identifier, hyphenated form and language, and is kept
    // once.
    auto add = [&](const std::string& name) {
        if (!foundation::isSafePathComponent(name)) return;
        for (const std::string& known : names) {
            if (known == name) return;
        }
        names.push_back(name);
    };
    add(identifier);
    add(hyphenated);  // newer bundles name regional folders "pt-BR.lproj"
    // Chinese localizations are named by script ("zh-Hans.lproj"), which a locale such as
    // "zh_CN" implies without naming it.
    if (const std::string script = foundation::likelyScriptOf(identifier); !script.empty())
        add(language + "-" + script);
    add(language);
    if (developmentRegion) add(*developmentRegion);
    return names;
}

// A file that cannot be read or exceeds the byte limit gives nothing, and `loadTables` goes on to
// the next language.
[[nodiscard]] std::optional<foundation::StringsTable> loadStringsTable(
    const std::filesystem::path& path) {
    const std::optional<foundation::Data> data = foundation::Data::contentsOf(
        foundation::URL::fileURL(path.string()), foundation::kStringsTableByteLimit);
    if (!data || data->count() > foundation::kStringsTableByteLimit) return std::nullopt;
    return foundation::parseStringsTable(data->bytes());
}

}  // namespace

// Works in one pass from left to right and never rescans an inserted value, so a "%@" inside a
// value stays as text. "%@ of %2$@ (%%)" with "3" and "8" gives "3 of 8 (%)". Gives nothing as
// soon as a piece would take the text past `limit`.
std::optional<std::string> formatWithStrings(std::string_view format,
                                             const std::vector<std::string>& values,
                                             std::size_t limit) {
    std::string out;
    out.reserve(std::min(format.size(), limit));
    // Appends `piece`, or says the text has grown past the limit.
    const auto append = [&](std::string_view piece) {
        // `out` never exceeds `limit`, so this subtraction cannot wrap, whereas adding the two
        // sizes could overflow.
        if (piece.size() > limit - out.size()) return false;
        out.append(piece);
        return true;
    };
    std::size_t nextValue = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        // With no "%" left, `find` gives npos; the minimum turns that into the end of the format,
        // so the remainder is copied as one piece and the loop ends.
        const std::size_t percent = std::min(format.find('%', i), format.size());
        if (!append(format.substr(i, percent - i))) return std::nullopt;
        i = percent;
        if (i == format.size()) break;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            if (!append("%")) return std::nullopt;
            i += 2;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '@') {
            // With too few values the placeholder itself stays visible. Only this form advances
            // `nextValue`; positional placeholders leave it alone.
            if (!append(nextValue < values.size() ? std::string_view(values[nextValue]) : "%@"))
                return std::nullopt;
            ++nextValue;
            i += 2;
            continue;
        }
        // A positional placeholder "%N$@"; N counts from 1.
        std::size_t digitsEnd = i + 1;
        std::size_t position = 0;
        bool tooLarge = false;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') {
            // With two values, "%12345$@" stops growing at 12, so a long run of digits cannot
            // overflow `position`. The digits are still skipped, so that the whole placeholder can
            // be copied as written.
            if (position > values.size()) tooLarge = true;  // no value can match; stop growing
            if (!tooLarge)
                position = position * 10 + static_cast<std::size_t>(format[digitsEnd] - '0');
            ++digitsEnd;
        }
        // Needs at least one digit followed by "$@"; "%$@", "%5d" and "%1$d" all fall through to
        // the plain percent sign below.
        const bool positional = digitsEnd > i + 1 && digitsEnd + 1 < format.size() &&
                                format[digitsEnd] == '$' && format[digitsEnd + 1] == '@';
        if (positional) {
            const std::size_t end = digitsEnd + 2;
            const bool known = !tooLarge && position >= 1 && position <= values.size();
            if (!append(known ? std::string_view(values[position - 1])
                              : format.substr(i, end - i))) {
                return std::nullopt;
            }
            i = end;
            continue;
        }
        // Any other conversion has no string value to take; it is shown as written.
        if (!append("%")) return std::nullopt;
        // Only the percent sign is consumed here; the characters after it are copied as ordinary
        // text on the next turn, so "%d" comes out as "%d".
        ++i;
    }
    return out;
}

// Compares the whole language part, so "ar-EG" matches but "arn" does not. An empty localization
// counts as left to right.
bool isRightToLeftLocalization(std::string_view localization) {
    const std::string_view language = localization.substr(0, localization.find_first_of("_-"));
    // "iw" is the older code for Hebrew, still met in Java-style locale names.
    for (std::string_view rightToLeft : {"ar", "he", "iw", "fa", "ur"}) {
        if (language == rightToLeft) return true;
    }
    return false;
}

struct TextResolver::Impl {
    EnvironmentValues environment;
    std::string locale;
    std::string timeZone;
    // Not owned; null stands for the main bundle. It is first read when a table or folder is
    // needed, so the bundle must outlive the resolver.
    const foundation::Bundle* bundle = nullptr;

    [[nodiscard]] const foundation::Bundle& source() const {
        return bundle != nullptr ? *bundle : foundation::Bundle::main();
    }

    std::once_flag localizationChosen;
    std::string localization;

    void chooseLocalization() {
        const foundation::Bundle& from = source();
        const std::optional<std::string> developmentRegion =
            from.string("CFBundleDevelopmentRegion");
        std::error_code error;
        // The first folder that exists wins, whether or not it holds a strings table. Passing
        // `error` makes a failed check count as no folder instead of throwing.
        for (const std::string& language : tableLanguages(locale, developmentRegion)) {
            if (std::filesystem::is_directory(from.bundlePath() / (language + ".lproj"), error)) {
                localization = language;
                return;
            }
        }
        // A bundle without a folder for the locale shows its development region's texts.
        localization = developmentRegion.value_or("");
    }

    std::once_flag tablesLoaded;
    std::vector<foundation::StringsTable> tables;  // in lookup order

    std::once_flag formatterFound;
    std::shared_ptr<const foundation::ShortTimeFormatter> timeFormatter;

    // Keeps every table found, not just the first, so a key missing from "pt-BR" can still be
    // found in "pt" and finally in the development region's table.
    void loadTables() {
        // The main bundle is only touched when a key is looked up, so resolvers for verbatim
        // texts and times never read an Info dictionary.
        const foundation::Bundle& from = source();
        for (const std::string& language :
             tableLanguages(locale, from.string("CFBundleDevelopmentRegion"))) {
            const std::filesystem::path path =
                from.bundlePath() / (language + ".lproj") / "Localizable.strings";
            if (auto table = loadStringsTable(path)) tables.push_back(std::move(*table));
        }
    }

    // The pointer leads into `tables`, which is not changed once loaded, so it stays valid as long
    // as this object. Null when no table has the key.
    [[nodiscard]] const std::string* lookUp(std::string_view key) {
        std::call_once(tablesLoaded, [this] { loadTables(); });
        for (const auto& table : tables) {
            if (auto found = table.find(key); found != table.end()) return &found->second;
        }
        return nullptr;
    }

    [[nodiscard]] std::string formatTime(foundation::Date date) {
        std::call_once(formatterFound, [this] {
            timeFormatter = foundation::ShortTimeFormatter::shared(locale, timeZone);
        });
        return timeFormatter->string(date);
    }
};

TextResolver::TextResolver(const EnvironmentValues& environment) : impl_(std::make_unique<Impl>()) {
    impl_->environment = environment;
    impl_->locale = environment.locale;
    impl_->timeZone = environment.timeZone;
    impl_->bundle = environment.bundle;
}

// Defaulted here, where `Impl` is complete. A move hands over the pointer, since the once flags
// inside cannot be moved themselves; a resolver moved from may only be destroyed or assigned to.
TextResolver::~TextResolver() = default;
TextResolver::TextResolver(TextResolver&&) noexcept = default;
TextResolver& TextResolver::operator=(TextResolver&&) noexcept = default;

const std::string& TextResolver::locale() const {
    return impl_->locale;
}

const EnvironmentValues& TextResolver::environment() const {
    return impl_->environment;
}

std::string TextResolver::chosenLocalization() const {
    std::call_once(impl_->localizationChosen, [this] { impl_->chooseLocalization(); });
    return impl_->localization;
}

// Unless the environment sets a direction, it follows the localization chosen, not the locale: for
// "ar" in a bundle with only an "en" folder and "en" as development region, the layout runs left
// to right.
LayoutDirection TextResolver::layoutDirection() const {
    if (impl_->environment.layoutDirection) return *impl_->environment.layoutDirection;
    return isRightToLeftLocalization(chosenLocalization()) ? LayoutDirection::rightToLeft
                                                           : LayoutDirection::leftToRight;
}

std::string TextResolver::resolve(const TextContent& text) const {
    if (const auto* key = std::get_if<LocalizedStringKey>(&text)) return resolve(*key);
    if (const auto* date = std::get_if<DateText>(&text)) return resolve(*date);
    // Verbatim is taken to be the one alternative left; another kind added to `TextContent`
    // without its own branch above would make `std::get` throw.
    return std::get<Verbatim>(text).text;
}

std::string TextResolver::resolve(const LocalizedStringKey& key) const {
    // An empty translation still counts as found and shows as empty text; only a missing one, or
    // one that grows past the limit, falls back to the key.
    if (const std::string* translation = impl_->lookUp(key.key())) {
        if (auto text = formatWithStrings(*translation, key.arguments())) return std::move(*text);
    }
    // Without a usable translation the key shows as written, with its values in place; a key
    // whose values alone come to more than the limit shows without them.
    return formatWithStrings(key.key(), key.arguments()).value_or(key.key());
}

std::string TextResolver::resolve(const DateText& date) const {
    switch (date.style) {
        case DateStyle::time:
            return impl_->formatTime(date.date);
    }
    // Reached only by a style without a case above, which shows as empty text.
    return {};
}

}  // namespace ui
