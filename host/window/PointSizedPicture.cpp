/*
 * Implements a GtkWidget subclass that owns a texture and a child button for each keyboard link.
 * pointSizedPictureShow sets the texture and the size that measure reports, while
 * pointSizedPictureShowTargets sets the activation point and matches the buttons to the links.
 * Each button carries its own copy of a KeyboardLink as object data, which sizeAllocate reads for
 * the frame and onLinkClicked for the point. Drawing and button layout both take their origin from
 * pointSizedPicturePlacement, so they stay aligned. Keyboard activation of the picture or of a
 * button ends in the same signal on the picture.
 */
#include "host/window/PointSizedPicture.hpp"

#include <algorithm>
#include <cmath>

// The GObject type lives in the C namespace GTK knows types by; only the functions of the
// header are for callers.
struct _QuellinPointSizedPicture {
    GtkWidget parent_instance;
    // An owned reference, or null while nothing is shown; dispose drops it.
    GdkTexture* texture;
    // The picture's size in points, which is also the size the widget requests; 0 until a picture
    // is shown.
    int width;
    int height;
    // The point sent when the picture itself is activated, as opposed to one of its links.
    double widgetX;
    double widgetY;
};

G_DECLARE_FINAL_TYPE(QuellinPointSizedPicture, quellin_point_sized_picture, QUELLIN,
                     POINT_SIZED_PICTURE, GtkWidget)
// GObject's type macro casts its callbacks the C way, in this file rather than in its header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
G_DEFINE_FINAL_TYPE(QuellinPointSizedPicture, quellin_point_sized_picture, GTK_TYPE_WIDGET)
#pragma GCC diagnostic pop

namespace {

constexpr const char* kLinkData = "quellin-keyboard-link";
constexpr const char* kLinkCssClass = "picture-link";
// Filled in by class_init, which GObject runs before the first instance exists, so an emission
// from an instance finds it set.
guint keyboardTapSignal = 0;

// Returns the link stored on a button, or null for a child that has none. The button owns it: the
// pointer dies when the data is replaced or the button is finalized.
host::KeyboardLink* linkOf(GtkWidget* button) {
    return static_cast<host::KeyboardLink*>(g_object_get_data(G_OBJECT(button), kLinkData));
}

/// A length in the widget's logical pixels as GTK takes it. The frames come from an answer:
/// the reader keeps them within the widget, and this keeps the conversion defined whatever
/// reaches it, a value past what an int holds or not a number at all.
int wholePixels(double value) {
    constexpr double kLargest = 1 << 24;
    // Must come before the clamp, which lets a NaN through. Infinities become 0 as well, not the
    // limit. Finite values lose their fraction: 12.9 becomes 12.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -kLargest, kLargest));
}

void emitKeyboardTap(GtkWidget* picture, contract::Point point) {
    // The values travel as variable arguments, so their number and types must match the two
    // doubles the signal is registered with in class_init.
    g_signal_emit(picture, keyboardTapSignal, 0, point.x, point.y);
}

void measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural,
             int* minimumBaseline, int* naturalBaseline) {
    // Minimum and natural size are equal, so the widget neither shrinks below the picture nor asks
    // for more. The size offered in the other direction is ignored, and -1 means there is no
    // baseline.
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(widget);
    *minimum = *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? self->width : self->height;
    *minimumBaseline = *naturalBaseline = -1;
}

void sizeAllocate(GtkWidget* widget, int, int, int) {
    // Each link button covers its link's frame, wherever the picture lies in the allocation.
    const host::PicturePlacement placement = host::pointSizedPicturePlacement(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        const host::KeyboardLink* link = linkOf(child);
        if (link == nullptr) continue;
        int minimumWidth = 0, minimumHeight = 0;
        // GTK expects a child to be measured before it is allocated and to get no less than its
        // minimum, so a link smaller than the button's minimum gets a larger button.
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimumWidth, nullptr, nullptr,
                           nullptr);
        gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, -1, &minimumHeight, nullptr, nullptr,
                           nullptr);
        // Link frames are relative to the picture, so its corner is added. In a widget 400 wide
        // with a picture 300 wide, left is 50 and a link at x 20 gets its button at 70.
        const GtkAllocation frame{wholePixels(placement.left() + link->frame.x),
                                  wholePixels(placement.top() + link->frame.y),
                                  std::max(minimumWidth, wholePixels(link->frame.width)),
                                  std::max(minimumHeight, wholePixels(link->frame.height))};
        gtk_widget_size_allocate(child, &frame, -1);
    }
}

