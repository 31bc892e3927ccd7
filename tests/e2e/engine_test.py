#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser test of the engine: for every combination of output type, number
form and the four switches, each sample text is converted and shown in
Chromium next to the page its source would make; both must read the same
(visible text and link targets).

What "the page its source would make" is depends on the options:
- NotConvertHTMLTag keeps markup, so the source is the text as HTML.
- Otherwise the text is meant literally: the source page shows it
  HTML-escaped (type 3 leaves every character as it is but '@', '<' and '&',
  which it codes, so it too shows the text literally).
- The script types (3 to 5) show the text's quotes as they are: the script's
  strings escape them.
- InsertBRTag turns each CR LF into a line break.

usage: engine_test.py --convert-tool PATH [--keep DIR]
"""
import argparse
import html
import itertools
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import browser

TEXTS = {
    "characters": "Café déjà vu: ÀÿÇ ¨«¬ª ©½ ×÷ — かなカナ 漢字 語 ｱｲｳ 😀 𠮷野家 end",
    "syntax": "He said \"hi\" & it's <i>a\\b</i> \\n \\\\ 1 < 2, 3 > 2; R&D #5 50% "
              "</script> <b>x</b>\ty",
    # A lone LF is how Linux programs end lines; a lone CR (old Mac files)
    # reaches no conversion, since texts are read and joined with CR LF.
    "lines": "line one\r\nline two\r\n\r\n\tindented\r\nlone\nfeed\r\nlast",
    "links": "Mail <a href=\"mailto:info@example.jp?subject=Hello%20you&body=Hi\">info@example.jp</a>, "
             "see <a href=\"https://example.com/a/b.html?x=1&y=2#top\">the site</a> or "
             "<a href=\"http://例え.jp/かな/\">例え</a> and <a href=\"page.html\">a page</a>.",
    "entities": "<b>Tom &amp; Jerry</b> &lt;tag&gt; &copy; &#169; &#x263A; &quot;q&quot; "
                "<a href=\"mailto:a@example.jp?cc=b@example.jp&amp;subject=Hi\">write</a>",
}

SWITCHES = ("NotConvertHTMLTag", "ConvertINQuotes", "ConvertTwoByte", "InsertBRTag")


def combinations():
    for encode_type, hex_code in itertools.product(range(6), range(4)):
        for flags in itertools.product((False, True), repeat=len(SWITCHES)):
            yield {"EncodeType": encode_type, "UseHexCode": hex_code, **dict(zip(SWITCHES, flags))}


def describe(options):
    on = [name for name in SWITCHES if options[name]]
    return f"EncodeType {options['EncodeType']}, UseHexCode {options['UseHexCode']}, " + (
        "+".join(on) if on else "no switches")


def source_fragment(text, options):
    """The HTML a page author would write to show the text as intended."""
    as_markup = options["NotConvertHTMLTag"]
    fragment = text if as_markup else html.escape(text, quote=False)
    if options["InsertBRTag"]:
        fragment = fragment.replace("\r\n", "\r\n<br />")
    return fragment


def page(fragments):
    body = "".join(f'<div data-case="{name}">{fragment}</div>\r\n' for name, fragment in fragments)
    return ('<!DOCTYPE html>\r\n<html><head><meta charset="utf-8"><title>case</title></head>'
            f"<body>\r\n{body}</body></html>\r\n")


def write(path, text):
    # A lone surrogate can't be saved; the page shows U+FFFD in its place and
    # the converter's error names the case.
    text = re.sub("[\ud800-\udfff]", "\ufffd", text)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert-tool", required=True)
    parser.add_argument("--keep", help="leave the pages in this folder")
    args = parser.parse_args()
    if not browser.chromium_path():
        print("Chromium not found; skipping the browser test")
        return browser.SKIP

    combos = list(combinations())
    names = list(TEXTS)
    with tempfile.TemporaryDirectory(prefix="glyphveil-e2e-engine-") as tmp:
        work = Path(args.keep or tmp)
        work.mkdir(parents=True, exist_ok=True)
        jobs = [{**options, "text": TEXTS[name], "noscript": "", "seed": 1 + index * len(names) + k}
                for index, options in enumerate(combos) for k, name in enumerate(names)]
        (work / "jobs.json").write_text(json.dumps(jobs), encoding="utf-8")
        subprocess.run([args.convert_tool, work / "jobs.json", work / "results.json"], check=True)
        results = json.loads((work / "results.json").read_text(encoding="utf-8"))
        assert len(results) == len(jobs)

        # All texts of one option set share a page, so one Chromium run covers
        # everything. A broken case can spill into the next ones (an unclosed
        # tag), so option sets that show a difference are rendered again with
        # one page per text, and only that verdict counts.
        source_pages = {}

        def plan(index, ks, tag):
            options = combos[index]
            converted = work / f"converted-{index:03d}{tag}.html"
            write(converted, page((names[k], results[index * len(names) + k]["html"]) for k in ks))
            fragments = tuple((names[k], source_fragment(TEXTS[names[k]], options)) for k in ks)
            if fragments not in source_pages:
                source_pages[fragments] = work / f"source-{len(source_pages):03d}.html"
                write(source_pages[fragments], page(fragments))
            return index, ks, converted, source_pages[fragments]

        def differences(plans):
            views = browser.render({p for _, _, c, s in plans for p in (c, s)})
            found = []
            for index, ks, converted, source in plans:
                expected_cases = views[source.resolve()]["cases"]
                got_cases = views[converted.resolve()]["cases"]
                for position, k in enumerate(ks):
                    result = results[index * len(names) + k]
                    want = expected_cases[position]
                    expected = browser.view_of(want["text"], want["hrefs"])
                    got = ("<case lost>", [])
                    if position < len(got_cases):
                        got = browser.view_of(got_cases[position]["text"], got_cases[position]["hrefs"])
                    if result["error"] or got != expected:
                        found.append((combos[index], names[k], expected, got, result, index))
            return found

        all_texts = range(len(names))
        grouped = differences([plan(index, all_texts, "") for index in range(len(combos))])
        suspects = sorted({f[5] for f in grouped})
        failures = differences([plan(index, [k], f"-{k}") for index in suspects for k in all_texts])
        if args.keep:
            (work / "differences.json").write_text(json.dumps(
                [{"options": o, "text": n, "expected": e, "got": g, "output": r["html"], "error": r["error"]}
                 for o, n, e, g, r, _ in failures], indent=1), encoding="utf-8")

    print(f"{len(combos) * len(names)} conversions in {len(combos)} option sets; "
          f"{len(suspects)} option sets rendered again text by text; {len(failures)} conversions differ")
    if not failures:
        return 0
    by_text = {}
    for options, name, *_ in failures:
        by_text.setdefault(name, set()).add(options["EncodeType"])
    for name, types in by_text.items():
        count = sum(1 for f in failures if f[1] == name)
        print(f"  text {name!r}: {count} failures, EncodeType {sorted(types)}")
    shown = set()
    for options, name, expected, got, result, _ in failures:
        key = (name, options["EncodeType"], options["NotConvertHTMLTag"], options["InsertBRTag"])
        if key in shown or len(shown) >= 20:
            continue
        shown.add(key)
        print(f"\n--- {name}: {describe(options)}")
        if result["error"]:
            print(f"  {result['error']}")
        if got[0] != expected[0]:
            print(f"  text    {browser.first_difference(expected[0], got[0])}")
        if got[1] != expected[1]:
            print(f"  links   expected {expected[1]}\n          got      {got[1]}")
        print(f"  output  {result['html'][:600]!r}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
