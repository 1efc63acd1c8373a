// The host's drawing commands: render (a laid-out tree, an outline or pictures), tap and the
// preview gallery. They lay views out through the toolkit's renderer, which is loaded on the
// first of these requests.

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "QuellinWidgets/platform/foundation/ISO8601.hpp"
#include "QuellinWidgets/platform/ui/HitTesting.hpp"
#include "QuellinWidgets/platform/ui/Renderer.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/HostCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/MissingGlyphsReport.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Draws a widget's entries for the render, tap and preview commands. Each command first obtains
// its entries from the widget, then builds a LaidOutWidget per entry, family and scheme, which
// carries the view, its resolved texts and its layout together. Pictures are painted from that one
// object, and the tree, outline and tap lookups read the same layout, so they agree with what is
// drawn. Failures leave as HostFailure. Several steps dereference optional request fields without
// testing them and rely on parseHostRequest having refused requests that lack them.
const char* schemeName(ui::ColorScheme scheme) { return scheme == ui::ColorScheme::dark ? "dark" : "light"; }

// Every use of the renderer goes through here, so callers get a reference and need no null test. A
// library that fails to load surfaces as a host fault carrying the loader's own error text, and it
// can be thrown from inside LaidOutWidget's constructor.
const ui::Renderer& renderer() {
    std::string error;
    const ui::Renderer* shared = ui::Renderer::shared(&error);
    if (shared == nullptr) throw HostFailure{kHostFaultStatus, "cannot load the drawing library: " + error};
    return *shared;
}

/// One entry built, resolved and laid out for one family and scheme.
struct LaidOutWidget {
    // Members are initialised in this declared order, and each one needs those before it: the view
    // and the texts need the environment, and the layout needs the view, the canvas and the texts.
    // Reordering the fields would make the constructor read members that are not yet built.
    ui::EnvironmentValues environment;
    ui::View view;
    ui::TextResolver texts;
    ui::WidgetCanvas canvas;
    ui::LayoutNode layout;
    // Copied from the entry so that writePicture can set the placeholder paint option without
    // being handed the entry as well.
    bool isPlaceholder;

    LaidOutWidget(const HostRequest& request, const AnyTimelineEntry& entry, WidgetFamily family,
                  ui::ColorScheme scheme)
        : environment(environmentFor(request, family, scheme)),
          view(buildView(entry, environment)),
          texts(environment),
          canvas(canvasFor(family, request.device)),
          layout(renderer().layout(view, canvas, texts)),
          isPlaceholder(entry.isPlaceholder) {}

    // The scope object must be alive while entry.view() runs, so that code building the view finds
    // this environment as the current one. It ends on return, before the next family or scheme is
    // built, so the environments of two renders do not overlap.
    static ui::View buildView(const AnyTimelineEntry& entry, const ui::EnvironmentValues& environment) {
        const ui::EnvironmentScope scope(environment);
        return entry.view();
    }
};

// An explicit rendering mode wins; otherwise accessory families are vibrant and the rest full
// colour. The mode is settled before the colour scheme because the scheme depends on it: a light
// request for an accessory family, with no mode named, is painted with the dark scheme. This
// affects painting only, since the view was already built.
ui::PaintOptions paintOptionsFor(const HostRequest& request, WidgetFamily family, ui::ColorScheme scheme,
                                 bool placeholderEntry) {
    ui::PaintOptions options;
    options.scale = request.scale;
    options.renderingMode = request.renderingMode.value_or(isAccessory(family) ? ui::RenderingMode::vibrant
                                                                               : ui::RenderingMode::fullColor);
    options.redacted = request.redacted;
    // As the platform's host does, a placeholder is always drawn redacted, all of it, whether
    // or not the request asks for redaction and whatever the view marks as private.
    options.placeholder = placeholderEntry;
    // The lock screen shows its widgets light on a dark backdrop.
    options.colorScheme = options.renderingMode == ui::RenderingMode::vibrant ? ui::ColorScheme::dark : scheme;
    return options;
}

