#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clipboard agent on a real X server (Xvfb) with a real clipboard and a
tray host that reserves no space: the text copied before start left alone,
copy an address, answer the prompt (standing clear of the icon), Yes after a
newer copy leaving that copy, always-convert from the tray menu opened with a
left click, a second agent, quit from the tray menu, the settings written.
Exits 77 (skipped) when a tool is missing. --screenshots DIR also takes the
README's pictures of the prompt and the tray menu."""
import argparse
import configparser
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdesktop  # noqa: E402

PROMPT = "^Tessaron.FrmAgent$"
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def prompt_window(desk):
    windows = desk.find_windows(name=PROMPT)
    return windows[0] if windows else None


def settled_prompt(desk, timeout=5.0):
    """The prompt once it has slid up to its place (its top stops moving)."""
    window = xdesktop.wait_for(lambda: prompt_window(desk), timeout)
    if not window:
        return None, None
    # Up when it has left the screen's bottom edge and stood still for a
    # few looks (a busy machine may start the slide late).
    boxes = []
    for _ in range(100):
        boxes.append(desk.geometry(window))
        x, y, w, h = boxes[-1]
        if len(boxes) >= 3 and boxes[-1] == boxes[-2] == boxes[-3] and y + h <= 768:
            return window, boxes[-1]
        time.sleep(0.1)
    return window, boxes[-1]


def open_tray_menu(desk, button=3):
    found = desk.tray_icon()
    if not found:
        return None
    _, (x, y, w, h) = found
    desk.click(x + w // 2, y + h // 2, button=button)

    def menu():
        # The pop-up menu: a shown window of the program, larger than the
        # icon, that is not the prompt.
        prompts = set(desk.find_windows(name=PROMPT))
        for window in desk.find_windows(cls="glyphveil"):
            if window in prompts:
                continue
            mx, my, mw, mh = desk.geometry(window)
            if mw > 64 and mh > 64:
                return (mx, my, mw, mh)
        return None
    return xdesktop.wait_for(menu, 3)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--screenshots")
    parser.add_argument("--grab-tool")
    args = parser.parse_args()
    missing = xdesktop.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing) + " (bash scripts/install-deps.sh installs them)")
        return 77

    desk = xdesktop.Desktop(args.glyphveil)
    try:
        run(desk, args)
    finally:
        desk.close()
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def yes_button(box):
    """The Yes button's middle, from the window's design."""
    x, y, w, h = box
    return x + w * (100 + 525) // 2415, y + h * (1250 + 155) // 1605


