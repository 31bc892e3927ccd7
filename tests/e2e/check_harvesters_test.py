#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser test of `glyphveil --check`.

Every page given (or found in a given folder) and its /FE and /E results
(several output types, so that script blocks are among them) are checked with
`glyphveil --check --json`. The check's H1, H2 and H3 match counts must equal
what an independent decoder finds: the program's address rule over the text as
written, after html.unescape, and after urllib.parse.unquote of that. Its
"script only" addresses must be exactly those that headless Chromium shows (in
the visible text, the title or a link target) and the decoders don't find.

usage: check_harvesters_test.py --glyphveil PATH --pages DIR|PAGE... [--keep DIR]
"""
import argparse
import html
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path
from urllib.parse import unquote

import batch_pages_test
import browser

# The program's address rule: A-Z a-z 0-9 . _ - before the at sign (not
# starting with a dot or hyphen), a domain ending in two or more letters.
ADDRESS = re.compile(r"[A-Za-z0-9_][A-Za-z0-9._-]*@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}")
# Output types 2 (mixed code), 3 and 4 (script blocks) with each number form.
SETTINGS = [(2, 0), (2, 1), (3, 1), (3, 2), (4, 3), (0, 1)]


def page_text(path):
    """The page's text as its own encoding gives it."""
    data = path.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8", errors="replace")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp932", errors="replace")


def decoded_levels(text):
    references = html.unescape(text)
    return [text, references, unquote(references)]


def shown_addresses(view):
    found = set(ADDRESS.findall(view["text"])) | set(ADDRESS.findall(view["title"]))
    for href in view["hrefs"]:
        found |= set(ADDRESS.findall(unquote(href)))
    return found


def check(glyphveil, pages):
    done = subprocess.run([glyphveil, "--check", "--json", "--fail-on", "percent", *map(str, pages)],
                          capture_output=True, timeout=600, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(f"--check failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return {Path(f["file"]).resolve(): f for f in json.loads(done.stdout)["files"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True, type=lambda p: str(Path(p).resolve()))
    parser.add_argument("--pages", required=True, type=Path, nargs="+", help="pages, or folders of pages")
    parser.add_argument("--keep", help="leave the pages in this folder")
    args = parser.parse_args()
    if not browser.chromium_path():
        print("Chromium not found; skipping the browser test")
        return browser.SKIP

    sources = sorted(p for given in args.pages for p in (given.iterdir() if given.is_dir() else [given])
                     if p.suffix.lower() in (".html", ".htm"))
    problems = []
    with tempfile.TemporaryDirectory(prefix="glyphveil-e2e-check-") as tmp:
        work = Path(args.keep or tmp)
        work.mkdir(parents=True, exist_ok=True)
        batch_pages_test.BATCH_FIX_SETTINGS = SETTINGS
        outputs, problems = batch_pages_test.make_outputs(args.glyphveil, sources, work, True)
        pages = [p.resolve() for source, results in outputs.items() for p in [source] + [o for _, o in results]]
        reports = check(args.glyphveil, pages)
        views = browser.render(pages)
        script_only_seen = 0
        for page in pages:
            where = f"{page.parent.name}/{page.name}"
            report = reports[page]
            levels = decoded_levels(page_text(page))
            expected = [len(ADDRESS.findall(level)) for level in levels]
            if report["summary"]["matches"] != expected:
                problems.append(f"{where}: H1-H3 read {report['summary']['matches']}, the decoders {expected}")
            decoders = set(ADDRESS.findall(levels[2]))
            browser_only = shown_addresses(views[page]) - decoders
            script_only = {f["address"] for f in report["findings"] if f["readableBy"] == "script"}
            script_only_seen += len(script_only)
            if script_only != browser_only:
                problems.append(f"{where}: script only {sorted(script_only)}, "
                                f"Chromium alone shows {sorted(browser_only)}")
        if script_only_seen == 0:
            problems.append("no page has an address only scripts write: the test proves nothing about H4")
    print(f"{len(pages)} pages checked and rendered; {len(problems)} problems")
    for problem in problems:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
