/*
 * Takes a plan's variants in section order, lays out and paints each under its own narrowed
 * request, and calls `take` before starting the next. The first one that cannot be painted ends
 * the run by an exception, when `take` has already had those before it.
 */
#include "QuellinWidgets/platform/widgetkit/SheetDrawing.hpp"

#include <unistd.h>

#include <ostream>

#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"

namespace widgetkit::detail {

void drawSheet(const ServedRequest& request, const SheetPlan& plan, const char* what,
               std::ostream& err, const std::function<void(const DrawnVariant&)>& take) {
    const ui::Renderer& renderer = requireRenderer();
    const std::size_t total = plan.variantCount();
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    std::size_t done = 0;
    for (std::size_t section = 0; section < plan.sections.size(); ++section) {
        for (const SheetVariant& variant : plan.sections[section].variants) {
            const ServedRequest drawn = variant.requestFrom(request);
            const LaidOutWidget laidOut(drawn, variant.entry, variant.family, variant.scheme);
            const std::optional<ui::Picture> picture = renderer.paint(
                laidOut.layout, laidOut.canvas, laidOut.texts, laidOut.paintOptions(drawn));
            if (!picture) {
                throw RequestFailure{contract::ExitStatus::requestFault,
                                     "cannot paint " + variant.file + " (" + variant.key() + ")"};
            }
            // `laidOut`, `drawn` and `picture` die at the end of this pass and are handed over by
            // reference, so `take` must copy whatever it keeps.
            take(DrawnVariant{variant, section, laidOut, drawn, *picture});
            ++done;
            if (showProgress) err << '\r' << what << ": " << done << " of " << total << std::flush;
        }
    }
    // Ends the line that '\r' kept rewriting; an empty plan wrote none.
    if (showProgress && total > 0) err << '\n';
}

}  // namespace widgetkit::detail
