#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-process figures of `glyphveil /FE`, `glyphveil /E` and `glyphveil --check`.

Generates pages of 1, 10 and 100 MB (500 distinct addresses per MB, so 5,000
on the 10 MB page, each written three times: link target, link text, plain
text), runs both switches on each, and records wall time and peak resident
memory of the process (os.wait4, no GNU time needed). Then checks:
  - /E takes at most 3x the time of /FE on the same 10 MB page;
  - time grows linearly: from one size to the next (x10) at most 15x, on the
    time beyond the start-up of the process (a run under 0.2 s beyond it is
    too short to judge and only shown);
  - peak memory is at most 12x the input size (pages of 10 MB and up; a
    1 MB page is below the fixed size of any Qt process, shown for reference).
Then /E on pages shaped to stress it (about --shape-mb MB each): 5,000
distinct addresses, one distinct address per line, "a@" repeated, and one
address written 1 million times; each must take at most 3x the time of /FE on
the same page and peak at most 12x the page in memory.
`--check` runs on every page as well: on the 10 MB page its processor time
must stay within 2x that of /FE, on every page of 10 MB and more its peak
memory within 12x the page, and on each stress page its processor time
within 3x that of /E.
Last, on the 10 MB page (or the largest measured), runs /FE, a plain lookup
loop that codes every character (--lookup-loop) and PHP's
mb_encode_numericentity over the whole range (when php with mbstring is
installed), in turns, and prints two ratios of median processor times: /FE to the loop
(at most 2x) and PHP to /FE (at least 1.5x).
Prints a table, writes whole_process.json, exits 1 when a check fails.

usage: bench_whole_process.py --glyphveil PATH --out DIR [--lookup-loop PATH]
                              [--sizes 1,10,100] [--repeat N] [--ratio-runs N]
                              [--shape-mb 10] [--shapes distinct-5000,one-per-line,...|none]
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

MB = 1024 * 1024
ADDRESSES_PER_MB = 500

WORDS = ("the order of our members was sent to every office and each page shows "
         "a short note about prices shipping returns and the team behind it").split()
JAPANESE = "お問い合わせ 会員 名簿 東京 大阪 営業部 担当 平日 ご案内 よろしく".split()
NAMES = ["sato", "suzuki", "tanaka", "smith", "jones", "garcia", "muller", "rossi"]
DOMAINS = ["example.com", "example.jp", "mail.example.org", "example.co.jp", "example.net"]


