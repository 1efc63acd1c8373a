#pragma once
// The strip below the widgets: the host's clock, the timeline's entries with the one on show
// marked, buttons that step to the previous or next entry and back to the clock's, the next
// reload and why, the budget left, the last failure, why the widget shows the empty snapshot,
// and what the last tap opened. A grid of labels; the failure, the snapshot's problem and the
// tap's URL can be selected and copied. Use from the GTK main thread.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "host/window/TimelineSummary.hpp"

namespace host {

class TimelineStrip {
  public:
    enum class Step { previous, next, backToClock };

    TimelineStrip();

    /// The strip's widget, owned by the caller once added to a parent.
    [[nodiscard]] GtkWidget* widget() const { return grid_; }

    void showSummary(const TimelineSummary& summary);
    void showClock(const std::string& text);
    /// What the last tap did: the URL it opened, or the URL itself when it cannot be opened.
    void showLink(const std::string& text, bool isProblem);
    /// Which step buttons can be used: an entry before or after the one shown, and whether one
    /// the user stepped to is shown instead of the clock's.
    void showStepping(bool canGoBack, bool canGoForward, bool stepping);
    /// Called with the step a button asks for.
    void onStep(std::function<void(Step)> handler) { onStep_ = std::move(handler); }

    /// Every line the strip shows now, "caption: text", one per line, for people and tests.
    [[nodiscard]] std::string shownText() const;

  private:
    GtkWidget* grid_;
    GtkWidget* clock_;
    GtkWidget* entries_;
    GtkWidget* timeline_;
    GtkWidget* nextReload_;
    GtkWidget* budget_;
    GtkWidget* failure_;
    GtkWidget* snapshotProblem_;
    GtkWidget* link_;
    GtkWidget* previous_;
    GtkWidget* next_;
    GtkWidget* backToClock_;
    std::function<void(Step)> onStep_;
    int rows_ = 0;

    GtkWidget* addRow(const char* caption);
    GtkWidget* addStepButton(GtkWidget* box, const char* label, const char* name, Step step);
    static void onStepClicked(GtkButton* button, gpointer self);
};

}  // namespace host
