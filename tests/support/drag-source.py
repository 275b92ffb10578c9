#!/usr/bin/python3
"""A real X drag-and-drop source for the end-to-end tests.

Shows a small window at the top-left corner of the screen that offers one
address as text/uri-list (and as text) to whatever it is dragged onto, the way
a file manager or a browser's address bar does. Prints "ready" once shown,
"begin" when a drag starts (GTK holds the pointer from then on), "accepted"
when the window under the pointer says it will take the drop, and
"delivered <target>" each time a drop target takes the data.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

URI_TARGET, TEXT_TARGET = 0, 1


def main() -> None:
    uri = sys.argv[1]
    window = Gtk.Window(title="kovaplan-drag-source")
    window.set_default_size(160, 120)
    window.move(0, 0)
    source = Gtk.EventBox()
    source.add(Gtk.Label(label="drag me"))
    window.add(source)

    targets = Gtk.TargetList.new([])
    targets.add_uri_targets(URI_TARGET)
    targets.add_text_targets(TEXT_TARGET)
    source.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY | Gdk.DragAction.LINK)
    source.drag_source_set_target_list(targets)

    def give(_widget, _context, data, info, _time):
        if info == URI_TARGET:
            data.set_uris([uri])
        else:
            data.set_text(uri, -1)
        print("delivered", data.get_target().name(), flush=True)

    def accepted(_context, action):
        if action:
            print("accepted", flush=True)

    def begin(_widget, context):
        print("begin", flush=True)
        context.connect("action-changed", accepted)

    source.connect("drag-begin", begin)
    source.connect("drag-data-get", give)
    window.connect("destroy", Gtk.main_quit)
    window.connect("map-event", lambda *_: print("ready", flush=True))
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
