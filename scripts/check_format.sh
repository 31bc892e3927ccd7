#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file differs from .clang-format (run by CTest). The code
# page tables are generated (tools/gen_cp932.py) and keep the generator's form.
# Usage: check_format.sh [source root]; with --fix, reformats instead.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
fix=0
[ "${2:-}" = "--fix" ] && fix=1
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "format check: clang-format is not installed"
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^platform/core/cp932_tables.cpp$' -e '^engine/double_byte_table.cpp$')
if [ $fix -eq 1 ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
status=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "format check: $f differs from .clang-format (bash scripts/check_format.sh . --fix)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "format check: ok"
exit $status
