/*
 * Builds a two-column grid of captions and values and rewrites the values as the show methods are
 * called. The constructor adds the rows from top to bottom, with rows_ as the next free row. A
 * click on a step button goes through onStepClicked to the onStep_ callback and changes nothing in
 * the strip itself. Each row adds its caption and then its value to the grid, and both
 * showOptional and shownText depend on that order of children.
 */
#include "host/window/TimelineStrip.hpp"

#include "host/GLibHandles.hpp"

namespace host {

namespace {

/// Shows `text` in a row, and the row only while there is something to say.
void showOptional(GtkWidget* value, const std::string& text) {
    gtk_label_set_text(GTK_LABEL(value), text.c_str());
    const bool shown = !text.empty();
    gtk_widget_set_visible(value, shown);
    // The caption is found as the sibling just before the value, which holds because addRow
    // attaches the two in that order.
    if (GtkWidget* caption = gtk_widget_get_prev_sibling(value))
        gtk_widget_set_visible(caption, shown);
}

}  // namespace

TimelineStrip::TimelineStrip() : grid_(gtk_grid_new()) {
    gtk_widget_add_css_class(grid_, "timeline-strip");
    gtk_widget_add_css_class(grid_, "light");  // the scheme on show, as the window changes it
    gtk_grid_set_column_spacing(GTK_GRID(grid_), 12);
    gtk_grid_set_row_spacing(GTK_GRID(grid_), 4);
    clock_ = addRow("Clock");
    entries_ = addRow("Entries");
    {
        // The step buttons, a row of their own under the entries they step through.
        GtkWidget* caption = gtk_label_new("");
        GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        previous_ = addStepButton(buttons, "\u25C0 Previous", "Previous entry", Step::previous);
        next_ = addStepButton(buttons, "Next \u25B6", "Next entry", Step::next);
        backToClock_ =
            addStepButton(buttons, "Back to the clock", "Back to the clock", Step::backToClock);
        gtk_grid_attach(GTK_GRID(grid_), caption, 0, rows_, 1, 1);
        gtk_grid_attach(GTK_GRID(grid_), buttons, 1, rows_, 1, 1);
        ++rows_;
        // Can run only once all three buttons exist. It leaves them disabled until the caller says
        // which steps are possible.
        showStepping(false, false, false);
    }
    timeline_ = addRow("Timeline");
    nextReload_ = addRow("Next reload");
    budget_ = addRow("Budget");
    failure_ = addRow("Last failure");
    gtk_widget_add_css_class(failure_, "error");
    snapshotProblem_ = addRow("Snapshot");
    gtk_widget_add_css_class(snapshotProblem_, "warning");
    link_ = addRow("Last tap");
    // What people may want to copy: an error, or a URL no application opens. Only these, as a
    // selectable text takes the keyboard focus and shows a caret.
    for (GtkWidget* copyable : {failure_, snapshotProblem_, link_})
        gtk_label_set_selectable(GTK_LABEL(copyable), TRUE);
    // These rows start hidden, caption included, and appear when they first get a text.
    showOptional(failure_, "");
    showOptional(snapshotProblem_, "");
    showOptional(link_, "");
}

GtkWidget* TimelineStrip::addStepButton(GtkWidget* box, const char* label, const char* name,
                                        Step step) {
    GtkWidget* button = gtk_button_new_with_label(label);
    // Read by what it does, not by its arrow.
    gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_LABEL, name, -1);
    gtk_widget_set_tooltip_text(button, name);
    // Stored one higher because object data of 0 is a null pointer, the same as no data at all;
    // onStepClicked takes the one off again.
    g_object_set_data(G_OBJECT(button), "step", GINT_TO_POINTER(static_cast<int>(step) + 1));
    // The button keeps a plain pointer to this strip, which must stay at the same address for as
    // long as the button can be clicked.
    g_signal_connect(button, "clicked", G_CALLBACK(onStepClicked), this);
    gtk_box_append(GTK_BOX(box), button);
    return button;
}

void TimelineStrip::onStepClicked(GtkButton* button, gpointer self) {
    auto* strip = static_cast<TimelineStrip*>(self);
    const int step = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "step")) - 1;
    // A click with no callback set is ignored.
    if (strip->onStep_) strip->onStep_(static_cast<Step>(step));
}

void TimelineStrip::showStepping(bool canGoBack, bool canGoForward, bool stepping) {
    gtk_widget_set_sensitive(previous_, canGoBack);
    gtk_widget_set_sensitive(next_, canGoForward);
    gtk_widget_set_sensitive(backToClock_, stepping);
}