// Replaces GtkWidget's own snapshot, so the children appear only because they are drawn explicitly
// below. The texture goes first to keep the focus rings on top.
void snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(widget);
    if (self->texture != nullptr) {
        const host::PicturePlacement placement = host::pointSizedPicturePlacement(widget);
        graphene_rect_t bounds;
        // The rectangle is in points, and GTK scales the texture to fill it, however many pixels
        // it has.
        graphene_rect_init(&bounds, static_cast<float>(placement.left()),
                           static_cast<float>(placement.top()), static_cast<float>(self->width),
                           static_cast<float>(self->height));
        gtk_snapshot_append_texture(snapshot, self->texture, &bounds);
    }
    // The link buttons draw nothing but their focus ring, over the picture.
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        gtk_widget_snapshot_child(widget, child, snapshot);
    }
}

void activateWidget(GtkWidget* widget, const char*, GVariant*) {
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(widget);
    // Without a picture there is nothing to tap, so the key or action emits no signal.
    if (self->texture == nullptr) return;
    emitKeyboardTap(widget, {self->widgetX, self->widgetY});
}

// Emits on the parent picture, so that callers connect to one object and need not follow buttons
// as they come and go.
void onLinkClicked(GtkButton* button, gpointer) {
    GtkWidget* picture = gtk_widget_get_parent(GTK_WIDGET(button));
    if (const host::KeyboardLink* link = linkOf(GTK_WIDGET(button));
        link != nullptr && picture != nullptr) {
        emitKeyboardTap(picture, link->point);
    }
}

// Creates a button with no link yet; the caller must attach one, or sizeAllocate skips the button
// and a click does nothing. The CSS class is also how pointSizedPictureLinkButtons recognises it.
GtkWidget* newLinkButton(GtkWidget* picture) {
    GtkWidget* button = gtk_button_new();
    gtk_widget_add_css_class(button, kLinkCssClass);
    // A click goes to the picture beneath, which opens what lies under the pointer, as it did
    // before the buttons: only the keyboard and screen readers use them.
    gtk_widget_set_can_target(button, FALSE);
    g_signal_connect(button, "clicked", G_CALLBACK(onLinkClicked), nullptr);
    // The parent takes over the floating reference, so the button lives until it is unparented. It
    // becomes the last child, which keeps the children in the order of the links.
    gtk_widget_set_parent(button, picture);
    return button;
}

// GObject may run dispose more than once, and a second run finds no texture and no children. The
// children must be unparented here, as a GTK widget does not release them for a subclass.
void dispose(GObject* object) {
    QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(object);
    g_clear_object(&self->texture);
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object)))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(quellin_point_sized_picture_parent_class)->dispose(object);
}

}  // namespace

static void quellin_point_sized_picture_class_init(QuellinPointSizedPictureClass* klass) {
    G_OBJECT_CLASS(klass)->dispose = dispose;
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = measure;
    widgetClass->size_allocate = sizeAllocate;
    widgetClass->snapshot = snapshot;
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_IMG);
    gtk_widget_class_set_css_name(widgetClass, "widget-picture");
    keyboardTapSignal =
        g_signal_new("keyboard-tap", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                     nullptr, nullptr, G_TYPE_NONE, 2, G_TYPE_DOUBLE, G_TYPE_DOUBLE);
    // An action of the widget's own, so that screen readers list it among the picture's actions.
    gtk_widget_class_install_action(widgetClass, "picture.activate", nullptr, activateWidget);
    // No modifiers are accepted, so Ctrl+Enter does not match. A focused link button handles its
    // activation keys itself, as a GtkButton does.
    for (const guint key :
         {GDK_KEY_Return, GDK_KEY_KP_Enter, GDK_KEY_ISO_Enter, GDK_KEY_space, GDK_KEY_KP_Space}) {
        gtk_widget_class_add_binding_action(widgetClass, key, static_cast<GdkModifierType>(0),
                                            "picture.activate", nullptr);
    }
}

