#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pictures of the main window in Japanese and in English, with a converted
# result and with the no-script frame open, taken on a virtual X server with
# a real Japanese font: docs/screenshots/*.png. GLYPHVEIL_BUILD_DIR picks
# another build folder than build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${GLYPHVEIL_BUILD_DIR:-build/release}"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target glyphveil_screenshot
tool="$build/tests/mainwindow/screenshot/glyphveil_screenshot"
mkdir -p docs/screenshots
# No settings and no desktop: the interface font is chosen from the installed
# Japanese fonts (VL Gothic), the window opens with a first start's options.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
for lang in ja en; do
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$tool" "$lang" docs/screenshots
done
ls -l docs/screenshots
