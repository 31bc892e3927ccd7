#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clipboard agent on a Wayland desktop (sway, headless) with the real
clipboard: natively through the data-control protocol (wl-copy, wl-paste),
asking through desktop notifications with Yes and No (a test notification
service on a private session bus presses them): the text copied before
start left alone, Yes converting, No leaving the text byte for byte,
always-convert mode and Quit chosen from the tray menu the desktop shows
(the service is the StatusNotifierItem host too), the switches saved. Then
asking and answering through sway's XWayland with xclip, and /B --quit. Exits 77 (skipped) when a tool is
missing."""
import argparse
import configparser
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wldesktop  # noqa: E402

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def agent_settings(desk):
    ini = configparser.ConfigParser()
    ini.optionxform = str
    ini.read(os.path.join(desk.config, "glyphveil", "glyphveil.ini"), encoding="utf-8")
    return dict(ini["Setting.Agent"]) if ini.has_section("Setting.Agent") else {}


def set_always_convert(desk, on):
    path = os.path.join(desk.config, "glyphveil", "glyphveil.ini")
    ini = configparser.ConfigParser()
    ini.optionxform = str
    ini.read(path, encoding="utf-8")
    if not ini.has_section("Setting.Agent"):
        ini.add_section("Setting.Agent")
    ini["Setting.Agent"]["AutoConvert"] = "True" if on else "False"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        ini.write(f, space_around_delimiters=False)


def quit_agent(desk, env=None):
    r = desk.run(desk.glyphveil, "/B", "--quit", env=env, timeout=20)
    try:
        code = desk.agent.wait(15)
    except Exception:
        code = None
    return r.returncode == 0 and code == 0


def converted(data):
    return data is not None and b"document.write" in data


def ask_and_answer(desk, copy, paste, label):
    """Yes converts; No leaves the text as it was, byte for byte."""
    notes = desk.notifications
    copy("Write to taro@example.jp please".encode())
    question = notes.next_question(10)
    if not check(question is not None, f"{label}: a copied address raises a notification asking"):
        return
    keys = question["actions"][0::2]
    check(keys == ["yes", "no"] and question["body"].startswith("クリップボード中"),
          f"{label}: it asks with Yes and No ({question['actions']})")
    notes.press(question["id"], "yes")
    result = wldesktop.wait_for(lambda: paste() if converted(paste()) else None, 5)
    check(converted(result) and b"taro@example.jp" not in result,
          f"{label}: Yes leaves the converted text (a script block by the agent's defaults)")
    time.sleep(2.5)
    check(notes.next_question(0.1) is None, f"{label}: the converted text raises nothing new")

    second = "二番目: jiro@example.org \t\r\nend\n".encode()
    copy(second)
    question = notes.next_question(10)
    if check(question is not None, f"{label}: a new text with an address asks again"):
        notes.press(question["id"], "no")
        time.sleep(2.5)
        check(paste() == second, f"{label}: No leaves the clipboard byte for byte ({paste()!r})")
        check(notes.next_question(0.1) is None, f"{label}: the answered text raises nothing new")


def run(desk):
    notes = desk.notifications
    check(notes.ready, "the test notification service runs on the private bus")

    # Natively: the agent's own Wayland connection.
    desk.copy(b"copied before: early@example.jp")
    if not check(desk.start_agent(), "glyphveil /B starts on Wayland"):
        print(desk.agent.stderr.read() if desk.agent.poll() is not None else "")
        return
    time.sleep(2.5)
    check(notes.next_question(0.1) is None and desk.paste() == b"copied before: early@example.jp",
          "the text on the clipboard at start raises nothing and stays")
    ask_and_answer(desk, desk.copy, desk.paste, "Wayland")

    # Always convert, chosen from the tray menu the desktop shows.
    tray = notes.next_event(lambda e: e["event"] == "tray", 0.1) or \
        next((e for e in notes.seen if e["event"] == "tray"), None)
    check(tray is not None, "the agent's icon is registered as a StatusNotifierItem")
    menu = notes.choose("常に変換")
    check(menu is not None and len([label for label in menu["labels"] if label]) == 4,
          f"the tray menu is handed to the desktop and always-convert is chosen ({menu})")
    time.sleep(0.5)
    desk.copy(b"third: saburo@example.net")
    result = wldesktop.wait_for(lambda: desk.paste() if converted(desk.paste()) else None, 10)
    check(converted(result), "always-convert replaces the copied text by itself")
    check(notes.next_question(0.5) is None, "always-convert asks nothing")

    # Quit from the tray menu; the switches are saved.
    check(notes.choose("終了") is not None, "Quit is chosen from the tray menu")
    try:
        code = desk.agent.wait(15)
    except Exception:
        code = None
    check(code == 0, f"Quit ends the agent (exit status {code})")
    stderr = desk.agent.stderr.read()
    check("data-control" not in stderr, "no word of an unwatchable clipboard where data-control works")
    settings = agent_settings(desk)
    check(settings.get("Enabled") == "True" and settings.get("AutoConvert") == "True",
          f"the settings hold the agent's switches ({settings})")

    # Through XWayland: the agent an X11 program that xclip copies to.
    missing = [t for t in wldesktop.X_TOOLS if shutil.which(t) is None]
    if missing or not desk.x_display:
        print("skipped: the XWayland part (" + (", ".join(missing) or "no XWayland display") + ")")
        return
    set_always_convert(desk, False)
    env = desk.x_env()
    desk.x_copy(b"copied before on X: early@example.jp")
    if not check(desk.start_agent(env), "glyphveil /B starts on XWayland"):
        print(desk.agent.stderr.read() if desk.agent.poll() is not None else "")
        return
    time.sleep(2.5)
    notes.drain()
    ask_and_answer(desk, desk.x_copy, desk.x_paste, "XWayland")
    check(quit_agent(desk, env), "glyphveil /B --quit ends the agent on XWayland")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--notification-server", required=True)
    args = parser.parse_args()
    missing = wldesktop.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing) + " (bash scripts/install-deps.sh installs them)")
        return 77
    desk = wldesktop.Desktop(args.glyphveil, args.notification_server)
    try:
        run(desk)
    finally:
        desk.close()
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
