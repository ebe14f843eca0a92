#!/usr/bin/python3
"""Reads the program's accessibility tree the way a screen reader does, over AT-SPI.

Usage: a11y_tree.py <application name> <window title> [<role>:<name> ...]

Waits for the top-level window of the application with the given title, then walks it. Fails
(exit 1) when a showing control that takes the focus, or any showing button, has no name, and
when one of the given role:name pairs is not found among the showing objects.
"""
import sys
import time

import pyatspi

NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
               pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LINK}


def find_window(app_name, title, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != app_name:
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        time.sleep(0.2)
    return None


def walk(node, path, found, unnamed):
    try:
        states = node.getState()
        role = node.getRole()
        name = node.name or ""
    except Exception:  # an object that went away while it was read
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    here = f"{path}/{node.getRoleName()}"
    found.add((node.getRoleName(), name))
    if not name and (states.contains(pyatspi.STATE_FOCUSABLE) or role in NAMED_ROLES):
        unnamed.append(here)
    for child in node:
        if child is not None:
            walk(child, here, found, unnamed)


def main():
    app_name, title, expected = sys.argv[1], sys.argv[2], sys.argv[3:]
    window = find_window(app_name, title)
    if window is None:
        print(f"no window '{title}' of {app_name} in the accessibility tree")
        return 1
    found, unnamed = set(), []
    walk(window, "", found, unnamed)
    ok = True
    for path in unnamed:
        print(f"'{title}': a control without a name: {path}")
        ok = False
    for pair in expected:
        role, name = pair.split(":", 1)
        if (role, name) not in found:
            print(f"'{title}': no {role} named '{name}'")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
