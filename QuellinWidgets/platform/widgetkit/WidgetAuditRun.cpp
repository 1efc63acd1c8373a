/*
 * Runs the audit over one section of a plan and ties its issues to a contact sheet. Each drawn
 * variant goes to take(), which looks its picture up by checksum, audits it on first sight and
 * reports the stored findings against the variant. finish() then walks the gathered issues, marks
 * them on the sheet and records the file names that json() passes to the report. It works on what
 * the report holds at that moment, so it belongs after the last take().
 */
#include "QuellinWidgets/platform/widgetkit/WidgetAuditRun.hpp"

#include "QuellinWidgets/platform/widgetkit/PictureChecksum.hpp"
#include "foundation/CountedText.hpp"

namespace widgetkit::detail {

namespace {

/// The screen a widget's transparent pixels show: the lock screen's dark wallpaper, or the home
/// screen's page in its scheme (as the window and the sheet show them).
Rgb backdropOf(const SheetVariant& variant) {
    if (contract::isAccessory(variant.family)) return {0x1b, 0x20, 0x33};
    return variant.scheme == ui::ColorScheme::dark ? Rgb{0x1c, 0x1c, 0x1e} : Rgb{0xe8, 0xe8, 0xed};
}

}  // namespace

WidgetAuditRun::WidgetAuditRun(std::size_t section, ContactSheet* sheet)
    : section_(section), sheet_(sheet) {}

bool WidgetAuditRun::take(const DrawnVariant& drawn) {
    if (drawn.section != section_) return false;
    const std::string checksum = pictureChecksum(drawn.picture);
    // try_emplace leaves an empty list under a new checksum, which is filled below; for a known
    // checksum it returns the earlier findings untouched.
    auto [known, isNew] = findingsOfPicture_.try_emplace(checksum);
    if (isNew) {
        report_.countPicture();
        const AuditedWidget widget{drawn.laidOut.layout, drawn.picture, drawn.request.scale,
                                   backdropOf(drawn.variant),
                                   drawn.laidOut.isPlaceholder || drawn.request.redacted};
        known->second = auditWidget(widget);
    }
    // The report is the left operand so that it receives the variant even when there is no sheet.
    // The sheet gets the picture just when add() answers true.
    if (report_.add(drawn.variant, known->second) && sheet_ != nullptr) sheet_->add(drawn);
    return true;
}

void WidgetAuditRun::finish() {
    if (sheet_ == nullptr) return;
    for (const AuditReport::Issue* issue : report_.issues()) {
        if (issue->firstVariant == nullptr) continue;
        sheet_->mark(*issue->firstVariant, {issue->frame, AuditReport::sentence(*issue)});
        // An issue whose variant has no file on the sheet gets no entry in pictures_.
        if (const std::optional<std::string> file = sheet_->fileOf(*issue->firstVariant))
            pictures_[issue] = *file;
    }
}

std::string WidgetAuditRun::summary() const {
    const AuditReport::Coverage& covered = report_.coverage();
    const std::size_t issues = report_.issues().size();
    return "the audit checked " + foundation::counted(covered.variants, "variant", "variants") +
           " (" + foundation::counted(covered.pictures, "distinct picture", "distinct pictures") +
           ") and found " +
           (issues == 0 ? std::string("nothing") : foundation::counted(issues, "issue", "issues"));
}

}  // namespace widgetkit::detail