ui::ImageFormat imageFormatOf(HostRequest::Format format) {
    switch (format) {
        case HostRequest::Format::svg: return ui::ImageFormat::svg;
        case HostRequest::Format::pdf: return ui::ImageFormat::pdf;
        // Tree and outline would also land here, but render calls this function only for its three
        // picture formats, so the default stands for png.
        default: return ui::ImageFormat::png;
    }
}

// The scheme comes from the widget's own environment, not from the request, because preview draws
// both schemes whatever the request says. A picture that cannot be written counts as a bad --out
// argument, and the message names the exact path, which may be a file inside the folder the caller
// gave.
void writePicture(const HostRequest& request, const LaidOutWidget& widget, WidgetFamily family,
                  ui::ImageFormat format, const fs::path& path) {
    if (!renderer().writeImage(format, path, widget.view, widget.layout, widget.canvas, widget.texts,
                               paintOptionsFor(request, family, widget.environment.colorScheme,
                                               widget.isPlaceholder))) {
        throw HostFailure{kBadArgumentStatus, "--out: cannot write '" + path.string() + "'"};
    }
}

// A note for people, once per run, when the header's font had to be replaced.
void reportMissingFonts(std::ostream& err) {
    for (const std::string& name : renderer().missingCustomFonts()) {
        err << "quellin-widgets: font '" << name << "' is not in the bundle; drawn in the system font instead\n";
    }
}

std::vector<WidgetFamily> familiesFor(const HostRequest& request, const WidgetConfiguration& widget) {
    if (request.family) return {*request.family};
    return widget.supportedFamilies;
}

// Placeholder and preview entries return early and never ask for a timeline. The current entry is
// simply timeline entry 0, because the parser leaves timelineIndex at 0 unless --entry gave a
// number.
AnyTimelineEntry entryToRender(const HostRequest& request, const WidgetConfiguration& widget) {
    TimelineProviderContext context;
    if (request.family) context.family = *request.family;
    using Source = HostRequest::EntrySource;
    switch (request.entrySource) {
        case Source::placeholder: return widget.placeholder(context);
        // The flag has to be set before the snapshot is requested, since the provider learns from
        // the context that it is being asked for the gallery.
        case Source::preview: context.isPreview = true; return requireSnapshot(widget, context);
        case Source::current:
        case Source::timelineIndex: break;
    }
    AnyTimeline timeline = requireTimeline(widget, context);
    // Indexes count from 0: with 3 entries, 2 is the last one accepted and 3 is refused. The same
    // test covers an empty timeline, where even index 0 fails, so the subscript below stays in
    // range.
    if (request.timelineIndex >= timeline.entries.size()) {
        throw HostFailure{kBadArgumentStatus, "--entry: the timeline has " + std::to_string(timeline.entries.size()) +
                                                  " entries; there is no entry " + std::to_string(request.timelineIndex)};
    }
    return timeline.entries[request.timelineIndex];
}

// Works in a single pass over the input, so the ampersands it adds are not escaped again: a<b & c
// becomes a&lt;b &amp; c. Bytes of multi-byte UTF-8 characters fall to the default case and are
// copied unchanged. Apostrophes are kept, so the result suits element text and double-quoted
// attributes, not single-quoted ones.
std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    for (char ch : text) {
        switch (ch) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += ch;
        }
    }
    return escaped;
}

}  // namespace

