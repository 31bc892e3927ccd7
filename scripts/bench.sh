#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release preset with the benchmarks, runs every Google Benchmark
# under bench/, then measures /FE, /E and --check as whole processes on
# generated pages of 1, 10 and 100 MB, and the main window's keystroke latency
# with real-time conversion on (on an X server xvfb-run starts). Extra
# arguments go to the whole-process script, e.g.
#   bash scripts/bench.sh --sizes 1,10
# Results: <build folder>/bench-results/ (one JSON file per benchmark program
# and whole_process.json). GLYPHVEIL_BUILD_DIR picks another build folder
# than build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${GLYPHVEIL_BUILD_DIR:-build/release}"
cmake --preset release -B "$build" >/dev/null
benches=()
for src in bench/bench_*.cpp; do
  [ -e "$src" ] && benches+=("$(basename "$src" .cpp)")
done
cmake --build "$build" --target glyphveil glyphveil_lookup_loop glyphveil_typing_latency "${benches[@]}"
out="$build/bench-results"
mkdir -p "$out"
for bench in "${benches[@]}"; do
  echo "== $bench"
  "$build/bench/$bench" --benchmark_out="$out/$bench.json" --benchmark_out_format=json
done
echo "== typing into the main window (keystroke latency, 10 MB paste)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bench/glyphveil_typing_latency" --out "$out/typing_latency.json"
echo "== whole process"
python3 scripts/bench_whole_process.py --glyphveil "$build/app/glyphveil" \
  --lookup-loop "$build/bench/glyphveil_lookup_loop" --out "$out" "$@"
echo "== clipboard agent (idle CPU, copy-to-prompt time)"
cmake --build "$build" --target glyphveil bgstart
python3 bench/agent_bench.py --glyphveil "$build/app/glyphveil" --out "$out"
echo "== clipboard agent on Wayland (headless sway: idle CPU, copy-to-question time)"
cmake --build "$build" --target glyphveil_test_notifications
python3 bench/agent_wayland_bench.py --glyphveil "$build/app/glyphveil" \
  --notification-server "$build/tests/agent/desktop/glyphveil_test_notifications" --out "$out"
echo "== folder runs (5,000 generated pages: shell loop of single runs, --jobs 1, --jobs 2)"
python3 bench/folder_run_bench.py --glyphveil "$build/app/glyphveil" --out "$out"
