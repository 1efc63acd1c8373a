/*
 * Builds the menu model and its actions once, then keeps the actions' states equal to one
 * WindowChoices value. Choosing an item makes GTK ask its action for a new state; onChangeState
 * turns that request into a changed copy of the choices, and choose stores it, has reflect write
 * the states back and calls the handler if something differs. The action names and state strings
 * are the link between these steps, so the constructor, onChangeState and reflect must agree on
 * them.
 */
#include "host/window/WindowMenu.hpp"

#include <string>
#include <string_view>

namespace host {

namespace {

// Used both to build the action names and to recognise and strip them in onChangeState.
constexpr const char* kFamilyActionPrefix = "family-";
// Stands for an unset choice in the action's state. onChangeState compares with it before looking
// in the name table, so a rendering mode with this very name could not be chosen.
constexpr const char* kNoRenderingMode = "default";
constexpr const char* kNoLayoutDirection = "default";

struct TextSizeCaption {
    contract::DynamicTypeSize size;
    const char* caption;
};
// The order here is the order in the menu. A size without a row could still be the current choice,
// but no item would offer it or show as selected.
constexpr TextSizeCaption kTextSizeCaptions[] = {
    {contract::DynamicTypeSize::xSmall, "Extra small (draws as large)"},
    {contract::DynamicTypeSize::small, "Small (draws as large)"},
    {contract::DynamicTypeSize::medium, "Medium (draws as large)"},
    {contract::DynamicTypeSize::large, "Large (the default)"},
    {contract::DynamicTypeSize::xLarge, "Extra large"},
    {contract::DynamicTypeSize::xxLarge, "Extra extra large"},
    {contract::DynamicTypeSize::xxxLarge, "Extra extra extra large"},
    {contract::DynamicTypeSize::accessibility1, "Accessibility 1"},
    {contract::DynamicTypeSize::accessibility2, "Accessibility 2"},
    {contract::DynamicTypeSize::accessibility3, "Accessibility 3"},
    {contract::DynamicTypeSize::accessibility4, "Accessibility 4"},
    {contract::DynamicTypeSize::accessibility5, "Accessibility 5"},
};

/// "Small", "Inline (lock screen)": the families as the menu offers them.
std::string captionOf(contract::WidgetFamily family) {
    std::string caption(contract::widgetFamilyDisplayNames.nameOf(family));
    if (contract::isAccessory(family)) caption += " (lock screen)";
    return caption;
}

// The bare name, as the action group stores it; menu items refer to the same action with "win." in
// front.
std::string actionOf(contract::WidgetFamily family) {
    return kFamilyActionPrefix + std::string(contract::widgetFamilyNames.nameOf(family));
}

/// The name of a choice that may be left to the extension, as its action's state holds it.
template <class Value, std::size_t Count>
std::string stateName(const foundation::NameTable<Value, Count>& names,
                      const std::optional<Value>& value, const char* none) {
    return value ? std::string(names.nameOf(*value)) : none;
}

// The new variant is floating and the item takes it over, so it is not freed here. Appending
// copies the item's attributes into the section, which is why the item can be released on return.
// GTK marks the item whose target equals the action's state, so the target must be spelled exactly
// as reflect writes it.
void appendTargeted(GMenu* section, const char* label, const char* action, const char* target) {
    const GObjectPtr<GMenuItem> item(g_menu_item_new(label, nullptr));
    g_menu_item_set_action_and_target_value(item.get(), action, g_variant_new_string(target));
    g_menu_append_item(section, item.get());
}

}  // namespace

// The actions start in the states that the given choices call for, so building the menu does not
// call the change handler. Each action's signal holds this object's address, so the menu must stay
// where it was constructed.
WindowMenu::WindowMenu(WindowChoices choices, ChangeHandler onChange)
    : menu_(g_menu_new()),
      actions_(g_simple_action_group_new()),
      choices_(std::move(choices)),
      onChange_(std::move(onChange)) {
    // With a handler connected to "change-state", GSimpleAction no longer stores a requested state
    // by itself. That leaves reflect as the one place that sets a state after construction, and
    // lets a change be refused.
    const auto addAction = [this](GSimpleAction* created) {
        // Takes over the reference from the action's creation and drops it at the end of the
        // lambda, once the map holds its own.
        const GObjectPtr<GSimpleAction> action(created);
        // The group holds the action, and this menu the group: the handler never outlives it.
        g_signal_connect(action.get(), "change-state", G_CALLBACK(onChangeState), this);
        g_action_map_add_action(G_ACTION_MAP(actions_.get()), G_ACTION(action.get()));
    };

    const GObjectPtr<GMenu> families(g_menu_new());
    for (const contract::WidgetFamily family : contract::declaredFamilies) {
        const std::string name = actionOf(family);
        // With no parameter type and a boolean state, activating the action asks for the opposite
        // of its current state, which makes the item a check box.
        addAction(g_simple_action_new_stateful(name.c_str(), nullptr,
                                               g_variant_new_boolean(choices_.shows(family))));
        g_menu_append(families.get(), captionOf(family).c_str(), ("win." + name).c_str());
    }
    g_menu_append_section(menu_.get(), "Families", G_MENU_MODEL(families.get()));

    const GObjectPtr<GMenu> schemes(g_menu_new());
    // With a string parameter of the same type as the state, activating an item asks for that
    // item's target as the new state, so the items act as radio buttons.
    addAction(g_simple_action_new_stateful(
        "scheme", G_VARIANT_TYPE_STRING,
        g_variant_new_string(std::string(schemeChoiceNames.nameOf(choices_.scheme)).c_str())));
    const auto choiceName = [](SchemeChoice choice) {
        return std::string(schemeChoiceNames.nameOf(choice));
    };
    appendTargeted(schemes.get(), "Follow the desktop", "win.scheme",
                   choiceName(SchemeChoice::desktop).c_str());
    appendTargeted(schemes.get(), "Light", "win.scheme", choiceName(SchemeChoice::light).c_str());
    appendTargeted(schemes.get(), "Dark", "win.scheme", choiceName(SchemeChoice::dark).c_str());
    g_menu_append_section(menu_.get(), "Colour scheme", G_MENU_MODEL(schemes.get()));

    // The families and the scheme, changed most, stand in the menu itself; the rest are a
    // submenu each, so that no level of the menu (the twelve text sizes the longest) runs past
    // a small screen: at 30 pixels a row, the menu as one list was over 1100 pixels tall.
    const GObjectPtr<GMenu> more(g_menu_new());
    const GObjectPtr<GMenu> modes(g_menu_new());
    addAction(g_simple_action_new_stateful(
        "rendering-mode", G_VARIANT_TYPE_STRING,
        g_variant_new_string(
            stateName(contract::renderingModeNames, choices_.renderingMode, kNoRenderingMode)
                .c_str())));
    appendTargeted(modes.get(), "The extension's own", "win.rendering-mode", kNoRenderingMode);
    const auto modeName = [](contract::RenderingMode mode) {
        return std::string(contract::renderingModeNames.nameOf(mode));
    };
    appendTargeted(modes.get(), "Full colour", "win.rendering-mode",
                   modeName(contract::RenderingMode::fullColor).c_str());
    appendTargeted(modes.get(), "Vibrant", "win.rendering-mode",
                   modeName(contract::RenderingMode::vibrant).c_str());
    appendTargeted(modes.get(), "Accented", "win.rendering-mode",
                   modeName(contract::RenderingMode::accented).c_str());
    g_menu_append_submenu(more.get(), "Rendering mode", G_MENU_MODEL(modes.get()));

    const GObjectPtr<GMenu> textSizes(g_menu_new());
    addAction(g_simple_action_new_stateful(
        "text-size", G_VARIANT_TYPE_STRING,
        g_variant_new_string(
            std::string(contract::dynamicTypeSizeNames.nameOf(choices_.textSize)).c_str())));
    for (const TextSizeCaption& caption : kTextSizeCaptions) {
        const std::string name(contract::dynamicTypeSizeNames.nameOf(caption.size));
        appendTargeted(textSizes.get(), caption.caption, "win.text-size", name.c_str());
    }
    g_menu_append_submenu(more.get(), "Text size", G_MENU_MODEL(textSizes.get()));

    const GObjectPtr<GMenu> directions(g_menu_new());
    addAction(g_simple_action_new_stateful(
        "layout-direction", G_VARIANT_TYPE_STRING,
        g_variant_new_string(
            stateName(contract::layoutDirectionNames, choices_.layoutDirection, kNoLayoutDirection)
                .c_str())));
    appendTargeted(directions.get(), "The localization's", "win.layout-direction",
                   kNoLayoutDirection);
    const auto directionName = [](contract::LayoutDirection direction) {
        return std::string(contract::layoutDirectionNames.nameOf(direction));
    };
    appendTargeted(directions.get(), "Left to right", "win.layout-direction",
                   directionName(contract::LayoutDirection::leftToRight).c_str());
    appendTargeted(directions.get(), "Right to left", "win.layout-direction",
                   directionName(contract::LayoutDirection::rightToLeft).c_str());
    g_menu_append_submenu(more.get(), "Layout direction", G_MENU_MODEL(directions.get()));
    // A section without a label puts the three submenus straight into the menu, set apart from
    // their neighbours but with no heading.
    g_menu_append_section(menu_.get(), nullptr, G_MENU_MODEL(more.get()));

    const GObjectPtr<GMenu> device(g_menu_new());
    addAction(
        g_simple_action_new_stateful("locked", nullptr, g_variant_new_boolean(choices_.locked)));
    g_menu_append(device.get(), "Locked (private content hidden)", "win.locked");
    g_menu_append_section(menu_.get(), "Device", G_MENU_MODEL(device.get()));
}

// Runs when a state is asked for, not after it was set. It works on a copy, so a name or value it
// does not recognise leaves the copy equal to the current choices.
void WindowMenu::onChangeState(GSimpleAction* action, GVariant* value, gpointer self) {
    auto* menu = static_cast<WindowMenu*>(self);
    const std::string_view name = g_action_get_name(G_ACTION(action));
    WindowChoices wanted = menu->choices_;
    // The boolean actions come through here too, and their value must not be read as a string;
    // they get an empty text, which their branches do not use. The view points into the variant,
    // so it must not be kept beyond this call.
    const std::string_view given = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                                       ? g_variant_get_string(value, nullptr)
                                       : "";
    if (name.starts_with(kFamilyActionPrefix)) {
        if (const std::optional<contract::WidgetFamily> family =
                contract::widgetFamilyNames.valueNamed(
                    name.substr(std::string_view(kFamilyActionPrefix).size()))) {
            // The result may equal the current choices, as when the last family shown is being
            // hidden.
            wanted = wanted.withFamily(*family, g_variant_get_boolean(value) != FALSE);
        }
    } else if (name == "scheme") {
        if (const std::optional<SchemeChoice> scheme = schemeChoiceNames.valueNamed(given))
            wanted.scheme = *scheme;
    } else if (name == "rendering-mode") {
        // Unset has to be tested on its own, since the name table is asked only for real modes.
        if (given == kNoRenderingMode) {
            wanted.renderingMode.reset();
        } else if (const auto mode = contract::renderingModeNames.valueNamed(given)) {
            wanted.renderingMode = *mode;
        }
    } else if (name == "text-size") {
        if (const auto size = contract::dynamicTypeSizeNames.valueNamed(given))
            wanted.textSize = *size;
    } else if (name == "layout-direction") {
        if (given == kNoLayoutDirection) {
            wanted.layoutDirection.reset();
        } else if (const auto direction = contract::layoutDirectionNames.valueNamed(given)) {
            wanted.layoutDirection = *direction;
        }
    } else if (name == "locked") {
        wanted.locked = g_variant_get_boolean(value) != FALSE;
    }
    // Called whether or not a branch matched, because choose tells a real change from none.
    menu->choose(wanted);
}

// The comparison must come before the assignment that overwrites the old value. The handler runs
// last, so by then both the choices and the action states are the new ones. Hiding the only family
// shown, for example, arrives here as equal choices: the states are written again and the handler
// is not called.
void WindowMenu::choose(const WindowChoices& choices) {
    const bool changed = choices != choices_;
    choices_ = choices;
    // Also when nothing changed: a refused change must not leave its check mark behind.
    reflect();
    if (changed) onChange_(choices_);
}

// Setting a state directly does not emit "change-state", so this does not lead back into
// onChangeState.
void WindowMenu::reflect() {
    GActionMap* map = G_ACTION_MAP(actions_.get());
    // The action takes over the floating variant. The lookup result is used unchecked, so each
    // name must be one the constructor added, and each state must keep the type it was created
    // with.
    const auto set = [map](const std::string& name, GVariant* state) {
        g_simple_action_set_state(G_SIMPLE_ACTION(g_action_map_lookup_action(map, name.c_str())),
                                  state);
    };
    // The same list the constructor walked, so each of these names has an action.
    for (const contract::WidgetFamily family : contract::declaredFamilies)
        set(actionOf(family), g_variant_new_boolean(choices_.shows(family)));
    set("scheme",
        g_variant_new_string(std::string(schemeChoiceNames.nameOf(choices_.scheme)).c_str()));
    set("rendering-mode", g_variant_new_string(stateName(contract::renderingModeNames,
                                                         choices_.renderingMode, kNoRenderingMode)
                                                   .c_str()));
    set("text-size",
        g_variant_new_string(
            std::string(contract::dynamicTypeSizeNames.nameOf(choices_.textSize)).c_str()));
    set("layout-direction",
        g_variant_new_string(
            stateName(contract::layoutDirectionNames, choices_.layoutDirection, kNoLayoutDirection)
                .c_str()));
    set("locked", g_variant_new_boolean(choices_.locked));
}

}  // namespace host
