#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser test of the mail-send tag wizard: for every output type and link
style, the page the wizard's preview shows is rendered in Chromium; the link
must read as the address (or the user's text) and lead to mailto:ADDRESS.

usage: wizard_test.py --cases-tool PATH [--keep DIR]
"""
import argparse
import sys
import tempfile
from pathlib import Path

import browser

ADDRESS = "info@example.jp"
# Tags, a lone ampersand, quotes, Japanese and a second line.
TEXT = "お問い合わせ <b>窓口</b> & \"more\" o'clock\nline 2"
STYLES = ("address", "text without tags", "text with tags")


def expected_text(encode_type, style):
    if style == 0:
        return ADDRESS
    # The plain-text style shows the text's brackets as characters in every
    # output type; the text with tags shows them as markup.
    literal = style == 1
    return TEXT if literal else TEXT.replace("<b>", "").replace("</b>", "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases-tool", required=True)
    parser.add_argument("--keep", help="leave the pages in this folder")
    args = parser.parse_args()
    if not browser.chromium_path():
        print("Chromium not found; skipping the browser test")
        return browser.SKIP

    import subprocess
    with tempfile.TemporaryDirectory(prefix="glyphveil-e2e-wizard-") as tmp:
        work = Path(args.keep or tmp)
        work.mkdir(parents=True, exist_ok=True)
        subprocess.run([args.cases_tool, str(work), ADDRESS, TEXT], check=True)
        cases = [(t, s, work / f"wizard-{t}-{s}.html") for t in range(5) for s in range(3)]
        views = browser.render([page for _, _, page in cases])

    failures = 0
    for encode_type, style, page in cases:
        view = views[page.resolve()]
        got = browser.view_of(view["text"], view["hrefs"])
        want = (browser.visible_text(expected_text(encode_type, style)), [f"mailto:{ADDRESS}"])
        if got != want:
            failures += 1
            print(f"--- EncodeType {encode_type}, {STYLES[style]}: expected {want!r}, got {got!r}")
    print(f"{len(cases)} wizard results rendered; {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
