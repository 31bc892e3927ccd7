#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then configures, builds and tests the dev preset
# (warnings are errors) with every test label.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --workflow --preset dev
