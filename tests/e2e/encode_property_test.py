#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser property test of `glyphveil --encode`: every output shows its text.

For every output type (--type 0 to 5) and number form (--hex 0 to 3), random
texts drawn from a hostile alphabet (quotes, apostrophes, backslashes, '<',
'&', "</script>", "<!--", "-->", "]]>", U+2028/2029, CJK, half-width kana,
emoji, combining marks, tabs, line breaks) are converted by `glyphveil
--encode`, each in a run of its own. The results of one combination stand in
one page, each in an element with white-space: pre-wrap; Chromium must show
each text exactly (innerText), its line breaks read as HTML reads them (CR LF
and a lone CR as LF).

The texts are drawn from a fixed seed, so CI sees the same texts every time;
--seed explores others (GLYPHVEIL_RANDOM_SEED fixes the conversions' own
random choices from the same number).

usage: encode_property_test.py --glyphveil PATH [--seed N] [--texts N] [--keep DIR]
"""
import argparse
import concurrent.futures
import html
import os
import random
import subprocess
import sys
import tempfile
from pathlib import Path

import browser

TYPES = range(6)
NUMBER_FORMS = range(4)

# Pieces a text is made of: what could break a script string, a tag, a
# reference, a comment or a CDATA section, and characters of every width.
HOSTILE = [
    '"', "'", "\\", "\\\\", "<", ">", "&", "&amp;", "&#64;", "&lt", "%40", "</script>", "<script>", "<!--",
    "-->", "--!>", "]]>", "<![CDATA[", "<b>", "</a>", 'href="mailto:', "mailto:", "@", "a.b@example.org",
    "o'neil@example.com", "`", "${x}", "\u2028", "\u2029", "\t", "\r\n", "\n", "\r", " ", "  ",
    "日本語", "漢字", "ｱｲｳｴｵ", "ﾞ", "😀", "👍🏽", "e\u0301", "a\u0308\u0323", "é", "ß", "€", "—",
    "x", "Mail", "0", "=", "#", "/", "?", ";", "\u00a0",
]


def random_text(draw):
    return "".join(draw.choice(HOSTILE) for _ in range(draw.randint(1, 12)))


def shown(text):
    """What a browser shows of a text written into the page: HTML reads CR LF
    and a lone CR as one line feed."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def encode(glyphveil, text, encode_type, number_form, seed):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["GLYPHVEIL_RANDOM_SEED"] = str(seed)
    env["XDG_CONFIG_HOME"] = "/nonexistent-glyphveil-config"
    done = subprocess.run([glyphveil, "--encode", "--type", str(encode_type), "--hex", str(number_form)],
                          input=text.encode("utf-8"), env=env, capture_output=True, timeout=60, check=False)
    if done.returncode != 0 or done.stderr:
        raise RuntimeError(f"--encode --type {encode_type} --hex {number_form} failed "
                           f"({done.returncode}): {done.stderr.decode(errors='replace')}")
    return done.stdout.decode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True, type=lambda p: str(Path(p).resolve()))
    parser.add_argument("--seed", type=int, default=16, help="seed of the texts and of the conversions")
    parser.add_argument("--texts", type=int, default=120, help="texts per combination")
    parser.add_argument("--keep", help="leave the pages in this folder")
    args = parser.parse_args()
    if not browser.chromium_path():
        print("Chromium not found; skipping the browser test")
        return browser.SKIP

    draw = random.Random(args.seed)
    combinations = [(t, h) for t in TYPES for h in NUMBER_FORMS]
    texts = {combination: [random_text(draw) for _ in range(args.texts)] for combination in combinations}
    jobs = [(c, i) for c in combinations for i in range(args.texts)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        outputs = dict(zip(jobs, pool.map(
            lambda job: encode(args.glyphveil, texts[job[0]][job[1]], *job[0], args.seed + job[1]), jobs)))

    with tempfile.TemporaryDirectory(prefix="glyphveil-e2e-encode-") as tmp:
        work = Path(args.keep or tmp)
        work.mkdir(parents=True, exist_ok=True)
        pages = {}
        for encode_type, number_form in combinations:
            body = "".join(f'<div data-case="{i}" style="white-space: pre-wrap">'
                           f"{outputs[((encode_type, number_form), i)]}</div>\n" for i in range(args.texts))
            page = work / f"type{encode_type}-hex{number_form}.html"
            page.write_text('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>encode</title></head>'
                            f"<body>\n{body}</body></html>\n", encoding="utf-8")
            pages[(encode_type, number_form)] = page
        views = browser.render(pages.values())

    problems, passed = [], 0
    for combination, page in pages.items():
        cases = {case["name"]: case["text"] for case in views[page.resolve()]["cases"]}
        for i, text in enumerate(texts[combination]):
            got = cases.get(str(i))
            if got == shown(text):
                passed += 1
                continue
            output = outputs[(combination, i)]
            problems.append(f"--type {combination[0]} --hex {combination[1]} text {text!r}\n"
                            f"      shows {got!r}\n      output {html.escape(output)[:400]!r}")
    total = len(jobs)
    print(f"{passed} of {total} texts shown exactly ({len(combinations)} combinations x {args.texts}, "
          f"seed {args.seed}); {len(problems)} problems")
    for problem in problems[:40]:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
