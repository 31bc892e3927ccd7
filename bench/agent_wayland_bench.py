#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clipboard agent's idle cost and reaction time on a Wayland desktop
(headless sway, the agent on its own data-control connection, asking
through the test notification service): CPU time of the agent process over
60 idle seconds (target under 0.1 % of one core) and the time from a copy
to the question's notification (target under 1.1 s), over several copies.
Writes agent_wayland.json to --out."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "agent", "desktop"))
import wldesktop  # noqa: E402
from agent_bench import cpu_seconds, report  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--notification-server", required=True)
    parser.add_argument("--out", default=".")
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--copies", type=int, default=10)
    args = parser.parse_args()
    missing = wldesktop.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return 0
    desk = wldesktop.Desktop(args.glyphveil, args.notification_server, xwayland=False)
    try:
        if not desk.start_agent():
            print("the agent did not start")
            return 1
        desk.copy(b"nothing to see here")
        time.sleep(3)

        pid = desk.agent.pid
        before, started = cpu_seconds(pid), time.monotonic()
        time.sleep(args.idle_seconds)
        used, elapsed = cpu_seconds(pid) - before, time.monotonic() - started
        idle_percent = 100.0 * used / elapsed

        latencies = []
        notes = desk.notifications
        notes.drain()
        for i in range(args.copies):
            copied = time.monotonic()
            desk.copy(f"copy {i}: person{i}@example.jp".encode())
            question = notes.next_question(5)
            asked = time.monotonic()
            if not question:
                print(f"copy {i}: no question")
                continue
            latencies.append(asked - copied)
            notes.press(question["id"], "no")
            # Land at a different phase of the one-second tick each time.
            time.sleep(0.37)
    finally:
        desk.close()

    return report(args.out, "agent_wayland.json", "copy_to_question_seconds", elapsed, used, idle_percent, latencies)


if __name__ == "__main__":
    sys.exit(main())
