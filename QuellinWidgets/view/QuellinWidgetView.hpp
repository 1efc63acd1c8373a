#pragma once
// The widget's one view: built from a timeline entry, it reads the family and colour scheme
// from the host's environment at each render and derives everything else from the entry:
// the dark-or-light palette, staleness at the entry's date, the status wording, the family's
// layout and the home-screen content. A value; it keeps and caches nothing.

#include <string>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/timeline/QuellinEntry.hpp"

class QuellinWidgetView {
  public:
    explicit QuellinWidgetView(QuellinEntry shownEntry) : entry(std::move(shownEntry)) {}

    QuellinEntry entry;

    /// The view tree for the family and scheme current in the host's environment.
    [[nodiscard]] ui::View body() const;

  private:
    ui::Environment<&ui::EnvironmentValues::widgetFamily> family;
    ui::Environment<&ui::EnvironmentValues::colorScheme> systemScheme;

    [[nodiscard]] const QuellinWidgetSnapshot& snapshot() const { return entry.snapshot; }
    [[nodiscard]] bool isDark() const;
    [[nodiscard]] ui::Color ink() const;
    [[nodiscard]] ui::Color accent() const;
    [[nodiscard]] bool isStale() const;
    [[nodiscard]] std::string statusTitle() const;

    // Family layouts.
    [[nodiscard]] ui::View layout() const;
    [[nodiscard]] ui::View background() const;
    [[nodiscard]] ui::View inlineLayout() const;
    [[nodiscard]] ui::View circularLayout() const;
    [[nodiscard]] ui::View rectangularLayout() const;

    // Home-screen content.
    [[nodiscard]] ui::View homeContent() const;
    [[nodiscard]] ui::View headerRow() const;
    [[nodiscard]] ui::View routeTitleLine() const;
    [[nodiscard]] std::vector<ui::View> routeSection() const;
    [[nodiscard]] ui::View footerRow() const;
    [[nodiscard]] ui::View quickAccessRow() const;
};
