#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plants one upward include at a time into a copy of the sources and expects
# the layer check to name it; the untouched copy must pass.
set -euo pipefail
source_root="$1"
check="$source_root/scripts/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for dir in engine html platform frame desktop pageencode riskcheck folderrun controls about mailtag mainwindow agent launcher app; do
  cp -r "$source_root/$dir" "$work/"
done
bash "$check" "$work" >/dev/null || { echo "the untouched copy fails the layer check"; exit 1; }

# file to plant into | line planted
plants=(
  'frame/paths.cpp|#include "mainwindow/frm_main.h"'
  'frame/paths.cpp|#include "riskcheck/window/frm_risk_check.h"'
  'engine/tessaron_core.cpp|#include "frame/paths.h"'
  'engine/tessaron_core.cpp|#include <QString>'
  'html/page_policy.cpp|#include "frame/paths.h"'
  'riskcheck/detect/search_ma.cpp|#include <QGuiApplication>'
  'riskcheck/detect/search_ma.cpp|#include "riskcheck/window/frm_risk_check.h"'
  'riskcheck/detect/search_ma.cpp|#include "riskcheck/fix/risk_fix.h"'
  'mailtag/tag_wizard.cpp|#include "riskcheck/harvest/harvest_check.h"'
  'agent/agent_watcher.cpp|#include "controls/form_setup.h"'
  'agent/agent_watcher.cpp|#include "platform/gui/qt_clipboard.h"'
  'app/batch_run.cpp|#include "controls/form_setup.h"'
  'folderrun/folder_run.cpp|#include <QWidget>'
  'pageencode/page_encoder.cpp|#include "pageencode/window/frm_file_encrypt.h"'
  'platform/core/atomic_file.cpp|#include "frame/paths.h"'
)
failed=0
for plant in "${plants[@]}"; do
  file="${plant%%|*}"
  line="${plant#*|}"
  cp "$work/$file" "$work/$file.keep"
  printf '%s\n' "$line" >> "$work/$file"
  if out=$(bash "$check" "$work" 2>&1); then
    echo "not caught: $line in $file"
    failed=1
  elif ! grep -qF "$file" <<<"$out"; then
    echo "caught but not named: $line in $file: $out"
    failed=1
  fi
  mv "$work/$file.keep" "$work/$file"
done
exit $failed
