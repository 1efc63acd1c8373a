/*
 * Turns a request and a widget into an ordered list of pictures to draw, without drawing them.
 * Both planners first gather the widget's states, then cross them with families, schemes and the
 * setting a section varies. A variant starts as a copy of the request's settings, and the section
 * overwrites what it changes and adds the row, caption and file name. Later the variant goes the
 * other way: it lays its settings over a request for the drawing, and spells them out as the text
 * that identifies it in a record.
 */
#include "QuellinWidgets/platform/widgetkit/SheetPlan.hpp"

#include <algorithm>
#include <filesystem>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/JoinedText.hpp"

namespace widgetkit {

namespace {

namespace fs = std::filesystem;
using Kind = SheetSection::Kind;

/// Every step widgets draw at: the ones below large draw as large, so they would repeat it.
constexpr ui::DynamicTypeSize kWidgetTextSizes[] = {
    ui::DynamicTypeSize::large,          ui::DynamicTypeSize::xLarge,
    ui::DynamicTypeSize::xxLarge,        ui::DynamicTypeSize::xxxLarge,
    ui::DynamicTypeSize::accessibility1, ui::DynamicTypeSize::accessibility2,
    ui::DynamicTypeSize::accessibility3, ui::DynamicTypeSize::accessibility4,
    ui::DynamicTypeSize::accessibility5,
};

// An entry with its two labels: `name` goes into the variant's key, `stem` only into file names.
struct State {
    std::string name;
    /// The file names' stem: "state3", or "entry1" as `timeline --pictures` numbers entries.
    std::string stem;
    AnyTimelineEntry entry;
};

// Gathers the entries to draw from one of two sources. With a document they are its timeline's
// entries and nothing else; otherwise they are the declared previews, then the placeholder, then
// the gallery snapshot. The order matters, because the planners treat the first state as the one
// that stands for the widget.
std::vector<State> statesOf(const ServedRequest& request, const WidgetConfiguration& widget) {
    std::vector<State> states;
    TimelineProviderContext context;
    if (request.snapshotDocument) {
        // The document's own timeline, numbered as the host's requests number entries.
        const AnyTimeline timeline = detail::requireTimeline(widget, context);
        for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
            // The caption is a callable that may be unset, so it is tested before it is called.
            const std::string caption =
                timeline.entries[i].caption ? timeline.entries[i].caption() : std::string();
            // Entry 1 with the caption "paused" is named "entry 1 · paused", and without a caption
            // just "entry 1". The stem leaves the caption out, so file names depend on the
            // position alone.
            states.push_back(
                {"entry " + std::to_string(i) + (caption.empty() ? "" : " · " + caption),
                 "entry" + std::to_string(i), timeline.entries[i]});
        }
        return states;
    }
    for (const AnyPreviewEntry& preview : widget.previews()) {
        states.push_back({preview.name, "state" + std::to_string(states.size()), preview.entry});
    }
    // The number is the list's size before the push, so it carries on from the previews: after
    // three of them (state0 to state2) the placeholder is state3 and the gallery preview state4.
    states.push_back(
        {"placeholder", "state" + std::to_string(states.size()), widget.placeholder(context)});
    // Set only now, so that the placeholder above is made with the context as it was and only the
    // snapshot is asked for as a preview.
    context.isPreview = true;
    states.push_back({"gallery preview", "state" + std::to_string(states.size()),
                      detail::requireSnapshot(widget, context)});
    return states;
}

std::string schemeName(ui::ColorScheme scheme) {
    return std::string(ui::colorSchemeNames.nameOf(scheme));
}

/// The variant of `state` in `family` with the request's own settings; callers change what
/// their section varies.
SheetVariant baseVariant(const ServedRequest& request, const State& state, WidgetFamily family,
                         ui::ColorScheme scheme) {
    // `row`, `distinction` and `file` stay empty here; each caller must fill them in.
    SheetVariant variant;
    variant.state = state.name;
    variant.entry = state.entry;
    variant.family = family;
    variant.scheme = scheme;
    variant.textSize = request.textSize;
    variant.layoutDirection = request.layoutDirection;
    variant.locale = request.locale;
    return variant;
}

// The stem "size-xxxLarge" gives "size-xxxLarge-systemSmall-light.png". Sections of one plan use
// stems with different beginnings, which keeps their pictures from sharing a file.
std::string fileName(const std::string& stem, WidgetFamily family, ui::ColorScheme scheme) {
    return stem + "-" + std::string(contract::widgetFamilyNames.nameOf(family)) + "-" +
           schemeName(scheme) + ".png";
}

/// The ICU locale of a localization folder's name: "zh-Hans" is "zh_Hans".
std::string localeOfLocalization(std::string name) {
    // Replaces each hyphen, and leaves a name without one, such as "de", as it is. The parameter
    // is a copy, so the caller keeps the folder's spelling.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

}  // namespace

// The entry is not part of the result: drawSheet passes it to the layout separately.
ServedRequest SheetVariant::requestFrom(const ServedRequest& base) const {
    ServedRequest drawn = base;
    drawn.textSize = textSize;
    drawn.layoutDirection = layoutDirection;
    drawn.locale = locale;
    // Lists of one, so that code going through the request's schemes or families meets this
    // variant's and none of the others asked for.
    drawn.schemes = {scheme};
    drawn.families = {family};
    return drawn;
}

// The state's name is among the fields, so renaming a preview, or changing a document entry's
// caption, changes the keys of its variants. For the first state that reaches the later rows too,
// since they carry its name. A direction left to the localization also reads differently from the
// same direction forced.
std::vector<std::pair<std::string, std::string>> SheetVariant::fields() const {
    return {{"row", row},
            {"state", state},
            {"family", std::string(contract::widgetFamilyNames.nameOf(family))},
            {"scheme", schemeName(scheme)},
            {"textSize", std::string(ui::dynamicTypeSizeNames.nameOf(textSize))},
            {"layoutDirection", layoutDirection
                                    ? std::string(ui::layoutDirectionNames.nameOf(*layoutDirection))
                                    : std::string("localization")},
            {"locale", locale}};
}

std::string SheetVariant::key() const {
    // Recorded references are found by this text: the fields keep their order and spelling.
    return foundation::joined(fields(), "|", [](const std::pair<std::string, std::string>& field) {
        return field.first + "=" + field.second;
    });
}

std::size_t SheetPlan::variantCount() const {
    std::size_t count = 0;
    for (const SheetSection& section : sections) count += section.variants.size();
    return count;
}

std::vector<std::string> shippedLocalizations() {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path bundle = foundation::Bundle::main().bundlePath();
    // The overloads taking an error code do not throw for a folder that cannot be read: the list
    // is then empty. An error part of the way through ends the loop and keeps the names found so
    // far.
    for (fs::directory_iterator entry(bundle, error), end; !error && entry != end;
         entry.increment(error)) {
        // Separate from `error`, so an entry whose kind cannot be told is skipped without ending
        // the loop.
        std::error_code kindError;
        if (entry->path().extension() == ".lproj" && entry->is_directory(kindError))
            names.push_back(entry->path().stem().string());
    }
    // A directory is listed in no particular order; sorting gives the sections the same order on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns a bare section, while drawSheet takes a SheetPlan, so a caller has to put it into one to
// draw it.
SheetSection planAudit(const ServedRequest& request, const WidgetConfiguration& widget) {
    std::vector<State> states = statesOf(request, widget);
    // The declared states' first shows every part of every layout; a document's entries are
    // each what the host would show.
    if (!request.snapshotDocument && states.size() > 1) states.resize(1);
    const std::vector<WidgetFamily> families = detail::familiesFor(request, widget);
    // The request's own locale comes first, so there is one to draw in even when the bundle ships
    // no localizations.
    std::vector<std::string> locales{request.locale};
    for (const std::string& localization : shippedLocalizations())
        locales.push_back(localeOfLocalization(localization));
    SheetSection audit{Kind::audit,
                       "Audit",
                       "Every family at every text size a widget draws at (the sizes below large "
                       "draw as large), in both layout directions, in each scheme and "
                       "localization: the pictures that show an issue, with the spot marked.",
                       {}};
    // The product grows fast: one state in two families, two directions, three locales and two
    // schemes makes 24 variants a size, and 216 over the nine sizes.
    for (ui::DynamicTypeSize size : kWidgetTextSizes) {
        const std::string sizeName(ui::dynamicTypeSizeNames.nameOf(size));
        for (const State& state : states) {
            for (WidgetFamily family : families) {
                // Both directions are forced, so an audit's key never has "localization" as its
                // direction.
                for (ui::LayoutDirection direction :
                     {ui::LayoutDirection::leftToRight, ui::LayoutDirection::rightToLeft}) {
                    const std::string directionName(ui::layoutDirectionNames.nameOf(direction));
                    for (const std::string& locale : locales) {
                        for (ui::ColorScheme scheme : request.schemes) {
                            SheetVariant variant = baseVariant(request, state, family, scheme);
                            variant.row = "audit";
                            variant.textSize = size;
                            variant.layoutDirection = direction;
                            variant.locale = locale;
                            // The caption names the four settings that vary within one state and
                            // family; the file name below needs the state and family as well to
                            // stay distinct.
                            variant.distinction = sizeName + " · " + directionName + " · " +
                                                  locale + " · " + schemeName(scheme);
                            // The locale is spelled as ICU does, "zh_Hans", whereas the
                            // localizations row of planSheet names its files by the folder,
                            // "zh-Hans".
                            variant.file = fileName("audit-" + state.stem + "-" + sizeName + "-" +
                                                        directionName + "-" + locale,
                                                    family, scheme);
                            audit.variants.push_back(std::move(variant));
                        }
                    }
                }
            }
        }
    }
    return audit;
}

SheetPlan planSheet(const ServedRequest& request, const WidgetConfiguration& widget) {
    const std::vector<State> states = statesOf(request, widget);
    const std::vector<WidgetFamily> families = detail::familiesFor(request, widget);
    SheetPlan plan;
    // Only a document's timeline can leave the list empty, since the other source always adds the
    // placeholder and gallery preview. The rows below take `states.front()` and rely on this
    // return.
    if (states.empty()) return plan;

    SheetSection stateSection{Kind::states,
                              request.snapshotDocument ? "The document's entries" : "States",
                              request.snapshotDocument
                                  ? "Each entry of the timeline the provider makes of the "
                                    "document, as the host shows it from its date on."
                                  : "Each state the layouts tell apart, as the widget's "
                                    "previews declare them.",
                              {}};
    // The one section that draws all the states in all the schemes: five states, two families and
    // two schemes make 20 variants.
    for (const State& state : states) {
        for (WidgetFamily family : families) {
            for (ui::ColorScheme scheme : request.schemes) {
                SheetVariant variant = baseVariant(request, state, family, scheme);
                variant.row = "states";
                variant.distinction = schemeName(scheme);
                variant.file = fileName(state.stem, family, scheme);
                stateSection.variants.push_back(std::move(variant));
            }
        }
    }
    plan.sections.push_back(std::move(stateSection));

    // The rows show the first state in the first scheme, changing one setting each.
    const State& first = states.front();
    // Needs at least one scheme in the request, just as `families.front()` below needs a family.
    const ui::ColorScheme scheme = request.schemes.front();

    SheetSection sizes{Kind::textSizes,
                       "Text sizes",
                       "The first state at every text size a widget draws at; the sizes below "
                       "large draw as large.",
                       {}};
    // Two families make 18 variants. The one at large may look like a picture of the first
    // section, but its row and file prefix keep the two apart.
    for (ui::DynamicTypeSize size : kWidgetTextSizes) {
        for (WidgetFamily family : families) {
            SheetVariant variant = baseVariant(request, first, family, scheme);
            variant.row = "textSizes";
            variant.textSize = size;
            variant.distinction = std::string(ui::dynamicTypeSizeNames.nameOf(size));
            variant.file = fileName("size-" + variant.distinction, family, scheme);
            sizes.variants.push_back(std::move(variant));
        }
    }
    plan.sections.push_back(std::move(sizes));

    // The opposite direction can be named only once the request's own is known, so it is resolved
    // here from an environment. The first family stands in for all of them: the result is used for
    // the whole row.
    ui::EnvironmentValues environment = detail::environmentFor(request, families.front(), scheme);
    const ui::LayoutDirection own = ui::TextResolver(environment).layoutDirection();
    const ui::LayoutDirection other = own == ui::LayoutDirection::leftToRight
                                          ? ui::LayoutDirection::rightToLeft
                                          : ui::LayoutDirection::leftToRight;
    const std::string otherName(ui::layoutDirectionNames.nameOf(other));
    SheetSection direction{
        Kind::layoutDirection,
        "Layout direction",
        "The first state laid out " + otherName + ", the other way from its localization.",
        {}};
    for (WidgetFamily family : families) {
        SheetVariant variant = baseVariant(request, first, family, scheme);
        variant.row = "layoutDirection";
        variant.layoutDirection = other;
        variant.distinction = otherName;
        variant.file = fileName("direction-" + otherName, family, scheme);
        direction.variants.push_back(std::move(variant));
    }
    plan.sections.push_back(std::move(direction));

    SheetSection localizations{Kind::localizations,
                               "Localizations",
                               "The first state in each localization the bundle ships, in its "
                               "own direction and time of day.",
                               {}};
    for (const std::string& localization : shippedLocalizations()) {
        for (WidgetFamily family : families) {
            SheetVariant variant = baseVariant(request, first, family, scheme);
            variant.row = "localizations";
            // The locale takes the underscore form, while the caption and file name below keep the
            // folder's spelling.
            variant.locale = localeOfLocalization(localization);
            // The localization's own direction, whatever the request forced.
            variant.layoutDirection.reset();
            variant.distinction = localization;
            variant.file = fileName("locale-" + localization, family, scheme);
            localizations.variants.push_back(std::move(variant));
        }
    }
    // Without shipped localizations the section is dropped rather than shown empty, so a plan that
    // has states holds three sections or four.
    if (!localizations.variants.empty()) plan.sections.push_back(std::move(localizations));
    return plan;
}

}  // namespace widgetkit