def run(desk, args):
    check(bool(desk.start_tray()), "the tray host runs")
    # Copied before the agent starts: never asked about, never converted.
    desk.copy("copied before: early@example.jp")
    if not check(desk.start_agent(), "glyphveil /B starts"):
        print(desk.agent.stderr.read() if desk.agent.poll() is not None else "")
        return
    check(bool(xdesktop.wait_for(desk.tray_icon, 10)), "the agent's icon is in the tray")
    time.sleep(2.5)
    check(prompt_window(desk) is None and desk.paste() == "copied before: early@example.jp",
          "the text on the clipboard at start raises no prompt and stays")

    # Ask mode: copy, see the prompt, press Yes, read the converted text back.
    address_text = "Write to taro@example.jp please"
    desk.copy(address_text)
    window, box = settled_prompt(desk)
    if not check(window is not None, "the prompt appears after a copy"):
        return
    x, y, w, h = box
    check(x + w == 1024 and y + h <= 768, f"the prompt stands at the bottom right ({box})")
    icon = desk.tray_icon()
    check(icon is not None and not overlaps(box, icon[1]),
          f"the prompt leaves the tray icon free ({box}, icon {icon and icon[1]})")
    if args.screenshots:
        time.sleep(0.5)
        desk.screenshot(args.grab_tool, os.path.join(args.screenshots, "agent-prompt.png"), (x - 40, y - 40, w + 40, h + 40))
    desk.click(*yes_button(box))
    check(bool(xdesktop.wait_for(lambda: prompt_window(desk) is None, 5)), "Yes slides the prompt out")
    converted = xdesktop.wait_for(lambda: (desk.paste() or "") if "document.write" in (desk.paste() or "") else "", 5)
    check("document.write" in converted and "taro@example.jp" not in converted,
          "the clipboard holds the converted text (a script block by the agent's defaults)")
    time.sleep(2.5)
    check(prompt_window(desk) is None, "the converted text raises no new prompt")

    # No: the clipboard stays as it is.
    desk.copy("second: jiro@example.org")
    window, box = settled_prompt(desk)
    if check(window is not None, "a new text with an address raises the prompt again"):
        x, y, w, h = box
        desk.click(x + w * (1260 + 525) // 2415, y + h * (1250 + 155) // 1605)
        check(bool(xdesktop.wait_for(lambda: prompt_window(desk) is None, 5)), "No slides the prompt out")
        check(desk.paste() == "second: jiro@example.org", "No leaves the clipboard unchanged")

    # Yes within the tick after a newer copy: the newer text stays as it is.
    desk.copy("fourth: shiro@example.jp")
    window, box = settled_prompt(desk)
    if check(window is not None, "a further text raises the prompt"):
        desk.copy("newer, copied while the prompt is up: goro@example.jp")
        desk.click(*yes_button(box))
        check(bool(xdesktop.wait_for(lambda: prompt_window(desk) is None, 5)), "Yes slides the prompt out")
        time.sleep(1.5)
        check(desk.paste() == "newer, copied while the prompt is up: goro@example.jp",
              f"Yes leaves a text copied while the prompt was up ({desk.paste()!r})")
        # That newer text is asked about in its turn; No leaves it.
        window, box = settled_prompt(desk)
        if window is not None:
            x, y, w, h = box
            desk.click(x + w * (1260 + 525) // 2415, y + h * (1250 + 155) // 1605)
            xdesktop.wait_for(lambda: prompt_window(desk) is None, 5)

    # Always convert, switched on from the tray menu (a left click opens it).
    menu_box = open_tray_menu(desk, button=1)
    if check(bool(menu_box), "a left click on the icon opens the menu"):
        time.sleep(0.5)
        if args.screenshots:
            shot_tray_menu(desk, args.grab_tool, args.screenshots, menu_box)
        desk.key("r")
        time.sleep(0.5)
    desk.copy("third: saburo@example.net")
    converted = xdesktop.wait_for(lambda: "document.write" in (desk.paste() or ""), 5)
    check(bool(converted), "always-convert replaces the copied text by itself")
    check(prompt_window(desk) is None, "always-convert shows no prompt")

    # A second agent ends at once.
    started = time.monotonic()
    second = desk.run(args.glyphveil, "/B", timeout=20)
    took = time.monotonic() - started
    check(second.returncode == 0 and "already running" in second.stderr and took < 10,
          f"a second /B says so and exits 0 ({took:.2f} s)")

    # Quit from the tray menu; the settings are written.
    if check(bool(open_tray_menu(desk)), "the menu opens again"):
        time.sleep(0.5)
        desk.key("q")
    try:
        code = desk.agent.wait(15)
    except Exception:
        code = None
    check(code == 0, f"Quit ends the agent (exit status {code})")
    ini = configparser.ConfigParser()
    ini.optionxform = str
    ini.read(os.path.join(desk.config, "glyphveil", "glyphveil.ini"), encoding="utf-8")
    agent = ini["Setting.Agent"] if ini.has_section("Setting.Agent") else {}
    check(agent.get("Enabled") == "True" and agent.get("AutoConvert") == "True",
          f"the settings hold Enabled=True and AutoConvert=True ({dict(agent)})")


def shot_tray_menu(desk, grab_tool, folder, menu_box):
    # The menu and the tray host below it.
    found = desk.tray_icon()
    mx, my, mw, mh = menu_box
    bottom = max(my + mh, found[1][1] + found[1][3] if found else 0)
    left = min(mx, found[1][0] if found else mx) - 20
    desk.screenshot(grab_tool, os.path.join(folder, "agent-tray-menu.png"),
                    (left, my - 20, 1024 - left, bottom - my + 20))


if __name__ == "__main__":
    sys.exit(main())
