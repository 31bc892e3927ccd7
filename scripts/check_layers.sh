#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a logic folder reaches for widgets or the desktop: the batch
# switches must run with QtCore alone, and the engine with no Qt at all.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
report() { echo "layer check: $1"; status=1; }

# The engine is plain C++.
if hits=$(grep -rnE '#include[[:space:]]*[<"](Q|qt)' engine/ 2>/dev/null); then
  report "engine/ includes Qt:"$'\n'"$hits"
fi
# html/ depends on the engine only.
if hits=$(grep -rnE '#include[[:space:]]*"(frame|desktop|platform|pageencode|riskcheck|controls|mainwindow|mailtag|agent|launcher|app)/' html/ 2>/dev/null); then
  report "html/ includes more than the engine:"$'\n'"$hits"
fi
# Logic folders (not their window/ subfolders) stay off widgets and platform/gui.
widget_headers='Q(Widget|Dialog|MainWindow|MessageBox|PushButton|Label|LineEdit|TextEdit|PlainTextEdit|CheckBox|ComboBox|ListWidget|Menu|Action|Application|Clipboard|SystemTrayIcon|FileDialog|Screen|Gui|Widgets|Painter|Icon|Pixmap|Font|DesktopServices)'
for dir in engine frame html riskcheck pageencode folderrun; do
  [ -d "$dir" ] || continue
  if hits=$(grep -rnE "#include[[:space:]]*(<${widget_headers}[>/]|<Qt(Gui|Widgets)/|\"platform/gui/|\"desktop/|\"controls/)" \
              --include='*.h' --include='*.cpp' "$dir" | grep -v "^$dir/window/"); then
    report "$dir/ logic includes a widget or desktop header:"$'\n'"$hits"
  fi
done
[ $status -eq 0 ] && echo "layer check: ok"
exit $status
