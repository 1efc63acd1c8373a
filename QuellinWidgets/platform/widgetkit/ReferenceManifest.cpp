/*
 * Turns the record of a drawn reference set into JSON text and back into the request that draws it
 * again. The json() method and readReferenceManifest mirror each other, so a member added or
 * renamed on one side has to change on the other. Reading goes from the outside in: file, version,
 * settings, kept document, then pictures. A refusal leaves the returned manifest empty and puts
 * the reason in problem. The allowed names for families, schemes and the other options come from
 * the same name tables in both directions.
 */
#include "QuellinWidgets/platform/widgetkit/ReferenceManifest.hpp"

#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "foundation/Data.hpp"
#include "foundation/ISO8601.hpp"
#include "foundation/PathComponent.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

// Version 1; a reader refuses any other, rather than guess at what it means.
constexpr int kManifestVersion = 1;
// A manifest of the largest sheet is a few hundred kilobytes.
constexpr std::size_t kManifestByteLimit = 16 * 1024 * 1024;

// A value that is not text gives nothing, just as an unknown name does. Callers pass a null Json
// for a missing member, so missing, mistyped and unknown all end in the same refusal.
template <class Value, std::size_t Count>
std::optional<Value> named(const foundation::NameTable<Value, Count>& table, const Json& text) {
    if (!text.is_string()) return std::nullopt;
    return table.valueNamed(text.get<std::string>());
}

/// Reads the settings back into a preview request; a problem names the member at fault.
std::optional<ServedRequest> settingsFrom(const Json& settings, std::string& problem) {
    // Starts from a fresh preview request and overwrites it member by member; the first member
    // that does not fit ends the reading.
    ServedRequest request;
    request.command = ServedRequest::Command::preview;
    // Sets the reason and returns the empty optional in one step: fail("scale") leaves
    // "settings.scale is missing or not what a sheet is drawn with".
    const auto fail = [&problem](const std::string& member) {
        problem = "settings." + member + " is missing or not what a sheet is drawn with";
        return std::nullopt;
    };
    // Has to come first, because the lookups below need an object. Further down, contains is asked
    // before each operator[], since on a const Json that operator requires the key to exist.
    if (!settings.is_object()) return fail("");
    if (!settings.contains("now") || !settings["now"].is_number()) return fail("now");
    // Only the number is read back; the nowText that json() writes beside it is for people, and
    // editing it changes nothing.
    request.now = foundation::Date{settings["now"].get<double>()};
    for (const char* text : {"locale", "timeZone", "device"}) {
        if (!settings.contains(text) || !settings[text].is_string()) return fail(text);
    }
    request.locale = settings["locale"].get<std::string>();
    request.timeZone = settings["timeZone"].get<std::string>();
    // The manifest holds just the device's name, so the profile is looked up afresh and a name no
    // longer known is refused.
    const std::optional<DeviceProfile> device =
        DeviceProfile::named(settings["device"].get<std::string>());
    if (!device) return fail("device");
    request.device = *device;
    if (!settings.contains("scale") || !settings["scale"].is_number()) return fail("scale");
    request.scale = settings["scale"].get<double>();
    // An exact comparison is enough here, as 1, 2 and 3 have exact double values: 2.0 passes and
    // 1.5 is refused.
    if (request.scale != 1 && request.scale != 2 && request.scale != 3) return fail("scale");
    // An empty list is refused as well as a missing one: familiesFor takes no families to mean
    // every family the widget supports, which could be another set than the one recorded.
    const Json families = settings.value("families", Json());
    if (!families.is_array() || families.empty()) return fail("families");
    for (const Json& family : families) {
        const std::optional<WidgetFamily> value = named(contract::widgetFamilyNames, family);
        if (!value) return fail("families");
        request.families.push_back(*value);
    }
    const Json schemes = settings.value("schemes", Json());
    if (!schemes.is_array() || schemes.empty()) return fail("schemes");
    // Drops whatever schemes a fresh request starts with, so that the list holds the recorded ones
    // alone, in their recorded order.
    request.schemes.clear();
    for (const Json& scheme : schemes) {
        const std::optional<ui::ColorScheme> value = named(ui::colorSchemeNames, scheme);
        if (!value) return fail("schemes");
        request.schemes.push_back(*value);
    }
    const std::optional<ui::DynamicTypeSize> textSize =
        named(ui::dynamicTypeSizeNames, settings.value("textSize", Json()));
    if (!textSize) return fail("textSize");
    request.textSize = *textSize;
    // Null or missing means that the recorded request named no mode, and the option stays unset. A
    // value that is there but unknown is refused, since dropping it would draw the set differently
    // without a word. The layout direction below follows the same rule.
    const Json mode = settings.value("renderingMode", Json());
    if (!mode.is_null()) {
        request.renderingMode = named(ui::renderingModeNames, mode);
        if (!request.renderingMode) return fail("renderingMode");
    }
    const Json direction = settings.value("layoutDirection", Json());
    if (!direction.is_null()) {
        request.layoutDirection = named(ui::layoutDirectionNames, direction);
        if (!request.layoutDirection) return fail("layoutDirection");
    }
    if (!settings.contains("redacted") || !settings["redacted"].is_boolean())
        return fail("redacted");
    request.redacted = settings["redacted"].get<bool>();
    return request;
}

}  // namespace

