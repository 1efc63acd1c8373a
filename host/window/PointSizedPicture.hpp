#pragma once
// A GTK widget that shows a widget picture at its size in points, whatever the picture's pixel
// count: a picture drawn at the window's scale factor lands pixel for pixel on the screen. It
// asks for exactly that size, draws the picture centred in what it gets, and carries the
// picture's texts as its accessible label. Use from the GTK main thread.

#include <gtk/gtk.h>

#include <string>

#include "host/GLibHandles.hpp"
#include "host/window/TapLocation.hpp"

namespace host {

/// A new picture widget (a floating reference, as GTK widgets come) showing nothing.
[[nodiscard]] GtkWidget* pointSizedPictureNew();

/// Shows `texture` at `width` x `height` points, labelled `label` for screen readers and
/// described by `description` (what widget it is).
void pointSizedPictureShow(GtkWidget* picture, GObjectPtr<GdkTexture> texture, int width, int height,
                           const std::string& label, const std::string& description);

/// Where the picture lies in the widget's current allocation.
[[nodiscard]] PicturePlacement pointSizedPicturePlacement(GtkWidget* picture);

/// True once a picture is shown.
[[nodiscard]] bool pointSizedPictureHasTexture(GtkWidget* picture);

}  // namespace host
