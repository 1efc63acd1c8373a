#pragma once
// A GTK widget that shows a widget picture at its size in points, whatever the picture's pixel
// count: a picture drawn at the window's scale factor lands pixel for pixel on the screen. It
// asks for exactly that size, draws the picture centred in what it gets, and carries the
// picture's texts as its accessible label. It takes the keyboard focus, and its links are
// buttons laid over it at their frames, invisible but for their focus ring and in Tab order;
// Enter or Space on the picture or a link, or a screen reader's action, emits "keyboard-tap"
// (x, y in points of the picture) at the point that target taps. Use from the GTK main thread.

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "host/GLibHandles.hpp"
#include "host/window/KeyboardTaps.hpp"
#include "host/window/TapLocation.hpp"

namespace host {

/// A new picture widget (a floating reference, as GTK widgets come) showing nothing.
[[nodiscard]] GtkWidget* pointSizedPictureNew();

/// Shows `texture` at `width` x `height` points, labelled `label` for screen readers and
/// described by `description` (what widget it is).
void pointSizedPictureShow(GtkWidget* picture, GObjectPtr<GdkTexture> texture, int width,
                           int height, const std::string& label, const std::string& description);

/// Makes `targets` (of the picture on show) what the keyboard reaches. The link buttons are
/// kept where their number stays, so the focus stays on a link while the pictures change.
void pointSizedPictureShowTargets(GtkWidget* picture, const KeyboardTargets& targets);

/// The link buttons laid over the picture, in Tab order.
[[nodiscard]] std::vector<GtkWidget*> pointSizedPictureLinkButtons(GtkWidget* picture);

/// Where the picture lies in the widget's current allocation.
[[nodiscard]] PicturePlacement pointSizedPicturePlacement(GtkWidget* picture);

/// True once a picture is shown.
[[nodiscard]] bool pointSizedPictureHasTexture(GtkWidget* picture);

}  // namespace host