// Writes each setting that settingsFrom demands, in the form it checks for. An unset rendering
// mode, layout direction or snapshot is written as null, which the reader takes as not given. An
// unset clock would be written as 0.0 with an empty nowText; recordReferences sets it before it
// gets here.
std::string ReferenceManifest::json() const {
    const ServedRequest& s = settings;
    Json families = Json::array(), schemes = Json::array();
    for (WidgetFamily family : s.families)
        families.push_back(contract::widgetFamilyNames.nameOf(family));
    for (ui::ColorScheme scheme : s.schemes) schemes.push_back(ui::colorSchemeNames.nameOf(scheme));
    // A braced list whose items are all pairs starting with a string becomes a JSON object. The
    // pictures start as an explicit empty array, so that a set without any still writes a list,
    // which the reader insists on.
    Json document{
        {"manifest", kManifestVersion},
        {"kind", kind},
        {"settings",
         {{"now", s.now ? s.now->timeIntervalSinceReferenceDate : 0.0},
          {"nowText", s.now ? foundation::iso8601String(*s.now) : std::string()},
          {"locale", s.locale},
          {"timeZone", s.timeZone},
          {"device", std::string(s.device.name())},
          {"scale", s.scale},
          {"families", families},
          {"schemes", schemes},
          {"textSize", ui::dynamicTypeSizeNames.nameOf(s.textSize)},
          {"renderingMode",
           s.renderingMode ? Json(ui::renderingModeNames.nameOf(*s.renderingMode)) : Json()},
          {"layoutDirection",
           s.layoutDirection ? Json(ui::layoutDirectionNames.nameOf(*s.layoutDirection)) : Json()},
          {"redacted", s.redacted},
          {"snapshot", drewDocument ? Json(kSnapshotFileName) : Json()}}},
        {"drawnWith", drawnWith},
        {"pictures", Json::array()}};
    for (const Picture& picture : pictures) {
        document["pictures"].push_back({{"key", picture.key},
                                        {"variant", picture.variant},
                                        {"file", picture.file},
                                        {"width", picture.width},
                                        {"height", picture.height},
                                        {"checksum", picture.checksum}});
    }
    // One space of indent puts each member on its own line, so that a change to one picture shows
    // as a small difference in the text.
    return document.dump(1) + "\n";
}