void render(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err) {
    // Fetched once, before the loop, so all families show the same entry and the provider is asked
    // a single time.
    const AnyTimelineEntry entry = entryToRender(request, widget);
    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    // Decided by whether a family was named, not by how many the widget supports. A widget with
    // one supported family still gets a folder when the request says all, which keeps the meaning
    // of --out predictable for callers.
    const bool severalPictures = !request.family;
    const bool pictures = request.format == HostRequest::Format::png || request.format == HostRequest::Format::svg ||
                          request.format == HostRequest::Format::pdf;
    if (pictures && severalPictures) {
        // A failure shows as the first picture that cannot be written, naming its path.
        std::error_code ignored;
        fs::create_directories(*request.outputPath, ignored);
    }
    // All three output kinds collect in memory and are emitted after the loop, so a failure on a
    // later family prints no partial answer. Pictures already written by then stay on disk.
    Json documents = Json::array();
    std::ostringstream outline, written;
    MissingGlyphsReport missingGlyphs;
    for (WidgetFamily family : families) {
        const LaidOutWidget laidOut(request, entry, family, request.scheme);
        // Gathered across the families and written once after the loop, so people get one report
        // per run.
        missingGlyphs.add(laidOut.layout);
        switch (request.format) {
            case HostRequest::Format::tree:
                documents.push_back(Json{
                    {"family", familyName(family)},
                    {"colorScheme", schemeName(request.scheme)},
                    {"date", entry.date.timeIntervalSinceReferenceDate},
                    {"tree", Json::parse(ui::viewTreeJSON(laidOut.view, laidOut.texts, &laidOut.layout))},
                });
                break;
            case HostRequest::Format::outline:
                outline << familyName(family) << " · " << schemeName(request.scheme) << " · "
                        << foundation::iso8601String(entry.date) << '\n'
                        << ui::viewTreeOutline(laidOut.view, laidOut.texts, &laidOut.layout) << '\n';
                break;
            case HostRequest::Format::png:
            case HostRequest::Format::svg:
            case HostRequest::Format::pdf: {
                const ui::ImageFormat format = imageFormatOf(request.format);
                fs::path path = *request.outputPath;
                // With several pictures --out is a folder and each file is named after its family
                // and format; with one family --out is the file itself and is used as given.
                if (severalPictures) path /= std::string(familyName(family)) + "." + ui::imageFormatName(format);
                writePicture(request, laidOut, family, format, path);
                written << path.string() << '\n';
                break;
            }
        }
    }
    reportMissingFonts(err);
    missingGlyphs.write(err);

    std::string document;
    if (request.format == HostRequest::Format::tree) {
        // A named family yields exactly one document, so front() is valid and the answer is a bare
        // object. Without one the answer is an array, even if it holds a single element.
        document = (request.family ? documents.front() : documents).dump() + "\n";
    } else if (request.format == HostRequest::Format::outline) {
        document = outline.str();
    } else {
        out << written.str();  // the pictures went to --out; say where
        // Leaving here is essential: --out already holds the pictures, and going on would write
        // the text document to that same path.
        return;
    }
    if (request.outputPath) {
        writeOutput(*request.outputPath, document);
    } else {
        out << document;
    }
}

void tap(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& /*err*/) {
    const AnyTimelineEntry entry = entryToRender(request, widget);
    // The parser refuses a tap without a family, which is what makes this dereference valid. It
    // also offers --entry to render alone, so a tap works on the current entry.
    const LaidOutWidget laidOut(request, entry, *request.family, request.scheme);
    const ui::Point point = request.tapPoint;
    // Tested before the URL lookup so that a point off the widget is reported as a wrong argument,
    // while a point on the widget with no link ends with status 1. Scripts can tell the two apart.
    if (!laidOut.canvas.shapeContains(point)) {
        std::ostringstream message;
        message << "--at: (" << point.x << ", " << point.y << ") lies outside the " << familyName(*request.family)
                << " widget (" << laidOut.canvas.size.width << " x " << laidOut.canvas.size.height << " pt)";
        throw HostFailure{kBadArgumentStatus, message.str()};
    }
    const std::optional<foundation::URL> url = ui::urlAt(laidOut.view, laidOut.layout, point);
    if (!url) throw HostFailure{1, "a tap there opens nothing"};
    out << url->absoluteString() << '\n';
}

