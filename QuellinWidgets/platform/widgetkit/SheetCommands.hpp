#pragma once
// What `preview` and its record and verify modes share, and their entries. Internal to the
// request server.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/ContactSheet.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"

namespace widgetkit::detail {

/// `given` made (with any folder above it) and absolute; a failure fails the request as a bad
/// `option`.
[[nodiscard]] std::filesystem::path preparedSheetFolder(const std::string& given,
                                                        std::string_view option);
/// The page's header: what the sheet was drawn with.
[[nodiscard]] std::vector<std::string> sheetFacts(const ServedRequest& request,
                                                  const SheetPlan& plan, const ContactSheet& sheet);

/// `preview --record DIR`.
[[nodiscard]] RequestAnswer recordReferences(const ServedRequest& request,
                                             const WidgetConfiguration& widget, std::ostream& err);
/// `preview --verify DIR`.
[[nodiscard]] RequestAnswer verifyReferences(const ServedRequest& request,
                                             const WidgetConfiguration& widget, std::ostream& err);

}  // namespace widgetkit::detail