def make_page(path, size, seed=1):
    """Writes a UTF-8 page of about `size` bytes; returns its number of distinct addresses."""
    rng = random.Random(seed)
    count = max(1, round(size / MB * ADDRESSES_PER_MB))
    addresses = [f"{rng.choice(NAMES)}.{i:06d}@{rng.choice(DOMAINS)}" for i in range(count)]
    head = ('<!DOCTYPE html>\n<html lang="ja">\n<head>\n<meta charset="utf-8">\n'
            "<title>Member list</title>\n<style>\n  .m > p { margin: 0; }\n</style>\n"
            "<script>\n  function note(a, b) { return a < b && b > 0 ? \"ok\" : \"\"; }\n"
            "</script>\n</head>\n<body>\n")
    tail = "</body>\n</html>\n"
    parts, written, emitted, section = [head], len(head.encode()), 0, 0
    while written < size - len(tail) or emitted < count:
        section += 1
        words = [rng.choice(WORDS if rng.random() < 0.8 else JAPANESE) for _ in range(60)]
        chunk = [f'<h2 id="s{section}">Section {section}</h2>\n<p class="m">{" ".join(words)} &amp; more.</p>\n']
        # Spread the addresses evenly over the page.
        due = min(count, count * (written + 1) // max(1, size - len(tail)) + 1)
        while emitted < due:
            a = addresses[emitted]
            chunk.append(f'<p>Contact: <a href="mailto:{a}?subject=Hello">{a}</a> or write to {a}.</p>\n')
            emitted += 1
        text = "".join(chunk)
        parts.append(text)
        written += len(text.encode())
    parts.append(tail)
    path.write_text("".join(parts), encoding="utf-8", newline="\n")
    return count


def shape_page(path, shape, size):
    """Writes a page of one address arrangement; returns its number of addresses."""
    head = '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>Shape</title></head><body>\n'
    tail = "</body></html>\n"
    room = max(0, size - len(head) - len(tail))
    if shape == "distinct-5000":
        # 5,000 distinct addresses, each as link target, link text and plain
        # text, spread over ordinary text.
        filler = "<p>" + " ".join(["ordinary words of a page"] * 40) + "</p>\n"
        count = 5000
        lines = []
        for i in range(count):
            a = f"member.{i:05d}@example{i % 7}.jp"
            lines.append(f'<p><a href="mailto:{a}">{a}</a> or {a}</p>\n')
        used = sum(len(line) for line in lines)
        fillers = max(0, (room - used) // len(filler))
        body = "".join(line + filler * (fillers * (i + 1) // count - fillers * i // count)
                       for i, line in enumerate(lines))
    elif shape == "one-per-line":
        count = room // 24
        body = "".join(f"u{i:08d}@example.jp<br>\n" for i in range(count))
    elif shape == "at-repeated":
        count = room // 2
        body = "a@" * count
    elif shape == "one-address-1m":
        count = 1_000_000
        body = "info@example.jp\n" * count
    else:
        raise SystemExit(f"unknown shape {shape}")
    path.write_text(head + body + tail, encoding="utf-8", newline="\n")
    return count


SHAPES = ("distinct-5000", "one-per-line", "at-repeated", "one-address-1m")


SWITCHES = ("/FE", "/E", "--check")


def command_for(glyphveil, switch, page, output):
    """The command line of one switch; --check writes nothing."""
    if switch == "--check":
        return [str(glyphveil.resolve()), switch, page]
    return [str(glyphveil.resolve()), switch, page, output]


def ran(switch, status):
    """--check ends 1 when it finds something readable: a finished run too."""
    return status == 0 or (switch == "--check" and status == 1)


# Linux gives a process the peak memory of the program it was forked from
# when it calls exec, so a program started straight from this script (which
# holds the generated pages) would report this script's peak. A small fresh
# interpreter starts the program instead and reports its figures.
MEASURE_HELPER = """
import json, os, sys, time
start = time.perf_counter()
pid = os.fork()
if pid == 0:
    try:
        os.execvp(sys.argv[2], sys.argv[2:])
    finally:
        os._exit(127)
_, status, usage = os.wait4(pid, 0)
with open(sys.argv[1], "w") as out:
    json.dump({"seconds": time.perf_counter() - start, "maxrss": usage.ru_maxrss * 1024,
               "cpu": usage.ru_utime + usage.ru_stime, "status": os.waitstatus_to_exitcode(status)}, out)
"""


def measure(command, cwd, env, timeout, cpu=None):
    """Runs a command; returns (seconds, peak RSS in bytes, exit status, stderr).
    When `cpu` is a list, the process's user + system time is appended to it."""
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile(suffix=".json") as figures:
        process = subprocess.Popen([sys.executable, "-c", MEASURE_HELPER, figures.name, *command], cwd=cwd,
                                   env=env, stdout=subprocess.DEVNULL, stderr=err, start_new_session=True)
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 9)
            process.wait()
            return None, 0, "timeout", b""
        result = json.loads(Path(figures.name).read_text())
        if cpu is not None:
            cpu.append(result["cpu"])
        err.seek(0)
        return result["seconds"], result["maxrss"], result["status"], err.read()


PHP_ENCODE = ('$s = file_get_contents($argv[1]); '
              'file_put_contents($argv[2], mb_encode_numericentity($s, [0, 0x10FFFF, 0, 0x10FFFF], "UTF-8"));')


def php_command():
    """The PHP command line that codes a page in one call, or None without PHP or mbstring."""
    try:
        probe = subprocess.run(["php", "-r", 'exit(function_exists("mb_encode_numericentity") ? 0 : 1);'],
                               capture_output=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return ["php", "-d", "memory_limit=-1", "-r", PHP_ENCODE] if probe.returncode == 0 else None


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def speed_ratios(args, page, pages, env):
    """Runs /FE, the lookup loop and PHP in turns on one page; returns (checks, figures)."""
    commands = {"/FE": [str(args.glyphveil.resolve()), "/FE"]}
    if args.lookup_loop:
        commands["loop"] = [str(args.lookup_loop.resolve())]
    php = php_command()
    if php:
        commands["php"] = php
    times = {name: [] for name in commands}
    cpu_times = {name: [] for name in commands}
    for _ in range(args.ratio_runs):
        for name, command in commands.items():
            output = pages / "ratio-out.html"
            seconds, _, status, err = measure(command + [page.name, output.name], pages, env, args.timeout,
                                              cpu=cpu_times[name])
            output.unlink(missing_ok=True)
            if status != 0:
                return [(False, f"{name} on {page.name} failed: exit {status}: "
                                f"{err.decode(errors='replace').strip()}")], {}
            times[name].append(seconds)
    # The ratios are taken on processor time (user + system), which other work
    # on a shared machine disturbs far less than wall time; wall time is shown.
    medians = {name: median(values) for name, values in cpu_times.items()}
    walls = {name: median(values) for name, values in times.items()}
    print(f"\nspeed on {page.name}, median of {args.ratio_runs} runs in turns (processor time / wall time): " +
          ", ".join(f"{name} {medians[name]:.3f} s / {walls[name]:.3f} s" for name in commands))
    checks = []
    if "loop" in medians:
        ratio = medians["/FE"] / medians["loop"]
        checks.append((ratio <= 2, f"/FE within 2x a plain lookup loop coding every character: {ratio:.2f}x "
                                   f"(wall time {walls['/FE'] / walls['loop']:.2f}x)"))
    else:
        checks.append((None, "no --lookup-loop given: /FE to lookup loop ratio not measured"))
    if "php" in medians:
        ratio = medians["php"] / medians["/FE"]
        checks.append((ratio >= 1.5, f"/FE at least 1.5x faster than PHP mb_encode_numericentity: {ratio:.2f}x "
                                     f"(wall time {walls['php'] / walls['/FE']:.2f}x)"))
    else:
        checks.append((None, "PHP with mbstring is not installed: /FE to PHP ratio not measured "
                             "(apt-get install php-cli php-mbstring)"))
    medians = {"cpu": medians, "wall": walls}
    return checks, medians


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--sizes", default="1,10,100", help="page sizes in MB")
    parser.add_argument("--repeat", type=int, default=2, help="runs per measurement (best time kept)")
    parser.add_argument("--timeout", type=int, default=3600)
    parser.add_argument("--shape-mb", type=int, default=10, help="size of the /E stress pages in MB")
    parser.add_argument("--shapes", default=",".join(SHAPES), help="stress pages to run, or none")
    parser.add_argument("--lookup-loop", type=Path, help="the plain lookup loop program")
    parser.add_argument("--ratio-runs", type=int, default=5, help="runs of each program for the ratios")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    pages = args.out / "pages"
    pages.mkdir(parents=True, exist_ok=True)

    config = Path(tempfile.mkdtemp(prefix="glyphveil-bench-config-"))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["XDG_CONFIG_HOME"] = str(config)  # no settings file: /E uses its defaults (type 2, form 0)

    startup, baseline = None, 0
    for _ in range(3):
        seconds, rss, _, _ = measure([str(args.glyphveil.resolve()), "--version"], pages, env, 60)
        startup = seconds if startup is None else min(startup, seconds)
        baseline = max(baseline, rss)
    print(f"baseline: glyphveil --version takes {startup:.3f} s and peaks at {baseline / MB:.1f} MB")
    rows = []
    for size_mb in sizes:
        page = pages / f"page-{size_mb}mb.html"
        marker = pages / f"page-{size_mb}mb.addresses"
        if not page.exists() or not marker.exists():
            marker.write_text(str(make_page(page, size_mb * MB)))
        size = page.stat().st_size
        for switch in SWITCHES:
            best, peak, problem, cpu = None, 0, None, []
            for _ in range(max(1, args.repeat if size_mb < 100 else 1)):
                output = pages / "out.html"
                seconds, rss, status, err = measure(
                    command_for(args.glyphveil, switch, page.name, output.name), pages, env, args.timeout, cpu)
                output.unlink(missing_ok=True)
                if not ran(switch, status):
                    problem = f"exit {status}: {err.decode(errors='replace').strip()}"
                    break
                best = seconds if best is None else min(best, seconds)
                peak = max(peak, rss)
            rows.append({"switch": switch, "size_mb": size_mb, "bytes": size,
                         "addresses": int(marker.read_text()), "seconds": best,
                         "cpu_seconds": min(cpu) if cpu else None,
                         "peak_rss": peak, "problem": problem})
            r = rows[-1]
            shown = f"{best:8.2f} s" if best is not None else "   failed"
            print(f"{switch:>7} {size_mb:>4} MB ({r['addresses']:>6} addresses): {shown}, "
                  f"peak {peak / MB:8.1f} MB = {peak / size:5.2f}x input" + (f"  [{problem}]" if problem else ""))

    shape_rows = []
    for shape in [] if args.shapes == "none" else args.shapes.split(","):
        page = pages / f"shape-{shape}-{args.shape_mb}mb.html"
        marker = pages / f"shape-{shape}-{args.shape_mb}mb.addresses"
        if not page.exists() or not marker.exists():
            marker.write_text(str(shape_page(page, shape, args.shape_mb * MB)))
        size = page.stat().st_size
        runs = {}
        for switch in SWITCHES:
            best, peak, problem, cpu = None, 0, None, []
            for _ in range(max(1, args.repeat)):
                output = pages / "out.html"
                seconds, rss, status, err = measure(
                    command_for(args.glyphveil, switch, page.name, output.name), pages, env, args.timeout, cpu)
                output.unlink(missing_ok=True)
                if not ran(switch, status):
                    problem = f"exit {status}: {err.decode(errors='replace').strip()}"
                    break
                best = seconds if best is None else min(best, seconds)
                peak = max(peak, rss)
            runs[switch] = {"seconds": best, "cpu_seconds": min(cpu) if cpu else None, "peak_rss": peak,
                            "problem": problem}
        row = {"shape": shape, "bytes": size, "addresses": int(marker.read_text()), "runs": runs}
        shape_rows.append(row)
        fe, e, c = runs["/FE"], runs["/E"], runs["--check"]
        def shown(r):
            return f"{r['seconds']:7.2f} s" if r["seconds"] is not None else "  failed"
        print(f"{shape:>15} {size / MB:6.1f} MB ({row['addresses']:>8} at signs or addresses): "
              f"/FE {shown(fe)} peak {fe['peak_rss'] / MB:7.1f} MB, /E {shown(e)} peak {e['peak_rss'] / MB:7.1f} MB"
              f" = {e['peak_rss'] / size:5.2f}x page, --check {shown(c)} peak {c['peak_rss'] / MB:7.1f} MB"
              + "".join(f"  [{r['problem']}]" for r in (fe, e, c) if r["problem"]))

    checks = []
    for row in shape_rows:
        fe, e = row["runs"]["/FE"], row["runs"]["/E"]
        for switch, r in row["runs"].items():
            if r["problem"]:
                checks.append((False, f"{switch} on the {row['shape']} page ran: {r['problem']}"))
        if fe["seconds"] and e["seconds"]:
            ratio = e["seconds"] / fe["seconds"]
            checks.append((ratio <= 3, f"/E within 3x /FE on the {row['shape']} page: {ratio:.2f}x"))
        if e["peak_rss"]:
            ratio = e["peak_rss"] / row["bytes"]
            checks.append((ratio <= 12, f"/E peak memory on the {row['shape']} page {ratio:.2f}x the page (limit 12x)"))
        c = row["runs"]["--check"]
        if c["cpu_seconds"] and e["cpu_seconds"]:
            ratio = c["cpu_seconds"] / e["cpu_seconds"]
            checks.append((ratio <= 3, f"--check within 3x the processor time of /E on the {row['shape']} page: "
                                       f"{ratio:.2f}x (wall time {c['seconds'] / e['seconds']:.2f}x)"))
        if c["peak_rss"]:
            ratio = c["peak_rss"] / row["bytes"]
            checks.append((ratio <= 12, f"--check peak memory on the {row['shape']} page {ratio:.2f}x the page (limit 12x)"))
    by = {(r["switch"], r["size_mb"]): r for r in rows}
    for r in rows:
        if r["problem"]:
            checks.append((False, f"{r['switch']} on {r['size_mb']} MB ran: {r['problem']}"))
    if ("/FE", 10) in by and ("/E", 10) in by and by[("/FE", 10)]["seconds"] and by[("/E", 10)]["seconds"]:
        ratio = by[("/E", 10)]["seconds"] / by[("/FE", 10)]["seconds"]
        checks.append((ratio <= 3, f"/E within 3x /FE on the 10 MB page: {ratio:.2f}x"))
    if ("/FE", 10) in by and ("--check", 10) in by and by[("/FE", 10)]["cpu_seconds"] and by[("--check", 10)]["cpu_seconds"]:
        ratio = by[("--check", 10)]["cpu_seconds"] / by[("/FE", 10)]["cpu_seconds"]
        checks.append((ratio <= 2, f"--check within 2x the processor time of /FE on the 10 MB page: {ratio:.2f}x"))
    for switch in SWITCHES:
        for small, large in zip(sizes, sizes[1:]):
            a, b = by.get((switch, small)), by.get((switch, large))
            if a and b and a["seconds"] and b["seconds"]:
                net_a, net_b = a["seconds"] - startup, b["seconds"] - startup
                growth = net_b / max(net_a, 1e-3)
                limit = 1.5 * large / small
                text = (f"{switch} {small} -> {large} MB: time beyond start-up x{growth:.1f} "
                        f"(linear would be x{large / small:g}, limit x{limit:g})")
                checks.append((None if net_a < 0.2 else growth <= limit, text))
    for r in rows:
        if r["size_mb"] >= 10 and r["peak_rss"]:
            ratio = r["peak_rss"] / r["bytes"]
            checks.append((ratio <= 12, f"{r['switch']} {r['size_mb']} MB peak memory {ratio:.2f}x input (limit 12x)"))

    ratio_size = 10 if 10 in sizes else max(sizes)
    ratio_checks, medians = speed_ratios(args, pages / f"page-{ratio_size}mb.html", pages, env)
    checks += ratio_checks

    print()
    for ok, text in checks:
        print({True: "PASS ", False: "FAIL ", None: "INFO "}[ok] + text)
    (args.out / "whole_process.json").write_text(json.dumps(
        {"startup_seconds": startup, "baseline_rss": baseline, "runs": rows, "shapes": shape_rows,
         "ratio_medians": medians, "checks": [{"ok": ok, "check": t} for ok, t in checks]},
        indent=2))
    print(f"\nfigures written to {args.out / 'whole_process.json'}")
    return 0 if all(ok is not False for ok, _ in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
