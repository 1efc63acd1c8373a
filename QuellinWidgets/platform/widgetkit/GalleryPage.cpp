/*
 * Writes a gallery page as one HTML document with its style sheet inside; only the pictures stay
 * separate files. html() emits the header, the navigation and then each section, handing every
 * figure to writeFigure(). Text from the page's fields goes through htmlEscaped() at the moment it
 * is written, so the fields must hold plain text. The class names and ids written here have to
 * match the selectors in kStyle and the links in the navigation.
 */
#include "QuellinWidgets/platform/widgetkit/GalleryPage.hpp"

#include <sstream>
#include <string_view>

#include "foundation/CountedText.hpp"
#include "foundation/NumberText.hpp"

namespace widgetkit {

// Works on one character at a time, so its own output is not escaped again within a call: "a<b &
// c" becomes "a&lt;b &amp; c". Calling it twice on a text would turn "&lt;" into "&amp;lt;". The
// apostrophe passes unchanged, so attribute values must stand in double quotes. Bytes of
// multi-byte UTF-8 characters pass unchanged too.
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

namespace {

using foundation::shortestNumberText;

// A page to be read at a glance: the widgets on backdrops like their own, captions as narrow
// as their pictures, sections one can jump to.
constexpr std::string_view kStyle = R"(
:root{--page:#f3f1f6;--ink:#262030;--muted:#6d6478;--card:#fff;--line:#e2dde9;--mark:#ff2d78}
*{box-sizing:border-box}
body{margin:0;font:14px/1.45 Inter,system-ui,-apple-system,"Segoe UI",sans-serif;background:var(--page);color:var(--ink)}
header{padding:28px 32px 18px;background:linear-gradient(135deg,#fffcf5,#ffe1ef 55%,#dcfff0);border-bottom:1px solid var(--line)}
h1{margin:0 0 6px;font-size:24px;letter-spacing:-.02em}
.facts{display:flex;flex-wrap:wrap;gap:6px;margin:0;padding:0;list-style:none}
.facts li{padding:2px 9px;border-radius:999px;background:#ffffffb0;border:1px solid var(--line);font-size:12px;color:var(--muted)}
nav{position:sticky;top:0;z-index:2;display:flex;flex-wrap:wrap;gap:4px;padding:8px 32px;background:#f3f1f6e8;backdrop-filter:blur(6px);border-bottom:1px solid var(--line)}
nav a{padding:3px 10px;border-radius:8px;color:var(--ink);text-decoration:none;font-size:13px}
nav a:hover{background:#fff}
nav .count{color:var(--muted);font-size:11px;margin-left:4px}
main{padding:8px 32px 48px}
section{margin-top:28px}
h2{margin:0;font-size:18px;letter-spacing:-.01em}
p.about{margin:2px 0 14px;color:var(--muted)}
.grid{display:flex;flex-wrap:wrap;gap:14px;align-items:flex-start}
figure{margin:0;padding:12px;border-radius:14px;background:var(--card);box-shadow:0 1px 2px #0000000f,0 2px 10px #0000000a;width:min-content}
figure.home-dark{background:#1c1c1e;color:#f2f2f7}
figure.lock{background:linear-gradient(160deg,#2a3350,#0c0e16);color:#f2f2f7}
.picture{position:relative}
.picture img{display:block}
.picture .mark{position:absolute;border:2px solid var(--mark);border-radius:3px;box-shadow:0 0 0 1px #fff8}
figcaption{margin-top:8px;font-size:12px;line-height:1.35;min-width:120px}
figcaption .family{font-weight:600}
figcaption .time{opacity:.65;margin-left:4px}
figcaption ul{margin:3px 0 0;padding:0;list-style:none;opacity:.85}
figcaption ul.findings{margin-top:6px;color:var(--mark);opacity:1}
figure.home-dark figcaption ul.findings,figure.lock figcaption ul.findings{color:#ff7aa8}
)";

/// Where the platform would show the picture.
std::string_view backdropOf(const GalleryPage::Figure& figure) {
    // Tested before the scheme, which therefore has no effect on accessory families.
    if (isAccessory(figure.family)) return "lock";
    // kStyle has no rule for "home-light"; such a figure keeps the plain card look of every
    // figure.
    return figure.scheme == ui::ColorScheme::dark ? "home-dark" : "home-light";
}

void writeFigure(std::ostringstream& page, const GalleryPage::Figure& figure) {
    const std::string family(contract::widgetFamilyNames.nameOf(figure.family));
    std::string alt = family;
    // The alternative text is put together unescaped, the family name followed by each caption
    // line, and escaped once as a whole below.
    for (const std::string& variant : figure.variants) alt += ", " + variant;
    page << "<figure id=\"" << htmlEscaped(figure.id) << "\" class=\"" << backdropOf(figure)
         << "\"><div class=\"picture\"><img src=\"" << htmlEscaped(figure.file) << "\" width=\""
         << shortestNumberText(figure.size.width) << "\" height=\""
         << shortestNumberText(figure.size.height) << "\" alt=\"" << htmlEscaped(alt)
         << "\" loading=\"lazy\">";
    // Marks are placed inside the picture's box, which kStyle makes the origin for absolute
    // positions. The image is shown at one CSS pixel per point, so a frame in points needs no
    // conversion: x 16, y 20 becomes left:16px;top:20px. Showing the image at another size would
    // shift the marks off their spots.
    for (const GalleryPage::Mark& mark : figure.marks) {
        page << "<span class=\"mark\" title=\"" << htmlEscaped(mark.label)
             << "\" style=\"left:" << shortestNumberText(mark.frame.x)
             << "px;top:" << shortestNumberText(mark.frame.y)
             << "px;width:" << shortestNumberText(mark.frame.width)
             << "px;height:" << shortestNumberText(mark.frame.height) << "px\"></span>";
    }
    page << "</div><figcaption><span class=\"family\">" << htmlEscaped(family) << "</span>";
    // An empty time leaves out the element, not just its text.
    if (!figure.timeOfDay.empty())
        page << "<span class=\"time\">" << htmlEscaped(figure.timeOfDay) << "</span>";
    page << "<ul>";
    for (const std::string& variant : figure.variants)
        page << "<li>" << htmlEscaped(variant) << "</li>";
    page << "</ul>";
    // The labels are repeated as visible text, since on the picture they appear only as the
    // tooltip of a mark.
    if (!figure.marks.empty()) {
        page << "<ul class=\"findings\">";
        for (const GalleryPage::Mark& mark : figure.marks)
            page << "<li>" << htmlEscaped(mark.label) << "</li>";
        page << "</ul>";
    }
    page << "</figcaption></figure>\n";
}

}  // namespace

// The title is written twice, for the browser tab and the heading. The style is inserted
// unescaped: it is a constant, and entities inside a style element would not be decoded.
std::string GalleryPage::html() const {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         << "<title>" << htmlEscaped(title) << "</title>\n<style>" << kStyle
         << "</style></head><body>\n<header><h1>" << htmlEscaped(title)
         << "</h1><ul class=\"facts\">";
    for (const std::string& fact : facts) page << "<li>" << htmlEscaped(fact) << "</li>";
    page << "</ul></header>\n<nav>";
    for (const Section& section : sections) {
        // The link works only if section ids are unique in the page. The number beside it counts
        // the figures shown in the section, not the variants it drew.
        page << "<a href=\"#" << htmlEscaped(section.id) << "\">" << htmlEscaped(section.title)
             << "<span class=\"count\">" << section.figures.size() << "</span></a>";
    }
    page << "</nav>\n<main>\n";
    for (const Section& section : sections) {
        // The two counts may differ widely: a section with 12 variants and 5 figures had 7
        // variants whose picture was already shown, here or in an earlier section.
        page << "<section id=\"" << htmlEscaped(section.id) << "\"><h2>"
             << htmlEscaped(section.title) << "</h2><p class=\"about\">"
             << htmlEscaped(section.description) << " "
             << foundation::counted(section.variantCount, "variant", "variants") << ", "
             << foundation::counted(section.figures.size(), "picture", "pictures")
             << " of its own.</p>\n<div class=\"grid\">\n";
        for (const Figure& figure : section.figures) writeFigure(page, figure);
        page << "</div></section>\n";
    }
    page << "</main></body></html>\n";
    return page.str();
}

}  // namespace widgetkit
