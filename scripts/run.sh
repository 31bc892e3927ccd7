#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the release preset and runs Glyphveil.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glyphveil
out="$(mktemp -d)/example-encoded.html"
./build/release/app/glyphveil /FE "$PWD/resources/example/example.html" "$out"
echo "Encoded the example page; open it in a browser: $out"
