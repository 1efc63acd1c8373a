/*
 * Gathers drawn variants into figures, one per distinct picture, and renders them as a gallery
 * page or as JSON. Data enters through add(), which finds or creates a figure by checksum and
 * remembers under the variant's address which figure it landed in. mark() and fileOf() look that
 * address up, so they work only after add() and only with the same variant object, not a copy.
 * page() and listing() then walk the plan's sections in order, pick out the figures each one owns
 * and take the wording of both from captionLines().
 */
#include "QuellinWidgets/platform/widgetkit/ContactSheet.hpp"

#include <utility>

#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/PictureChecksum.hpp"
#include "foundation/Internationalization.hpp"
#include "foundation/JoinedText.hpp"

namespace widgetkit::detail {

namespace {

using Kind = SheetSection::Kind;

/// Captions give a 24-hour time in every locale: they are read by developers, not users.
std::string timeOfDay(foundation::Date date, const std::string& timeZone) {
    return foundation::ShortTimeFormatter::shared("en_GB", timeZone)->string(date);
}

}  // namespace

// The plan is kept by reference, and figures later hold pointers to variants, so the plan and the
// variants must outlive the sheet.
ContactSheet::ContactSheet(const SheetPlan& plan, std::filesystem::path folder,
                           std::string timeZone, std::string option, ui::PNGCompression compression)
    : plan_(plan),
      folder_(std::move(folder)),
      timeZone_(std::move(timeZone)),
      option_(std::move(option)),
      compression_(compression) {}

// The figure belongs to the section of the variant that first drew it; later variants with the
// same picture only add themselves to its list.
void ContactSheet::add(const DrawnVariant& drawn) {
    // Pictures count as equal when their checksums are; the pixels themselves are not compared.
    const std::string checksum = pictureChecksum(drawn.picture);
    // The audit's pictures carry the spots it marks, so they are shown in its section even when
    // another section shows the same pixels.
    const bool audited = plan_.sections[drawn.section].kind == Kind::audit;
    // The value offered is the index the next figure will get: with three figures stored, a new
    // picture maps to 3. For a known checksum try_emplace changes nothing and returns the earlier
    // index. The prefix gives audit pictures keys of their own.
    auto [found, isNew] =
        figureByChecksum_.try_emplace((audited ? "audit " : "") + checksum, figures_.size());
    if (isNew) {
        const std::optional<std::string> png =
            requireRenderer().encodePNG(drawn.picture, compression_);
        if (!png) {
            throw RequestFailure{contract::ExitStatus::requestFault,
                                 "cannot encode " + drawn.variant.file};
        }
        // The file is written before the figure is stored, so a failure that throws here leaves no
        // figure without its picture.
        replaceFile(folder_ / drawn.variant.file, *png, option_,
                    foundation::Data::Durability::cached);
        Figure figure;
        figure.section = drawn.section;
        figure.checksum = checksum;
        // Ids count from 1 through the whole sheet, not per section, which keeps them unique as
        // page anchors: index 0 becomes "fig-1".
        figure.shown.id = "fig-" + std::to_string(figures_.size() + 1);
        figure.shown.file = drawn.variant.file;
        // This is the canvas size from the layout, which the page shows the picture at; the pixel
        // size goes into recorded_ below.
        figure.shown.size = drawn.laidOut.canvas.size();
        figure.shown.family = drawn.variant.family;
        figure.shown.scheme = drawn.variant.scheme;
        figure.shown.timeOfDay = timeOfDay(drawn.variant.entry.date, timeZone_);
        figures_.push_back(std::move(figure));
    }
    // Taken by index only now, because the push_back above may move the figures and would leave an
    // earlier reference dangling.
    Figure& figure = figures_[found->second];
    figure.variants.emplace_back(drawn.section, &drawn.variant);
    figureByVariant_[&drawn.variant] = found->second;
    // One record is made per call, repeated pictures included. The file is that of the figure, so
    // a repeat names the first variant's file instead of its own.
    recorded_.push_back(
        {&drawn.variant, figure.shown.file, drawn.picture.width, drawn.picture.height, checksum});
}

// A variant that was never added is ignored without an error.
void ContactSheet::mark(const SheetVariant& variant, GalleryPage::Mark mark) {
    const auto found = figureByVariant_.find(&variant);
    if (found == figureByVariant_.end()) return;
    std::vector<GalleryPage::Mark>& marks = figures_[found->second].shown.marks;
    // One picture stands for several variants, which may find the same spot.
    for (const GalleryPage::Mark& known : marks) {
        // Label and frame must both match to count as known, so two different findings on one spot
        // are both kept.
        if (known.label == mark.label && known.frame == mark.frame) return;
    }
    marks.push_back(std::move(mark));
}

std::optional<std::string> ContactSheet::fileOf(const SheetVariant& variant) const {
    const auto found = figureByVariant_.find(&variant);
    if (found == figureByVariant_.end()) return std::nullopt;
    return figures_[found->second].shown.file;
}

// A variant joins only the last group, so grouping depends on the order of adding. "paused" light
// and dark in a row give one line "paused · light, dark"; with another state between them,
// "paused" gets two lines.
std::vector<std::string> ContactSheet::captionLines(const Figure& figure) const {
    // Variants of one state in one section share a line: "paused · fresh · light, dark".
    std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<std::string>>> groups;
    for (const auto& [section, variant] : figure.variants) {
        const std::pair<std::size_t, std::string> group{section, variant->state};
        if (groups.empty() || groups.back().first != group) groups.push_back({group, {}});
        groups.back().second.push_back(variant->distinction);
    }
    std::vector<std::string> lines;
    for (const auto& [group, distinctions] : groups) {
        // The wording follows the section of the variants in the group, which may differ from the
        // section the figure is shown in.
        switch (plan_.sections[group.first].kind) {
            case Kind::states:
                lines.push_back(group.second + " · " + foundation::joined(distinctions, ", "));
                break;
            case Kind::textSizes:
                lines.push_back("text size " + foundation::joined(distinctions, ", "));
                break;
            case Kind::layoutDirection:
                lines.push_back(foundation::joined(distinctions, ", "));
                break;
            case Kind::localizations:
                lines.push_back("localization " + foundation::joined(distinctions, ", "));
                break;
            case Kind::audit:
                for (const std::string& distinction : distinctions) lines.push_back(distinction);
                break;
        }
    }
    return lines;
}

GalleryPage ContactSheet::page(std::string title, std::vector<std::string> facts) const {
    GalleryPage page{std::move(title), std::move(facts), {}};
    for (std::size_t i = 0; i < plan_.sections.size(); ++i) {
        const SheetSection& section = plan_.sections[i];
        // The count comes from the plan, so it includes variants whose picture is shown under an
        // earlier section.
        GalleryPage::Section shown{"section-" + std::to_string(i + 1),
                                   section.title,
                                   section.description,
                                   {},
                                   section.variants.size()};
        for (const Figure& figure : figures_) {
            // A section whose pictures all appeared earlier still gets its place on the page, with
            // no figures.
            if (figure.section != i) continue;
            // Works on a copy, since the stored figure never has its caption lines filled in.
            GalleryPage::Figure withCaption = figure.shown;
            withCaption.variants = captionLines(figure);
            shown.figures.push_back(std::move(withCaption));
        }
        page.sections.push_back(std::move(shown));
    }
    return page;
}

std::string ContactSheet::listing() const {
    Json sections = Json::array();
    for (std::size_t i = 0; i < plan_.sections.size(); ++i) {
        Json figures = Json::array();
        for (const Figure& figure : figures_) {
            if (figure.section != i) continue;
            Json variants = Json::array();
            for (const auto& [section, variant] : figure.variants) {
                // The section title is the variant's own, not that of the enclosing figure. The
                // file is the name planned for this variant, which for a repeated picture differs
                // from the figure's file. An unset layout direction is written as null.
                variants.push_back(
                    {{"section", plan_.sections[section].title},
                     {"state", variant->state},
                     {"scheme", ui::colorSchemeNames.nameOf(variant->scheme)},
                     {"textSize", ui::dynamicTypeSizeNames.nameOf(variant->textSize)},
                     {"layoutDirection",
                      variant->layoutDirection
                          ? Json(ui::layoutDirectionNames.nameOf(*variant->layoutDirection))
                          : Json()},
                     {"locale", variant->locale},
                     {"file", variant->file}});
            }
            figures.push_back({{"file", figure.shown.file},
                               {"family", contract::widgetFamilyNames.nameOf(figure.shown.family)},
                               {"width", figure.shown.size.width},
                               {"height", figure.shown.size.height},
                               {"timeOfDay", figure.shown.timeOfDay},
                               {"checksum", figure.checksum},
                               {"caption", captionLines(figure)},
                               {"variants", std::move(variants)}});
        }
        sections.push_back({{"title", plan_.sections[i].title},
                            {"variants", plan_.sections[i].variants.size()},
                            {"figures", std::move(figures)}});
    }
    return Json{{"sections", std::move(sections)}}.dump(1) + "\n";
}

}  // namespace widgetkit::detail
