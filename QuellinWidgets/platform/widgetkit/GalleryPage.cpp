#include "QuellinWidgets/platform/widgetkit/GalleryPage.hpp"

#include <sstream>
#include <string_view>

#include "foundation/ISO8601.hpp"

namespace widgetkit {

namespace {

std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    for (char ch : text) {
        switch (ch) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += ch;
        }
    }
    return escaped;
}

constexpr std::string_view kStyle =
    "body{font-family:Inter,system-ui,sans-serif;margin:24px;background:#f4f2f6;color:#2a2230}\n"
    "section{margin-bottom:32px}h2{font-size:18px;margin:0 0 4px}p.meta{margin:0 0 "
    "12px;color:#6b6070}\n"
    ".grid{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-end}\n"
    "figure{margin:0;padding:10px;border-radius:12px;background:#fff}\n"
    "figure.lock{background:#1c1a22;color:#eee}figure.dark{background:#2b2833;color:#eee}\n"
    "figcaption{font-size:12px;margin-top:6px}img{display:block}\n";

/// The backdrop class of a figure: where the platform would show that picture.
std::string_view backdropOf(const GalleryPage::Figure& figure) {
    if (contract::isAccessory(figure.family)) return "lock";
    return ui::colorSchemeNames.nameOf(figure.scheme);
}

}  // namespace

std::string GalleryPage::html() const {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>" << htmlEscaped(title) << " previews</title>\n<style>\n"
         << kStyle << "</style></head><body>\n<h1>" << htmlEscaped(title) << "</h1>\n";
    for (const Section& section : sections) {
        const std::string when =
            htmlEscaped(foundation::iso8601String(section.date)) +
            (section.caption.empty() ? "" : " · " + htmlEscaped(section.caption));
        page << "<section>\n<h2>" << htmlEscaped(section.title) << "</h2>\n<p class=\"meta\">"
             << when << "</p>\n<div class=\"grid\">\n";
        for (const Figure& figure : section.figures) {
            const std::string_view family = contract::widgetFamilyNames.nameOf(figure.family);
            std::string scheme(ui::colorSchemeNames.nameOf(figure.scheme));
            if (figure.textSize)
                scheme += " · " + std::string(ui::dynamicTypeSizeNames.nameOf(*figure.textSize));
            page << "<figure class=\"" << backdropOf(figure) << "\"><img src=\""
                 << htmlEscaped(figure.file) << "\" width=\"" << figure.size.width << "\" height=\""
                 << figure.size.height << "\" alt=\"" << family << ", " << scheme
                 << "\"><figcaption>" << family << " · " << scheme << " · " << when
                 << "</figcaption></figure>\n";
        }
        page << "</div>\n</section>\n";
    }
    page << "</body></html>\n";
    return page.str();
}

}  // namespace widgetkit
