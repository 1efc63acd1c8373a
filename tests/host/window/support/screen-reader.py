#!/usr/bin/env python3
"""What a screen reader does with the window, through the accessibility bus (AT-SPI).

  screen-reader.py APP tree
      prints the application's accessible tree as JSON: each node's role, name, description,
      actions, the names of the nodes it is labelled by, whether it has the focus, where it
      lies in its window, and its children.
  screen-reader.py APP activate WIDGET [LINK]
      finds the picture whose description starts with WIDGET ("Medium home-screen widget"),
      and runs the action of its link button named LINK ("Map"), or of the picture itself.
  screen-reader.py APP focused
      prints the node that has the keyboard focus (as in "tree", without children, and with
      its parent's description), or null.
  screen-reader.py APP press BUTTON
      clicks the push button named BUTTON ("Next entry"), which must be enabled.

APP is the application's name on the bus. It waits up to --timeout seconds for the application
and the target to appear. Exit status: 0 done, 1 not found or the action refused, 2 no AT-SPI.
"""

import argparse
import json
import sys
import time
import warnings

# The bindings mark the interface getters deprecated in favour of calling the interfaces on the
# node itself; both work on the Debian release the tests run on.
warnings.filterwarnings("ignore", category=DeprecationWarning)

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as error:
    print(f"no AT-SPI bindings: {error}", file=sys.stderr)
    sys.exit(2)


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    names = []
    for index in range(action.get_n_actions()):
        # GTK counts the action of a disabled button but will not name it.
        try:
            names.append(action.get_action_name(index))
        except gi.repository.GLib.Error:
            pass
    return names


def labelled_by(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() != Atspi.RelationType.LABELLED_BY:
            continue
        for index in range(relation.get_n_targets()):
            names.append(relation.get_target(index).get_name())
    return names


def focused(node):
    states = node.get_state_set()
    return states is not None and states.contains(Atspi.StateType.FOCUSED)


def enabled(node):
    states = node.get_state_set()
    return states is not None and states.contains(Atspi.StateType.SENSITIVE)


def extents(node):
    """Where the node lies in its window, in points: [x, y, width, height]; None if unknown."""
    try:
        box = node.get_extents(Atspi.CoordType.WINDOW)
    except gi.repository.GLib.Error:
        return None
    return [box.x, box.y, box.width, box.height]


def describe(node, with_children=True):
    return {
        "role": node.get_role_name(),
        "name": node.get_name(),
        "description": node.get_description(),
        "actions": actions(node),
        "labelledBy": labelled_by(node),
        "focused": focused(node),
        "enabled": enabled(node),
        "extents": extents(node),
        "children": [describe(child) for child in children(node)] if with_children else [],
    }


def find(node, matches):
    if matches(node):
        return node
    for child in children(node):
        found = find(child, matches)
        if found is not None:
            return found
    return None


def application(name):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == name:
            return app
    return None


def wait_for(look, timeout):
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = look()
        except gi.repository.GLib.Error:
            found = None
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.05)


def target_of(app, widget, link):
    picture = find(app, lambda n: n.get_role() == Atspi.Role.IMAGE and (n.get_description() or "").startswith(widget))
    if picture is None or link is None:
        return picture
    return find(picture, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == link)


def activate(node):
    names = actions(node)
    # A button's "click", or the picture's own "….activate".
    chosen = next((i for i, n in enumerate(names) if n == "click" or n.endswith("activate")), None)
    if chosen is None:
        print(f"no action to activate among {names}", file=sys.stderr)
        return False
    return node.get_action_iface().do_action(chosen)


def enabled_button(app, name):
    return find(app, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == name and enabled(n))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--timeout", type=float, default=20)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("tree")
    activating = commands.add_parser("activate")
    activating.add_argument("widget")
    activating.add_argument("link", nargs="?")
    commands.add_parser("focused")
    pressing = commands.add_parser("press")
    pressing.add_argument("button")
    arguments = parser.parse_args()

    app = wait_for(lambda: application(arguments.app), arguments.timeout)
    if app is None:
        print(f"no application named {arguments.app} on the accessibility bus", file=sys.stderr)
        return 1
    if arguments.command == "tree":
        print(json.dumps(describe(app)))
        return 0
    if arguments.command == "focused":
        node = find(app, focused)
        if node is None:
            print("null")
            return 0
        described = describe(node, with_children=False)
        parent = node.get_parent()
        described["parentDescription"] = parent.get_description() if parent is not None else ""
        print(json.dumps(described))
        return 0
    if arguments.command == "press":
        button = wait_for(lambda: enabled_button(app, arguments.button), arguments.timeout)
        if button is None:
            print(f"no enabled button named {arguments.button}", file=sys.stderr)
            return 1
        return 0 if activate(button) else 1
    target = wait_for(lambda: target_of(app, arguments.widget, arguments.link), arguments.timeout)
    if target is None:
        print(f"no {arguments.link or 'picture'} on {arguments.widget}", file=sys.stderr)
        return 1
    return 0 if activate(target) else 1


if __name__ == "__main__":
    sys.exit(main())