void preview(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err) {
    struct Source {
        std::string title;
        AnyTimelineEntry entry;
    };
    std::vector<Source> sources;
    TimelineProviderContext context;
    // The timeline and the placeholder are requested with isPreview still false; it is switched on
    // just before the snapshot, so only that last source is asked for as the gallery does.
    const AnyTimeline timeline = requireTimeline(widget, context);
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        sources.push_back({"Timeline entry " + std::to_string(i + 1) + " of " + std::to_string(timeline.entries.size()),
                           timeline.entries[i]});
    }
    sources.push_back({"Placeholder", widget.placeholder(context)});
    context.isPreview = true;
    sources.push_back({"Gallery preview", requireSnapshot(widget, context)});

    const fs::path folder = *request.outputPath;
    std::error_code error;
    // A folder that already exists is not an error. This comes after the sources are collected, so
    // a provider that fails leaves no empty folder behind.
    fs::create_directories(folder, error);
    if (error) throw HostFailure{kBadArgumentStatus, "--out: cannot create the folder '" + folder.string() + "'"};

    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    const ui::ColorScheme schemes[] = {ui::ColorScheme::light, ui::ColorScheme::dark};
    // For example, 3 timeline entries plus the placeholder and the gallery preview make 5 sources;
    // with 4 families and 2 schemes that is 40 pictures.
    const std::size_t total = sources.size() * families.size() * std::size(schemes);
    // The progress line rewrites itself with carriage returns, which would only clutter a log
    // file, so it is shown just on a terminal.
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    std::size_t done = 0;

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>" << htmlEscaped(widget.kind) << " previews</title>\n<style>\n"
         << "body{font-family:Inter,system-ui,sans-serif;margin:24px;background:#f4f2f6;color:#2a2230}\n"
         << "section{margin-bottom:32px}h2{font-size:18px;margin:0 0 4px}p.meta{margin:0 0 12px;color:#6b6070}\n"
         << ".grid{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-end}\n"
         << "figure{margin:0;padding:10px;border-radius:12px;background:#fff}\n"
         << "figure.lock{background:#1c1a22;color:#eee}figure.dark{background:#2b2833;color:#eee}\n"
         << "figcaption{font-size:12px;margin-top:6px}img{display:block}\n"
         << "</style></head><body>\n<h1>" << htmlEscaped(widget.kind) << "</h1>\n";
    std::size_t sourceIndex = 0;
    for (const Source& source : sources) {
        // Numbers start at 1 to match the section titles, and they run on past the timeline: with
        // 3 entries the placeholder's files begin with entry4 and the gallery preview's with
        // entry5. The number keeps file names distinct between sources.
        ++sourceIndex;
        // An entry may carry no caption function, so it is tested before being called; an empty
        // caption also drops the separator dot in both places below.
        const std::string caption = source.entry.caption ? source.entry.caption() : std::string();
        html << "<section>\n<h2>" << htmlEscaped(source.title) << "</h2>\n<p class=\"meta\">"
             << htmlEscaped(foundation::iso8601String(source.entry.date))
             << (caption.empty() ? "" : " · " + htmlEscaped(caption)) << "</p>\n<div class=\"grid\">\n";
        for (WidgetFamily family : families) {
            for (ui::ColorScheme scheme : schemes) {
                const LaidOutWidget laidOut(request, source.entry, family, scheme);
                const std::string name = "entry" + std::to_string(sourceIndex) + "-" + std::string(familyName(family)) +
                                         "-" + schemeName(scheme) + ".png";
                writePicture(request, laidOut, family, ui::ImageFormat::png, folder / name);
                const char* tile = isAccessory(family) ? "lock" : (scheme == ui::ColorScheme::dark ? "dark" : "light");
                // The image is referenced by bare file name, so the folder can be moved as a
                // whole. Width and height are the canvas size in points, so a picture at scale 3
                // is shown at widget size rather than three times as large.
                html << "<figure class=\"" << tile << "\"><img src=\"" << name << "\" width=\""
                     << laidOut.canvas.size.width << "\" height=\"" << laidOut.canvas.size.height << "\" alt=\""
                     << familyName(family) << ", " << schemeName(scheme) << "\"><figcaption>" << familyName(family)
                     << " · " << schemeName(scheme) << " · " << htmlEscaped(foundation::iso8601String(source.entry.date))
                     << (caption.empty() ? "" : " · " + htmlEscaped(caption)) << "</figcaption></figure>\n";
                ++done;
                if (showProgress) err << "\rRendering previews: " << done << " of " << total << std::flush;
            }
        }
        html << "</div>\n</section>\n";
    }
    html << "</body></html>\n";
    // Ends the rewritten progress line, so that the font notes start on a line of their own.
    if (showProgress) err << '\n';
    const fs::path page = folder / "index.html";
    // Written after all the pictures, so a run that fails part-way does not produce a page
    // pointing at images it never made.
    writeOutput(page.string(), html.str());
    reportMissingFonts(err);
    out << fs::absolute(page).string() << '\n';
}

}  // namespace widgetkit::detail
