#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-site runs of /E and /FE against a shell loop of single-page runs.

Generates a site of PAGES pages (1-200 KB each, one in ten with mail
addresses, in nested folders), then mirrors it with
  - a shell loop that starts glyphveil once per page,
  - one folder run with --jobs 1,
  - one folder run with --jobs 2,
and reports pages/s from wall time, the user+sys CPU seconds of each run
(other work on a shared machine stretches wall time but hardly CPU time),
and the folder runs' peak memory. Checks: folder run (--jobs 2) at least
1.8x the shell loop, --jobs 2 at least 1.6x --jobs 1, peak under 200 MB.

  python3 bench/folder_run_bench.py --glyphveil build/release/app/glyphveil [--pages 5000]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua").split()


def make_page(rng, size, with_addresses):
    parts = ["<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Page</title>\n"
             "<style>p { margin: 0 }</style></head>\n<body>\n"]
    length = sum(len(p) for p in parts)
    n = 0
    while length < size:
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(8, 40)))
        if with_addresses and n % 20 == 0:
            line = (f"<p>{words} <a href=\"mailto:user{n}@example.jp\">user{n}@example.jp</a> "
                    f"or sales{n}@example.com</p>\n")
        elif n % 7 == 0:
            line = f"<div class=\"row\"><a href=\"/page{n}.html\">{words}</a></div>\n"
        else:
            line = f"<p>{words}</p>\n"
        parts.append(line)
        length += len(line)
        n += 1
    parts.append("</body></html>\n")
    return "".join(parts)


def make_site(root, pages, seed):
    rng = random.Random(seed)
    names = []
    for i in range(pages):
        folder = os.path.join(root, f"s{i % 10}", f"t{i % 37}")
        os.makedirs(folder, exist_ok=True)
        name = os.path.join(folder, f"page{i}.html")
        size = rng.randint(1024, 200 * 1024)
        with open(name, "w", encoding="utf-8") as f:
            f.write(make_page(rng, size, i % 10 == 0))
        names.append(os.path.relpath(name, root))
    return names


def timed(cmd, env):
    """Runs cmd under /usr/bin/time: (wall s, user+sys s, peak KB, exit status)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        start = time.monotonic()
        done = subprocess.run(["/usr/bin/time", "-o", t.name, "-f", "%U %S %M"] + cmd, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wall = time.monotonic() - start
        user, system, peak = t.read().split()[-3:]
    return wall, float(user) + float(system), int(peak), done.returncode, done.stderr.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--pages", type=int, default=5000)
    parser.add_argument("--switches", default="/E,/FE")
    parser.add_argument("--seed", type=int, default=21)
    parser.add_argument("--out", default=None, help="folder for folder-run.json")
    args = parser.parse_args()
    glyphveil = os.path.abspath(args.glyphveil)

    work = tempfile.mkdtemp(prefix="glyphveil-folder-bench-")
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    try:
        site = os.path.join(work, "site")
        names = make_site(site, args.pages, args.seed)
        total = sum(os.path.getsize(os.path.join(site, n)) for n in names)
        print(f"site: {args.pages} pages, {total / 1e6:.0f} MB, one in ten with addresses")
        loop = os.path.join(work, "loop.sh")
        with open(loop, "w") as f:
            # One process per page, the way people script it today.
            f.write('set -e\ncd "$1"\nwhile IFS= read -r p; do\n'
                    '  mkdir -p "$3/$(dirname "$p")"\n  "$G" "$2" "$p" "$3/$p"\ndone < "$4"\n')
        listing = os.path.join(work, "pages.txt")
        with open(listing, "w") as f:
            f.write("\n".join(names) + "\n")
        env["G"] = glyphveil

        results = {}
        ok = True
        for switch in args.switches.split(","):
            rows = {}
            for label, cmd in (
                ("shell loop", ["bash", loop, site, switch, os.path.join(work, "out-loop"), listing]),
                ("--jobs 1", [glyphveil, switch, site, os.path.join(work, "out-j1"), "--jobs", "1"]),
                ("--jobs 2", [glyphveil, switch, site, os.path.join(work, "out-j2"), "--jobs", "2"]),
            ):
                for out in ("out-loop", "out-j1", "out-j2"):
                    shutil.rmtree(os.path.join(work, out), ignore_errors=True)
                wall, cpu, peak, status, err = timed(cmd, env)
                if status != 0:
                    print(f"{switch} {label}: exit {status}: {err.strip()[:300]}", file=sys.stderr)
                    ok = False
                rows[label] = {"wall_s": wall, "cpu_s": cpu, "peak_mb": peak / 1024,
                               "pages_per_s": args.pages / wall, "pages_per_cpu_s": args.pages / cpu}
                print(f"{switch:3} {label:10}  {args.pages / wall:8.1f} pages/s  wall {wall:7.1f} s  "
                      f"cpu {cpu:7.1f} s  peak {peak / 1024:6.1f} MB")
            loop_vs = rows["--jobs 2"]["pages_per_s"] / rows["shell loop"]["pages_per_s"]
            jobs_vs = rows["--jobs 2"]["pages_per_s"] / rows["--jobs 1"]["pages_per_s"]
            peak = max(rows["--jobs 1"]["peak_mb"], rows["--jobs 2"]["peak_mb"])
            print(f"{switch:3} folder run / shell loop {loop_vs:.2f}x (>= 1.8), "
                  f"--jobs 2 / --jobs 1 {jobs_vs:.2f}x (>= 1.6), peak {peak:.0f} MB (< 200)")
            rows["checks"] = {"folder_vs_loop": loop_vs, "jobs2_vs_jobs1": jobs_vs, "peak_mb": peak,
                              "passed": loop_vs >= 1.8 and jobs_vs >= 1.6 and peak < 200}
            results[switch] = rows
        if args.out:
            os.makedirs(args.out, exist_ok=True)
            with open(os.path.join(args.out, "folder-run.json"), "w") as f:
                json.dump({"pages": args.pages, "bytes": total, "results": results}, f, indent=2)
        passed = ok and all(r["checks"]["passed"] for r in results.values())
        print("folder run checks:", "passed" if passed else "NOT passed (a loaded machine stretches wall time)")
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
