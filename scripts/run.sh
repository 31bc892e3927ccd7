#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the release preset and starts Glyphveil
# (the main window). Arguments are handed on, e.g. scripts/run.sh /FE in.html out.html
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glyphveil
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display to show the window on (DISPLAY is not set);" >&2
  echo "        start it from a desktop session, or under xvfb-run." >&2
  exit 1
fi
exec ./build/release/app/glyphveil "$@"
