#!/usr/bin/python3
"""What a screen reader hears of a running program, read through AT-SPI.

    atspi_tree.py enable      turns assistive technology on, as a desktop does when the
                              user starts a screen reader (the AT-SPI bus's IsEnabled)
    atspi_tree.py dump PID    the program's shown windows and everything in them, one line
                              each: "window ROLE NAME", then "node ROLE NAME CHILDREN
                              PARENT-ROLE SHOWING" for every object below it in the order a
                              screen reader meets them, tab-separated (SHOWING "showing" or
                              empty); status 1 while the program has not shown a window to
                              AT-SPI yet
    atspi_tree.py press PID ROLE NAME
                              does the first action of that object (a check box ticks), as
                              a screen reader user does it
    atspi_tree.py listen SECONDS
                              "ready" once listening, then for so long every new name a frame
                              or dialog announces: "ROLE NAME", as a screen reader keeps up
                              with a window's name without asking for it again
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def one_line(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def walk(node, out):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        showing = child.get_state_set().contains(Atspi.StateType.SHOWING)
        out.append("node\t%s\t%s\t%d\t%s\t%s" % (child.get_role_name(), one_line(child.get_name()),
                                                  child.get_child_count(), node.get_role_name(),
                                                  "showing" if showing else ""))
        walk(child, out)


def application(pid):
    Atspi.set_timeout(2000, 10000)
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue  # gone meanwhile
    return None


def find(node, role, name):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role_name() == role and child.get_name() == name:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def press(pid, role, name):
    app = application(pid)
    target = find(app, role, name) if app is not None else None
    if target is None:
        return 1
    Atspi.Action.do_action(target, 0)
    return 0


def dump(pid):
    out = []
    app = application(pid)
    if app is not None:
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is None or not window.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            out.append("window\t%s\t%s" % (window.get_role_name(), one_line(window.get_name())))
            walk(window, out)
    if not any(line.startswith("window\t") for line in out):
        return 1
    print("\n".join(out))
    return 0


def listen(seconds):
    def heard(event):
        # Qt sends the object with the event, not the name: the name is asked for at once.
        role = event.source.get_role_name()
        if role in ("frame", "dialog"):
            print("%s\t%s" % (role, one_line(event.source.get_name())), flush=True)

    listener = Atspi.EventListener.new(heard)
    listener.register("object:property-change:accessible-name")
    print("ready", flush=True)
    GLib.timeout_add(int(seconds * 1000), Atspi.event_quit)
    Atspi.event_main()
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "enable":
        enable()
        return 0
    if len(argv) == 3 and argv[1] == "dump":
        return dump(int(argv[2]))
    if len(argv) == 3 and argv[1] == "listen":
        return listen(float(argv[2]))
    if len(argv) == 5 and argv[1] == "press":
        return press(int(argv[2]), argv[3], argv[4])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
