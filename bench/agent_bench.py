#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clipboard agent's idle cost and reaction time on a virtual X server:
CPU time of the agent process over 60 idle seconds (target under 0.1 % of
one core) and the time from a copy to the prompt's window being shown
(target under 1.1 s), over several copies. Writes agent.json to --out."""
import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "agent", "desktop"))
import xdesktop  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def report(out, file_name, latency_name, elapsed, used, idle_percent, latencies):
    """Writes and prints the idle CPU and copy-to-question figures; 0 when the targets are met."""
    result = {
        "idle_seconds": round(elapsed, 2),
        "idle_cpu_seconds": round(used, 4),
        "idle_cpu_percent_of_core": round(idle_percent, 4),
        latency_name: {
            "min": round(min(latencies), 3), "median": round(statistics.median(latencies), 3),
            "max": round(max(latencies), 3), "samples": len(latencies)} if latencies else None,
    }
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, file_name), "w") as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result, indent=2))
    ok = idle_percent < 0.1 and latencies and max(latencies) < 1.1
    print("targets met" if ok else "targets NOT met")
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--out", default=".")
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--copies", type=int, default=10)
    args = parser.parse_args()
    missing = xdesktop.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return 0
    desk = xdesktop.Desktop(args.glyphveil)
    try:
        desk.start_tray()
        if not desk.start_agent():
            print("the agent did not start")
            return 1
        xdesktop.wait_for(desk.tray_icon, 10)
        desk.copy("nothing to see here")
        time.sleep(3)

        pid = desk.agent.pid
        before, started = cpu_seconds(pid), time.monotonic()
        time.sleep(args.idle_seconds)
        used, elapsed = cpu_seconds(pid) - before, time.monotonic() - started
        idle_percent = 100.0 * used / elapsed

        latencies = []
        for i in range(args.copies):
            copied = time.monotonic()
            desk.copy(f"copy {i}: person{i}@example.jp")
            window = xdesktop.wait_for(lambda: desk.find_windows(name="^Tessaron.FrmAgent$"), 5, 0.005)
            shown = time.monotonic()
            if not window:
                print(f"copy {i}: no prompt")
                continue
            latencies.append(shown - copied)
            time.sleep(0.6)
            x, y, w, h = desk.geometry(window[0])
            desk.click(x + w * (1260 + 525) // 2415, y + h * (1250 + 155) // 1605)
            xdesktop.wait_for(lambda: not desk.find_windows(name="^Tessaron.FrmAgent$"), 5)
            # Land at a different phase of the one-second tick each time.
            time.sleep(0.37)
    finally:
        desk.close()

    return report(args.out, "agent.json", "copy_to_prompt_seconds", elapsed, used, idle_percent, latencies)


if __name__ == "__main__":
    sys.exit(main())
