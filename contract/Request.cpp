#include "contract/Request.hpp"

#include <sstream>

#include "foundation/ISO8601.hpp"

namespace contract {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    return list;
}

void addTextOptions(const PictureSettings& settings, std::vector<std::string>& arguments) {
    // The extension's own default is left unsaid, so a request at the default reads as before.
    if (settings.textSize != dynamicTypeSizeNames.nameOf(kDefaultDynamicTypeSize)) {
        arguments.insert(arguments.end(), {"--text-size", settings.textSize});
    }
    if (settings.layoutDirection)
        arguments.insert(arguments.end(), {"--layout-direction", *settings.layoutDirection});
    if (!settings.locale.empty()) arguments.insert(arguments.end(), {"--locale", settings.locale});
    if (!settings.timeZone.empty())
        arguments.insert(arguments.end(), {"--time-zone", settings.timeZone});
}

std::string number(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

}  // namespace

std::vector<std::string> timelineWithPicturesArguments(const PictureSettings& settings,
                                                       foundation::Date now,
                                                       const std::filesystem::path& pictureFolder) {
    std::vector<std::string> arguments{"timeline",
                                       "--pictures",
                                       pictureFolder.string(),
                                       "--family",
                                       joined(settings.families),
                                       "--scheme",
                                       joined(settings.schemes),
                                       "--scale",
                                       std::to_string(settings.scale),
                                       "--now",
                                       foundation::iso8601String(now)};
    if (settings.renderingMode)
        arguments.insert(arguments.end(), {"--rendering-mode", *settings.renderingMode});
    if (settings.redacted) arguments.push_back("--redacted");
    addTextOptions(settings, arguments);
    return arguments;
}

std::vector<std::string> tapArguments(const PictureSettings& settings, const std::string& family,
                                      const std::string& scheme, TapPoint point, std::size_t entry,
                                      foundation::Date askedAt) {
    // The timeline is read again at the moment the one on show was asked for, so that entry
    // `entry` is the same entry.
    std::vector<std::string> arguments{"tap",
                                       "--family",
                                       family,
                                       "--at",
                                       number(point.x) + "," + number(point.y),
                                       "--entry",
                                       std::to_string(entry),
                                       "--scheme",
                                       scheme,
                                       "--now",
                                       foundation::iso8601String(askedAt)};
    addTextOptions(settings, arguments);
    return arguments;
}

}  // namespace contract
