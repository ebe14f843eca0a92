#!/usr/bin/python3
"""Reads the program's accessibility tree the way a screen reader does, over AT-SPI, and stands
in for the maker's web site on loopback while the update windows are read.

Usage:
  a11y_tree.py check <application> <window title> [<role>:<name> ...]
      Fails (exit 1) when a showing control that takes the focus, or any showing button or link,
      has no name, when a showing chart has no name or no description, and when one of the given
      role:name pairs is not among the showing objects.
  a11y_tree.py showing <application> <window title> <role>:<name>
      Exit 0 as soon as that object shows, 1 if it does not within a few seconds; prints nothing.
  a11y_tree.py text <application> <window title> <role>:<name>
      Prints the object's text, as a screen reader reads the content of a box.
  a11y_tree.py press <application> <window title> <role>:<name>
      Does the object's first action, as a screen reader's "activate" does.
  a11y_tree.py cell <application> <window title> <table name> <row> <column>
      Prints the column's heading and the cell's text, on two lines.
  a11y_tree.py serve <port> <folder>
      Serves the product page, its read-me and a download on 127.0.0.1. The page is held back
      until a file named "release" appears in the folder, so that its wait can be read; the
      download trickles until the client gives up.

The window is waited for up to 20 seconds.
"""
import http.server
import os
import sys
import time

NAMED_ROLES = {"push button", "toggle button", "check box", "radio button", "link"}


def find_window(app_name, title, seconds=20):
    import pyatspi  # here, not at the top: the page server runs without the accessibility bus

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


def showing_objects(node, path=""):
    """Yields (path, node, role name, name, states) for every showing object under node."""
    import pyatspi

    try:
        states = node.getState()
        role = node.getRoleName()
        name = node.name or ""
    except Exception:  # an object that went away while it was read
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    here = f"{path}/{role}"
    yield here, node, role, name, states
    for child in node:
        if child is not None:
            yield from showing_objects(child, here)


def check(window, title, expected):
    import pyatspi

    found, ok = set(), True
    for path, node, role, name, states in showing_objects(window):
        found.add((role, name))
        if not name and (states.contains(pyatspi.STATE_FOCUSABLE) or role in NAMED_ROLES):
            print(f"'{title}': a control without a name: {path}")
            ok = False
        if role == "chart" and not (name and node.description):
            print(f"'{title}': a chart without a name or a description: {path}")
            ok = False
    for pair in expected:
        role, name = pair.split(":", 1)
        if (role, name) not in found:
            print(f"'{title}': no {role} named '{name}'")
            ok = False
    return ok


def find_object(window, pair, seconds=0.0):
    role, name = pair.split(":", 1)
    end = time.time() + seconds
    while True:
        for _, node, node_role, node_name, _ in showing_objects(window):
            if (node_role, node_name) == (role, name):
                return node
        if time.time() >= end:
            return None
        time.sleep(0.2)


def serve(port, folder):
    site = f"http://127.0.0.1:{port}"
    page = (
        '<META HTTP-EQUIV="version" CONTENT="1.6.00">\r\n'
        '<META HTTP-EQUIV="date" CONTENT="May 1, 2005">\r\n'
        f'<META HTTP-EQUIV="url" CONTENT="{site}/files/tnv1600.exe">\r\n'
        f'<META HTTP-EQUIV="readme" CONTENT="{site}/readme.txt">\r\n'
    ).encode()
    readme = b"Tenvara 1.6.00\r\n\r\nWhat is new: a clearer page.\r\n"
    download_size = 10_000_000

    class Handler(http.server.BaseHTTPRequestHandler):
        def answer(self, body):
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            path = self.path.split("?")[0]
            if path.endswith("/freetnv.htm"):
                release = os.path.join(folder, "release")
                for _ in range(600):
                    if os.path.exists(release):
                        break
                    time.sleep(0.1)
                self.answer(page)
            elif path.endswith("/readme.txt"):
                self.answer(readme)
            elif path.endswith("/files/tnv1600.exe"):
                self.send_response(200)
                self.send_header("Content-Length", str(download_size))
                self.end_headers()
                try:
                    for _ in range(download_size // 100):
                        self.wfile.write(b"x" * 100)
                        self.wfile.flush()
                        time.sleep(0.2)
                except OSError:  # the client aborted, as Cancel does
                    pass
            else:
                self.send_error(404)

        def log_message(self, *args):
            pass

    http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "serve":
        serve(int(args[0]), args[1])
        return 0

    app_name, title = args[0], args[1]
    window = find_window(app_name, title)
    if window is None:
        print(f"no window '{title}' of {app_name} in the accessibility tree")
        return 1
    if command == "check":
        return 0 if check(window, title, args[2:]) else 1
    if command == "showing":
        return 0 if find_object(window, args[2], seconds=5) else 1
    if command == "cell":
        table_node = find_object(window, "table:" + args[2])
        if table_node is None:
            print(f"'{title}': no table named '{args[2]}'")
            return 1
        table, row, column = table_node.queryTable(), int(args[3]), int(args[4])
        print(table.getColumnDescription(column))
        print(table.getAccessibleAt(row, column).name)
        return 0

    node = find_object(window, args[2], seconds=5)
    if node is None:
        print(f"'{title}': no {args[2]}")
        return 1
    if command == "text":
        text = node.queryText()
        print(text.getText(0, text.characterCount))
        return 0
    if command == "press":
        node.queryAction().doAction(0)
        return 0
    print(f"unknown command '{command}'")
    return 2


if __name__ == "__main__":
    sys.exit(main())
