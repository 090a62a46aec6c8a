#!/usr/bin/python3
"""Starts the built program as a new user would and watches it through the accessibility bus.

A fresh configuration, a folder holding one broken image: the first listing must show the
reader's message in a real message box, which is answered through its OK button; the File
menu's Exit then closes the program, which must write its settings.

Usage: smoke_start.py PROGRAM BROKEN_IMAGE EXPECTED_TEXT
Run inside an X server and a D-Bus session (see run_smoke.sh).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 60


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"FAIL: timed out waiting for {what}")


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_window(app, role):
    """The application's first shown window of that role."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRoleName() == role and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def wait_for_next_alert(app, previous):
    """The next message box once previous has gone, or None when none follows within a few seconds."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        alert = find_window(app, "alert")
        if alert is not None and alert != previous:
            return alert
        if alert is None:
            time.sleep(0.5)
            return find_window(app, "alert")
        time.sleep(0.2)
    sys.exit("FAIL: a message box did not close when its OK button was pressed")


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Click"):
            action.doAction(i)
            return
    action.doAction(0)


def main():
    program, broken, expected = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    with tempfile.TemporaryDirectory() as home:
        pictures = os.path.join(home, "pictures")
        config = os.path.join(home, "config")
        os.makedirs(pictures)
        shutil.copy(broken, os.path.join(pictures, "broken.bmp"))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        proc = subprocess.Popen([program], cwd=pictures, env=env)
        try:
            app = wait_for("the program on the accessibility bus", lambda: application("Pelorin"))
            # Answer every box the listing shows, one after the other, through its OK button.
            shown = []
            alert = wait_for("a message box", lambda: find_window(app, "alert"))
            while alert is not None:
                texts = [a.name for a in descendants(alert) if a.getRoleName() == "label"]
                shown.append(texts)
                ok = wait_for(f"the OK button of the message box {texts!r}", lambda: next(
                    (a for a in descendants(alert) if a.getRoleName() == "push button" and a.name == "OK"), None))
                press(ok)
                alert = wait_for_next_alert(app, alert)
            print(f"message boxes: {shown!r}")
            if not any(expected in texts for texts in shown):
                sys.exit(f"FAIL: no message box said {expected!r}")

            frame = wait_for("the main window", lambda: find_window(app, "frame"))
            exit_item = next(
                (a for a in descendants(frame) if a.getRoleName() == "menu item" and a.name.replace("&", "") == "Exit"),
                None)
            if exit_item is None:
                sys.exit("FAIL: no Exit menu item in the main window")
            press(exit_item)
            code = proc.wait(timeout=TIMEOUT)
        finally:
            if proc.poll() is None:
                proc.kill()
        if code != 0:
            sys.exit(f"FAIL: the program ended with {code}")
        settings = os.path.join(config, "Korvel", "Pelorin.ini")
        if not os.path.isfile(settings):
            sys.exit(f"FAIL: closing wrote no settings at {settings}")
        with open(settings, encoding="utf-8") as f:
            written = f.read()
        for group in ("[Main]", "[Window]"):
            if group not in written:
                sys.exit(f"FAIL: the settings lack {group}:\n{written}")
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
