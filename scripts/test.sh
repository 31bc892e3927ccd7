#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the debug preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug -j "$(nproc)"
