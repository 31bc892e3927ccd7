#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source folder includes a folder it may not reach, or a Qt
# module beyond its layer. The table below is the whole map of allowed
# arrows: a folder may include its own headers and those of the folders
# listed for it, nothing else. The batch switches must run with QtCore alone,
# the engine and the HTML reader with no Qt at all.
# Usage: check_layers.sh [source root] (default: the checkout holding this script).
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]

# folder: (folders it may include, Qt it may use: none | core | gui)
CORE = "core"
GUI = "gui"
LOGIC = ["engine", "html", "frame", "platform/core"]
WIDGETS = ["controls", "desktop", "platform/gui"]
RISK = ["riskcheck/detect", "riskcheck/replace", "riskcheck/fix", "riskcheck/harvest"]
# What converting a text takes: the detector, and the fix that writes
# reveal-on-gesture links (riskcheck/fix/reveal_text.h).
CONVERT = ["riskcheck/detect", "riskcheck/fix"]
TABLE = {
    "engine":            ([], "none"),
    "html":              (["engine"], "none"),
    "platform/core":     ([], CORE),
    "platform/gui":      (["platform/core"], GUI),
    # The page reader reads a page's charset declaration with html/'s detector.
    "frame":             (["platform/core", "html"], CORE),
    "desktop":           (["frame", "platform/core", "platform/gui"], GUI),
    "pageencode":        (LOGIC, CORE),
    "pageencode/window": (LOGIC + WIDGETS + ["pageencode"], GUI),
    # The risk checker's logic, a folder a job; detect and replace stand alone. The fix asks
    # the harvesters what a reveal-on-gesture page still shows them.
    "riskcheck":         (LOGIC, CORE),
    "riskcheck/detect":  (LOGIC, CORE),
    "riskcheck/replace": (LOGIC, CORE),
    "riskcheck/fix":     (LOGIC + ["riskcheck/detect", "riskcheck/replace", "riskcheck/harvest"], CORE),
    "riskcheck/harvest": (LOGIC + ["riskcheck/detect", "riskcheck/replace"], CORE),
    "riskcheck/window":  (LOGIC + WIDGETS + RISK, GUI),
    "folderrun":         (LOGIC + RISK + ["pageencode"], CORE),
    "controls":          (["frame", "platform/core", "desktop", "platform/gui"], GUI),
    "about":             (LOGIC + WIDGETS, GUI),
    "mailtag":           (LOGIC + WIDGETS + CONVERT, GUI),
    "mainwindow":        (LOGIC + WIDGETS + CONVERT + ["mailtag"], GUI),
    "agent/bgstart":     ([], CORE),
    "agent":             (LOGIC + CONVERT + ["agent/bgstart"], CORE),
    "agent/window":      (LOGIC + WIDGETS + CONVERT + ["agent"], GUI),
    "launcher":          (LOGIC + WIDGETS, GUI),
    # The batch switches: everything that runs without a display.
    "app/batch":         (LOGIC + RISK + ["pageencode", "folderrun"], CORE),
    # Start-up and the windows' wiring: may reach every folder.
    "app":               (["*"], GUI),
}
# Files of app/ that belong to the batch layer.
APP_BATCH = {"batch_run", "encode_command", "folder_batch"}

QT_GUI = re.compile(r"^Q(Widget|Dialog|MainWindow|MessageBox|PushButton|Label|LineEdit|TextEdit|PlainTextEdit|"
                    r"CheckBox|ComboBox|ListWidget|ListView|TableView|Menu|Action|Application|GuiApplication|"
                    r"Clipboard|SystemTrayIcon|FileDialog|Screen|Painter|Icon|Pixmap|Image|Font|FontMetrics|"
                    r"DesktopServices|Window|KeyEvent|MouseEvent|Color|Palette|TextDocument|TextCursor|"
                    r"Validator|Shortcut|KeySequence)\b|^Qt(Gui|Widgets)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
folders = sorted(TABLE, key=len, reverse=True)


def folder_of(path):
    """The table row a source file, or an included header, belongs to."""
    for f in folders:
        if f.startswith("app"):
            continue
        if path == f or path.startswith(f + "/"):
            return f
    if path.startswith("app/"):
        stem = os.path.splitext(os.path.basename(path))[0]
        return "app/batch" if stem in APP_BATCH else "app"
    return None


problems = []
for top in sorted({f.split("/")[0] for f in TABLE}):
    base = os.path.join(root, top)
    if not os.path.isdir(base):
        continue
    for dirpath, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            own = folder_of(rel)
            allowed, qt = TABLE[own]
            with open(full, encoding="utf-8", errors="replace") as src:
                for number, line in enumerate(src, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    where = f"{rel}:{number}: {line.strip()}"
                    if kind == '"':
                        to = folder_of(target)
                        if to is None or to == own or "*" in allowed:
                            continue
                        if to not in allowed:
                            problems.append(f"{own}/ may not include {to}/: {where}")
                    else:
                        header = target.split("/")[-1] if target.startswith("Qt") and "/" in target else target
                        is_qt = target.startswith("Q")
                        if qt == "none" and is_qt:
                            problems.append(f"{own}/ uses no Qt: {where}")
                        elif qt == CORE and (QT_GUI.match(target) or QT_GUI.match(header)):
                            problems.append(f"{own}/ uses QtCore only: {where}")

for p in problems:
    print("layer check: " + p)
if problems:
    sys.exit(1)
print("layer check: ok")
PY