ReferenceManifestReading readReferenceManifest(const fs::path& folder) {
    ReferenceManifestReading reading;
    // Takes the place of an exception from fs::absolute; it is looked at together with the result
    // of the read below.
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    const fs::path path = absolute / ReferenceManifest::kFileName;
    const std::optional<foundation::Data> data =
        foundation::Data::contentsOf(foundation::URL::fileURL(path.string()), kManifestByteLimit);
    if (error || !data) {
        reading.problem = "there is no readable " + path.string();
        return reading;
    }
    if (data->count() > kManifestByteLimit) {
        reading.problem = path.string() + " is larger than any manifest";
        return reading;
    }
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and so fails the next test. A missing version counts as 0 and is refused too.
    const Json document = Json::parse(data->bytes(), nullptr, /*allow_exceptions=*/false);
    if (!document.is_object() || document.value("manifest", 0) != kManifestVersion) {
        reading.problem =
            path.string() + " is not a manifest of version " + std::to_string(kManifestVersion);
        return reading;
    }
    ReferenceManifest manifest;
    manifest.kind = document.value("kind", "");
    // On failure settingsFrom leaves the member at fault in reading.problem, and the path is then
    // put in front of it.
    std::optional<ServedRequest> settings =
        settingsFrom(document.value("settings", Json()), reading.problem);
    if (!settings) {
        reading.problem = path.string() + ": " + reading.problem;
        return reading;
    }
    manifest.settings = std::move(*settings);
    // The at() call finds its member, because settingsFrom accepts nothing but an object. The
    // snapshot is read here rather than there because its path depends on the folder.
    const Json snapshot = document.at("settings").value("snapshot", Json());
    if (snapshot.is_string()) {
        // The name is fixed, so the manifest cannot point the request at another document.
        if (snapshot.get<std::string>() != ReferenceManifest::kSnapshotFileName) {
            reading.problem = path.string() + ": settings.snapshot names another file than " +
                              ReferenceManifest::kSnapshotFileName;
            return reading;
        }
        // The path is built from the absolute folder, so it holds whatever the working directory
        // is later. Setting snapshotDocument makes the request draw from the kept copy.
        manifest.drewDocument = true;
        manifest.settings.snapshotDocument =
            (absolute / ReferenceManifest::kSnapshotFileName).string();
    }
    const Json drawnWith = document.value("drawnWith", Json::object());
    for (const auto& [name, value] : drawnWith.items()) {
        if (value.is_string()) manifest.drawnWith[name] = value.get<std::string>();
    }
    const Json pictures = document.value("pictures", Json());
    if (!pictures.is_array()) {
        reading.problem = path.string() + " lists no pictures";
        return reading;
    }
    for (const Json& picture : pictures) {
        ReferenceManifest::Picture read;
        // The object test comes first because value() throws on anything else. A missing member
        // reads as null and fails its type test. Sizes must be whole JSON numbers: 338 passes,
        // 338.0 does not.
        const bool typed = picture.is_object() && picture.value("key", Json()).is_string() &&
                           picture.value("file", Json()).is_string() &&
                           picture.value("width", Json()).is_number_integer() &&
                           picture.value("height", Json()).is_number_integer() &&
                           picture.value("checksum", Json()).is_string();
        if (!typed) {
            reading.problem = path.string() + ": a picture lacks its key, file, size or checksum";
            return reading;
        }
        read.key = picture["key"].get<std::string>();
        // This name is also used for removal: recordReferences deletes pictures of an earlier
        // manifest that the new record does not draw, so the check below limits what can be
        // deleted as well as what is read.
        read.file = picture["file"].get<std::string>();
        // The file is read from the manifest's own folder and nowhere else.
        if (!foundation::isSafePathComponent(read.file)) {
            reading.problem = path.string() + ": \"" + read.file + "\" is not a file in its folder";
            return reading;
        }
        read.width = picture["width"].get<int>();
        read.height = picture["height"].get<int>();
        read.checksum = picture["checksum"].get<std::string>();
        // These fields are descriptive, so one that is not text is skipped instead of refusing the
        // manifest.
        const Json variant = picture.value("variant", Json::object());
        for (const auto& [name, value] : variant.items()) {
            if (value.is_string()) read.variant[name] = value.get<std::string>();
        }
        manifest.pictures.push_back(std::move(read));
    }
    // Set only once everything has passed, so a caller that finds a manifest here never holds a
    // half-read one.
    reading.manifest = std::move(manifest);
    return reading;
}

}  // namespace widgetkit::detail
