/*
 * Turns picture settings, a clock time and a folder into a flat list of argument strings. The
 * arguments that are always present go in first, in one initializer; the optional ones are
 * appended after them, each only when its setting calls for it. Enum values are written through
 * their name tables, so a renamed entry there changes the command line too.
 */
#include "contract/Request.hpp"

#include "foundation/ISO8601.hpp"
#include "foundation/JoinedText.hpp"

namespace contract {

std::vector<std::string> timelineWithPicturesArguments(const PictureSettings& settings,
                                                       foundation::Date now,
                                                       const std::filesystem::path& pictureFolder) {
    const auto familyName = [](WidgetFamily family) { return widgetFamilyNames.nameOf(family); };
    const auto schemeName = [](ColorScheme scheme) { return colorSchemeNames.nameOf(scheme); };
    // Each list travels as one comma-separated argument: systemSmall and systemMedium become
    // "systemSmall,systemMedium" after "--family".
    std::vector<std::string> arguments{"timeline",
                                       "--pictures",
                                       pictureFolder.string(),
                                       "--family",
                                       foundation::joined(settings.families, ",", familyName),
                                       "--scheme",
                                       foundation::joined(settings.schemes, ",", schemeName),
                                       "--scale",
                                       std::to_string(settings.scale),
                                       "--now",
                                       foundation::iso8601String(now)};
    // Option and value become two separate elements, not "--option=value".
    const auto add = [&arguments](const char* option, std::string_view value) {
        arguments.emplace_back(option);
        arguments.emplace_back(value);
    };
    if (settings.renderingMode)
        add("--rendering-mode", renderingModeNames.nameOf(*settings.renderingMode));
    // A bare flag: its presence is the whole message, so no value follows it.
    if (settings.redacted) arguments.emplace_back("--redacted");
    // The extension's own default is left unsaid, so a request at the default reads as before.
    if (settings.textSize != kDefaultDynamicTypeSize)
        add("--text-size", dynamicTypeSizeNames.nameOf(settings.textSize));
    if (settings.layoutDirection)
        add("--layout-direction", layoutDirectionNames.nameOf(*settings.layoutDirection));
    // Empty text counts as not set, so the option is dropped rather than sent with an empty value.
    if (!settings.locale.empty()) add("--locale", settings.locale);
    if (!settings.timeZone.empty()) add("--time-zone", settings.timeZone);
    return arguments;
}

}  // namespace contract
