#pragma once
// The window's menu: the families to show, the colour scheme (the desktop's, light or dark),
// then a submenu each for the rendering mode, the text size and the layout direction, and the
// locked (redacted) view, as a menu model over a group of stateful actions ("win.family-<name>",
// "win.scheme", "win.rendering-mode", "win.text-size", "win.layout-direction", "win.locked"). Every
// change goes through WindowChoices, so a refused one (hiding the last family) leaves the menu as
// it was. Use from the GTK main thread.

#include <gtk/gtk.h>

#include <functional>

#include "host/GLibHandles.hpp"
#include "host/window/WindowChoices.hpp"

namespace host {

class WindowMenu {
  public:
    using ChangeHandler = std::function<void(const WindowChoices&)>;

    WindowMenu(WindowChoices choices, ChangeHandler onChange);

    /// The menu for a menu button.
    [[nodiscard]] GMenuModel* model() const { return G_MENU_MODEL(menu_.get()); }
    /// The actions, to insert into the window under the prefix "win".
    [[nodiscard]] GActionGroup* actions() const { return G_ACTION_GROUP(actions_.get()); }
    [[nodiscard]] const WindowChoices& choices() const { return choices_; }

  private:
    GObjectPtr<GMenu> menu_;
    GObjectPtr<GSimpleActionGroup> actions_;
    WindowChoices choices_;
    ChangeHandler onChange_;

    void choose(const WindowChoices& choices);
    /// Puts every action's state to what `choices_` says.
    void reflect();

    static void onChangeState(GSimpleAction* action, GVariant* value, gpointer self);
};

}  // namespace host