// Appends a caption and an empty value label at row rows_ and returns the value, which the caller
// keeps for later updates.
GtkWidget* TimelineStrip::addRow(const char* caption) {
    GtkWidget* name = gtk_label_new(caption);
    gtk_widget_add_css_class(name, "dim-label");
    gtk_label_set_xalign(GTK_LABEL(name), 1);
    gtk_label_set_yalign(GTK_LABEL(name), 0);
    GtkWidget* value = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(value), 0);
    gtk_label_set_wrap(GTK_LABEL(value), TRUE);
    // Breaks inside a word when the word alone is too long for the line, as a URL can be.
    gtk_label_set_wrap_mode(GTK_LABEL(value), PANGO_WRAP_WORD_CHAR);
    // Wide enough from the start that the window, sized before anything is known, is not tall.
    gtk_label_set_width_chars(GTK_LABEL(value), 48);
    gtk_label_set_max_width_chars(GTK_LABEL(value), 80);
    gtk_widget_set_hexpand(value, TRUE);
    // A screen reader reads the value as "Budget: 71 of 72 …", not as a text on its own.
    gtk_accessible_update_relation(GTK_ACCESSIBLE(value), GTK_ACCESSIBLE_RELATION_LABELLED_BY, name,
                                   nullptr, -1);
    gtk_grid_attach(GTK_GRID(grid_), name, 0, rows_, 1, 1);
    gtk_grid_attach(GTK_GRID(grid_), value, 1, rows_, 1, 1);
    ++rows_;
    return value;
}

void TimelineStrip::showSummary(const TimelineSummary& summary) {
    std::string markup;
    bool stepping = false;
    // A pass of its own, because the wording for the entry on show depends on whether any entry,
    // even a later one, is stepped to.
    for (const TimelineSummary::Entry& entry : summary.entries) stepping |= entry.stepped;
    for (const TimelineSummary::Entry& entry : summary.entries) {
        if (!markup.empty()) markup += "   ";
        // The entries are set as Pango markup, so a character such as & or < in a time must be
        // escaped. The other rows are set as plain text and need no escaping.
        const GMallocPtr<> escaped(g_markup_escape_text(entry.time.c_str(), -1));
        const std::string time(escaped.get());
        // Tested before onShow, so an entry that is both reads as stepped to. With 10:00 on show
        // and 11:00 stepped to, the row reads "10:00 (the clock's)" and then 11:00 in bold with
        // the arrow.
        if (entry.stepped) {
            markup += "<b>\u25B6 " + time + " (stepped to)</b>";
        } else if (entry.onShow) {
            markup += stepping ? time + " (the clock's)" : "<b>\u25B6 " + time + " (on show)</b>";
        } else {
            markup += time;
        }
    }
    if (summary.entries.empty()) markup = "none yet";
    gtk_label_set_markup(GTK_LABEL(entries_), markup.c_str());
    gtk_label_set_text(GTK_LABEL(timeline_), summary.timeline.c_str());
    gtk_label_set_text(GTK_LABEL(nextReload_), summary.nextReload.c_str());
    gtk_label_set_text(GTK_LABEL(budget_), summary.budget.c_str());
    showOptional(failure_, summary.failure);
    showOptional(snapshotProblem_, summary.snapshotProblem);
}

void TimelineStrip::showClock(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(clock_), text.c_str());
}

void TimelineStrip::showLink(const std::string& text, bool isProblem) {
    showOptional(link_, text);
    if (isProblem) {
        gtk_widget_add_css_class(link_, "warning");
    } else {
        // The label is reused for each tap, so the warning style of an earlier problem has to be
        // taken off.
        gtk_widget_remove_css_class(link_, "warning");
    }
}

// Walks the grid's children two at a time and writes a line such as "Budget: 71 of 72" for each
// visible row. Hidden rows are left out.
std::string TimelineStrip::shownText() const {
    std::string text;
    for (GtkWidget* child = gtk_widget_get_first_child(grid_); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        GtkWidget* value = gtk_widget_get_next_sibling(child);
        if (value == nullptr) break;
        // The row of step buttons has a box as its value and is skipped by the label test.
        if (gtk_widget_get_visible(value) && GTK_IS_LABEL(value)) {
            // gtk_label_get_text gives the text without markup, so the entries come out without
            // their bold tags.
            text += std::string(gtk_label_get_text(GTK_LABEL(child))) + ": " +
                    gtk_label_get_text(GTK_LABEL(value)) + "\n";
        }
        // Moves onto the value, so that the loop's own step lands on the next row's caption.
        child = value;
    }
    return text;
}

}  // namespace host
