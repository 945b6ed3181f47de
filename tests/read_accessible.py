# SPDX-License-Identifier: GPL-3.0-or-later
"""The window of tavorin as a screen reader reads it over AT-SPI.

read_accessible.py check        names and descriptions of the controls and cells on the
                                Ljubljana example; prints the chart's description
read_accessible.py keystroke    presses one key (xdotool) and waits for the chart to announce
                                its new description; prints it and January's cell
Exits 1 with what differs, 2 when no window of tavorin is on the bus within 20 s.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application():
    for _ in range(200):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "tavorin" and app.childCount > 0:
                return app
        time.sleep(0.1)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def first(nodes, role, name=None):
    for node in nodes:
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def announced_after_keystroke(key):
    """Whether the chart announced a new description after `key`, within 10 s."""
    heard = []

    def listen(event):
        if event.source is not None and event.source.getRoleName() == "chart":
            heard.append(event.source.description)
            pyatspi.Registry.stop()

    def press():
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-description")
    GLib.timeout_add(300, press)
    GLib.timeout_add(10000, give_up)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listen, "object:property-change:accessible-description")
    return bool(heard)


def main():
    app = find_application()
    if app is None:
        print("no window of tavorin on the accessibility bus")
        return 2
    if sys.argv[1] == "keystroke" and not announced_after_keystroke("4"):
        print("no change of the chart's description was announced")
        return 1
    nodes = list(walk(app))
    chart = first(nodes, "chart")
    table = first(nodes, "table")
    cells = [] if table is None else [n for n in walk(table) if n.getRoleName() == "table cell"]
    january = next((c.name for c in cells if c.name.startswith("januar, ")), None)
    if sys.argv[1] in ("describe", "keystroke"):
        print(chart.description if chart else "")
        print(january or "")
        return 0

    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append(f"{what}: {got!r}, not {wanted!r}")

    expect("the table's name", table.name if table else None, "Podatki klimograma")
    expect("the caption field's name", bool(first(nodes, "text", "Napis pod tavorinom:")), True)
    expect("the button", bool(first(nodes, "push button", "Kopiraj sliko")), True)
    expect("the panels", [bool(first(nodes, "panel", n)) for n in ("Podatki", "Klimogram")], [True, True])
    expect("the chart's name", chart.name if chart else None, "Ljubljana")
    names = {c.name for c in cells}
    for cell in ("januar, temperatura v °C: 1,0", "julij, padavine v mm: 121,8", "december, padavine v mm: 104,4"):
        expect(f"a cell named {cell!r}", cell in names, True)
    described = chart.description if chart else ""
    for said in ("»Slovenija - normalne razmere«", "Povprečna letna temperatura: 11,4 °C",
                 "Letna količina padavin: 1367,8 mm", "Najtoplejši mesec: julij, 21,8 °C",
                 "Najbolj namočen mesec: september, 159,5 mm", "Podnebni tip: Cfb"):
        expect(f"the chart's description says {said!r}", said in described, True)
    for failure in failures:
        print("FAIL:", failure)
    print(described)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
