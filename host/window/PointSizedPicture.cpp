#include "host/window/PointSizedPicture.hpp"

// The GObject type lives in the C namespace GTK knows types by; only the functions of the
// header are for callers.
struct _QuellinPointSizedPicture {
    GtkWidget parent_instance;
    GdkTexture* texture;
    int width;
    int height;
};

G_DECLARE_FINAL_TYPE(QuellinPointSizedPicture, quellin_point_sized_picture, QUELLIN, POINT_SIZED_PICTURE, GtkWidget)
// GObject's type macro casts its callbacks the C way, in this file rather than in its header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
G_DEFINE_FINAL_TYPE(QuellinPointSizedPicture, quellin_point_sized_picture, GTK_TYPE_WIDGET)
#pragma GCC diagnostic pop

namespace {

void measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline,
             int* naturalBaseline) {
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(widget);
    *minimum = *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? self->width : self->height;
    *minimumBaseline = *naturalBaseline = -1;
}

void snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(widget);
    if (self->texture == nullptr) return;
    const host::PicturePlacement placement = host::pointSizedPicturePlacement(widget);
    graphene_rect_t bounds;
    graphene_rect_init(&bounds, static_cast<float>(placement.left()), static_cast<float>(placement.top()),
                       static_cast<float>(self->width), static_cast<float>(self->height));
    gtk_snapshot_append_texture(snapshot, self->texture, &bounds);
}

void dispose(GObject* object) {
    QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(object);
    g_clear_object(&self->texture);
    G_OBJECT_CLASS(quellin_point_sized_picture_parent_class)->dispose(object);
}

}  // namespace

static void quellin_point_sized_picture_class_init(QuellinPointSizedPictureClass* klass) {
    G_OBJECT_CLASS(klass)->dispose = dispose;
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = measure;
    widgetClass->snapshot = snapshot;
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_IMG);
    gtk_widget_class_set_css_name(widgetClass, "widget-picture");
}

static void quellin_point_sized_picture_init(QuellinPointSizedPicture* self) {
    self->texture = nullptr;
    self->width = 0;
    self->height = 0;
}

namespace host {

GtkWidget* pointSizedPictureNew() { return GTK_WIDGET(g_object_new(quellin_point_sized_picture_get_type(), nullptr)); }

void pointSizedPictureShow(GtkWidget* picture, GObjectPtr<GdkTexture> texture, int width, int height,
                           const std::string& label, const std::string& description) {
    QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(picture);
    g_clear_object(&self->texture);
    self->texture = texture.release();
    if (self->width != width || self->height != height) {
        self->width = width;
        self->height = height;
        gtk_widget_queue_resize(picture);
    }
    gtk_widget_queue_draw(picture);
    gtk_accessible_update_property(GTK_ACCESSIBLE(picture), GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(),
                                   GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, description.c_str(), -1);
}

PicturePlacement pointSizedPicturePlacement(GtkWidget* picture) {
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(picture);
    return {static_cast<double>(gtk_widget_get_width(picture)), static_cast<double>(gtk_widget_get_height(picture)),
            static_cast<double>(self->width), static_cast<double>(self->height)};
}

bool pointSizedPictureHasTexture(GtkWidget* picture) { return QUELLIN_POINT_SIZED_PICTURE(picture)->texture != nullptr; }

}  // namespace host