static void quellin_point_sized_picture_init(QuellinPointSizedPicture* self) {
    self->texture = nullptr;
    self->width = 0;
    self->height = 0;
    self->widgetX = 0;
    self->widgetY = 0;
    // A plain GtkWidget does not take the focus, and without it the key bindings would not be
    // reached from the picture itself.
    gtk_widget_set_focusable(GTK_WIDGET(self), TRUE);
}

namespace host {

GtkWidget* pointSizedPictureNew() {
    return GTK_WIDGET(g_object_new(quellin_point_sized_picture_get_type(), nullptr));
}

void pointSizedPictureShow(GtkWidget* picture, GObjectPtr<GdkTexture> texture, int width,
                           int height, const std::string& label, const std::string& description) {
    QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(picture);
    g_clear_object(&self->texture);
    // The widget takes over the caller's reference; the previous texture was released just above.
    self->texture = texture.release();
    // A new layout is needed only when the requested size changes. A new picture of the same size
    // needs just the redraw below.
    if (self->width != width || self->height != height) {
        self->width = width;
        self->height = height;
        gtk_widget_queue_resize(picture);
    }
    gtk_widget_queue_draw(picture);
    gtk_accessible_update_property(GTK_ACCESSIBLE(picture), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   label.c_str(), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   description.c_str(), -1);
}

// Reuses the existing buttons by position and adds or removes only at the end. With 5 buttons and
// 3 links the last two go; with 2 buttons and 3 links one is added.
void pointSizedPictureShowTargets(GtkWidget* picture, const KeyboardTargets& targets) {
    QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(picture);
    self->widgetX = targets.widgetPoint.x;
    self->widgetY = targets.widgetPoint.y;
    std::vector<GtkWidget*> buttons = pointSizedPictureLinkButtons(picture);
    while (buttons.size() > targets.links.size()) {
        // Unparenting may destroy the button, so its pointer is dropped from the list straight
        // away.
        gtk_widget_unparent(buttons.back());
        buttons.pop_back();
    }
    while (buttons.size() < targets.links.size()) buttons.push_back(newLinkButton(picture));
    // Both loops above have made the counts equal, so i is valid for the links too.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const KeyboardLink& link = targets.links[i];
        const KeyboardLink* shown = linkOf(buttons[i]);
        // An unchanged link keeps its data and label. A new button has no link yet and always goes
        // on to the update.
        if (shown != nullptr && *shown == link) continue;
        // The button gets its own copy, as targets belongs to the caller. Setting new data deletes
        // the old copy, after which shown must not be used.
        g_object_set_data_full(G_OBJECT(buttons[i]), kLinkData, new KeyboardLink(link),
                               [](gpointer data) { delete static_cast<KeyboardLink*>(data); });
        gtk_accessible_update_property(GTK_ACCESSIBLE(buttons[i]), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       link.name.c_str(), -1);
    }
    // Frames can move while the picture's size stays the same, so sizeAllocate has to run again
    // even without a resize.
    gtk_widget_queue_allocate(picture);
}

std::vector<GtkWidget*> pointSizedPictureLinkButtons(GtkWidget* picture) {
    std::vector<GtkWidget*> buttons;
    for (GtkWidget* child = gtk_widget_get_first_child(picture); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (gtk_widget_has_css_class(child, kLinkCssClass)) buttons.push_back(child);
    }
    return buttons;
}

PicturePlacement pointSizedPicturePlacement(GtkWidget* picture) {
    // Uses the size GTK last allocated. When that is smaller than the picture, left and top are
    // negative: a width of 200 for a picture of 300 gives -50.
    const QuellinPointSizedPicture* self = QUELLIN_POINT_SIZED_PICTURE(picture);
    return {static_cast<double>(gtk_widget_get_width(picture)),
            static_cast<double>(gtk_widget_get_height(picture)), static_cast<double>(self->width),
            static_cast<double>(self->height)};
}

bool pointSizedPictureHasTexture(GtkWidget* picture) {
    return QUELLIN_POINT_SIZED_PICTURE(picture)->texture != nullptr;
}

}  // namespace host
