#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pictures of every window in Japanese and in English: the main window with a
# converted result and with the no-script frame open, the detailed mail-tag
# dialog, the mail-send tag wizard's first and result pages, the risk
# checker's scan result and completion pages, the launcher, the page encoding
# window, the version, about and settings dialogs, taken on a virtual X server
# with a real Japanese font: docs/screenshots/*.png at 96 dpi for the README,
# and the same at 144 dpi in <build>/screenshots-144dpi/ to check that nothing
# is cut at a larger scale. GLYPHVEIL_BUILD_DIR picks another build folder
# than build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${GLYPHVEIL_BUILD_DIR:-build/release}"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target glyphveil_screenshot glyphveil_risk_check_screenshot glyphveil_wizard_screenshot \
  glyphveil_launcher_screenshot
tool="$build/tests/mainwindow/screenshot/glyphveil_screenshot"
checker="$build/tests/riskcheck/window/screenshot/glyphveil_risk_check_screenshot"
wizard_tool="$build/tests/mailtag/screenshot/glyphveil_wizard_screenshot"
# The task launcher, the page-encoding window, the version, about and settings dialogs.
launcher_tool="$build/tests/launcher/screenshot/glyphveil_launcher_screenshot"
mkdir -p docs/screenshots
# No settings and no desktop: the interface font is chosen from the installed
# Japanese fonts (VL Gothic), the window opens with a first start's options.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
for lang in ja en; do
  QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$tool" "$lang" docs/screenshots
  QT_FONT_DPI=144 xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 144" \
    "$tool" "$lang" "$build/screenshots-144dpi"
done
for lang in ja en; do
  for tool_of_lang in "$checker" "$wizard_tool"; do
    QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$tool_of_lang" "$lang" docs/screenshots
    QT_FONT_DPI=144 xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 144" \
      "$tool_of_lang" "$lang" "$build/screenshots-144dpi"
  done
done
# The clipboard agent's prompt and tray menu, taken by its desktop test.
cmake --build "$build" --target glyphveil bgstart glyphveil_x_grab
python3 tests/agent/desktop/agent_desktop_test.py --glyphveil "$build/app/glyphveil" \
  --grab-tool "$build/tests/agent/desktop/glyphveil_x_grab" --screenshots docs/screenshots
for lang in ja en; do
  QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$launcher_tool" "$lang" docs/screenshots
  QT_FONT_DPI=144 xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 144" \
    "$launcher_tool" "$lang" "$build/screenshots-144dpi"
done
ls -l docs/screenshots "$build/screenshots-144dpi"
