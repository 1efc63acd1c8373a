/*
 * Turns the outcome of a comparison into one JSON document and one HTML page. Both rest on the
 * same count of pictures whose status is not a match, so their verdicts cannot disagree. The JSON
 * gives statuses as fixed names and the numbers as they are, while the page puts them into
 * sentences through the helpers at the top. These helpers return plain text, and the page escapes
 * it as it is written. Nothing here touches the disk: pictures appear only by the file names
 * already stored in the report.
 */
#include "QuellinWidgets/platform/widgetkit/VerifyReport.hpp"

#include <sstream>

#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/GalleryPage.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/NameTable.hpp"

namespace widgetkit::detail {

namespace {

using Status = VerifyReport::Status;

// These names are the status values in the JSON, so renaming one changes what its readers see. A
// new status needs an entry here, a larger table size and a case in why().
constexpr foundation::NameTable<Status, 6> statusNames{{
    {Status::match, "match"},
    {Status::mismatch, "mismatch"},
    {Status::sizeChanged, "sizeChanged"},
    {Status::referenceUnreadable, "referenceUnreadable"},
    {Status::unrecorded, "unrecorded"},
    {Status::notDrawn, "notDrawn"},
}};

std::string percent(double share) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(share < 0.001 ? 2 : 3);
    text << share * 100 << " %";
    return text.str();
}

// Joins the known fields in this fixed order, not the map's alphabetical one, and skips those
// absent or empty. A family "systemSmall", an empty state and a scheme "dark" give "systemSmall ·
// dark". Other fields, such as the file, are left out.
std::string describe(const std::map<std::string, std::string>& variant) {
    std::string text;
    for (const char* field :
         {"family", "state", "scheme", "textSize", "layoutDirection", "locale"}) {
        const auto found = variant.find(field);
        if (found == variant.end() || found->second.empty()) continue;
        text += (text.empty() ? "" : " · ") + found->second;
    }
    return text;
}

std::string why(const VerifyReport::Picture& picture) {
    switch (picture.status) {
        case Status::match:
            return "matches";
        case Status::mismatch:
            // For 12 pixels, a share of 0.0005 and a largest difference of 40 this reads "12
            // pixels differ (0.05 %), by up to 40 in a channel".
            return foundation::counted(picture.differingPixels, "pixel differs", "pixels differ") +
                   " (" + percent(picture.share) + "), by up to " +
                   std::to_string(picture.largestDifference) + " in a channel";
        case Status::sizeChanged:
            return "the picture drawn now has another size";
        case Status::referenceUnreadable:
            return "the reference " + picture.referenceFile + " is missing or no PNG file";
        case Status::unrecorded:
            return "drawn now, but not among the references: record them again";
        case Status::notDrawn:
            return "among the references, but no longer drawn: record them again";
    }
    return {};
}

// Placed inside the page, so that it needs no style sheet beside it. The chequered background
// shows where a picture is transparent, and pixelated scaling keeps single differing pixels sharp.
constexpr std::string_view kStyle = R"(
body{margin:0;padding:24px 32px;font:14px/1.45 Inter,system-ui,sans-serif;background:#f3f1f6;color:#262030}
h1{margin:0 0 4px;font-size:22px}.passed{color:#1d7a46}.failed{color:#c4183c}
p.meta{margin:0 0 18px;color:#6d6478}
.changed{padding:8px 12px;border-radius:10px;background:#fff4d6;margin-bottom:16px}
article{margin:0 0 18px;padding:14px;border-radius:14px;background:#fff;box-shadow:0 1px 2px #0000000f}
article h2{margin:0 0 2px;font-size:15px}article p{margin:0 0 10px;color:#6d6478}
.row{display:flex;flex-wrap:wrap;gap:14px}
.row figure{margin:0}.row figcaption{font-size:12px;color:#6d6478;margin-top:4px}
.row img{display:block;max-width:100%;background:repeating-conic-gradient(#eee 0 25%,#fff 0 50%) 0 0/12px 12px;image-rendering:pixelated}
table{border-collapse:collapse;background:#fff;border-radius:10px}td,th{padding:3px 10px;text-align:left;font-size:12px;border-bottom:1px solid #eee}
)";

}  // namespace

// Everything but a match counts, including variants without a reference and references no longer
// drawn: one match, one mismatch and one not drawn give 2. passed() is derived from this count.
std::size_t VerifyReport::mismatches() const {
    std::size_t count = 0;
    for (const Picture& picture : pictures) count += picture.status == Status::match ? 0 : 1;
    return count;
}

// The pictures start as an explicit array, so that a report without any still holds an empty list
// and not null.
std::string VerifyReport::json() const {
    Json document{{"passed", passed()},         {"references", references},
                  {"tolerance", tolerance},     {"compared", pictures.size()},
                  {"mismatches", mismatches()}, {"changedComponents", changedComponents},
                  {"pictures", Json::array()}};
    for (const Picture& picture : pictures) {
        Json entry{{"variant", picture.variant},
                   {"referenceFile", picture.referenceFile},
                   {"status", statusNames.nameOf(picture.status)}};
        // The numbers are given only for pictures of equal size. For a changed size they are left
        // out, even though the report may hold them.
        if (picture.status == Status::mismatch) {
            entry["differingPixels"] = picture.differingPixels;
            entry["share"] = picture.share;
            entry["largestDifference"] = picture.largestDifference;
            if (picture.differingArea) entry["differingArea"] = *picture.differingArea;
        }
        // A key is present only when its file was written, so a reader can test for the key
        // instead of for an empty name.
        for (const auto& [name, file] :
             {std::pair{"reference", &picture.reference}, std::pair{"actual", &picture.actual},
              std::pair{"diff", &picture.diff}}) {
            if (!file->empty()) entry[name] = *file;
        }
        document["pictures"].push_back(std::move(entry));
    }
    return document.dump(1) + "\n";
}

std::string VerifyReport::html() const {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
         << (passed() ? "References match" : "References differ") << "</title><style>" << kStyle
         << "</style></head><body>\n<h1 class=\""
         << (passed() ? "passed\">Every picture matches" : "failed\">")
         << (passed() ? ""
                      : std::to_string(mismatches()) + " of " +
                            foundation::counted(pictures.size(), "picture", "pictures") +
                            (mismatches() == 1 ? " differs" : " differ"))
         << "</h1>\n<p class=\"meta\">References: " << htmlEscaped(references)
         << " · a channel may be " << tolerance << " from the reference's</p>\n";
    if (!changedComponents.empty()) {
        page << "<div class=\"changed\">The drawing changed since the references were made: ";
        for (std::size_t i = 0; i < changedComponents.size(); ++i)
            page << (i == 0 ? "" : "; ") << htmlEscaped(changedComponents[i]);
        page << ".</div>\n";
    }
    for (const Picture& picture : pictures) {
        // Matches get no article of their own and appear only in the table at the end.
        if (picture.status == Status::match) continue;
        page << "<article><h2>" << htmlEscaped(describe(picture.variant)) << "</h2><p>"
             << htmlEscaped(why(picture)) << "</p><div class=\"row\">";
        // Shows just the files that exist: an unrecorded variant has only the picture drawn now,
        // and one no longer drawn has no picture at all.
        for (const auto& [caption, file] :
             {std::pair{"reference", &picture.reference}, std::pair{"drawn now", &picture.actual},
              std::pair{"differing pixels", &picture.diff}}) {
            if (file->empty()) continue;
            page << "<figure><img src=\"" << htmlEscaped(*file) << "\" alt=\"" << caption
                 << "\"><figcaption>" << caption << "</figcaption></figure>";
        }
        page << "</div></article>\n";
    }
    page << "<table><tr><th>variant</th><th>reference</th><th>result</th></tr>\n";
    // Lists matches too, in the order the pictures were added, so the page also shows what was
    // compared and found equal.
    for (const Picture& picture : pictures) {
        page << "<tr><td>" << htmlEscaped(describe(picture.variant)) << "</td><td>"
             << htmlEscaped(picture.referenceFile) << "</td><td>" << htmlEscaped(why(picture))
             << "</td></tr>\n";
    }
    page << "</table></body></html>\n";
    return page.str();
}

}  // namespace widgetkit::detail
