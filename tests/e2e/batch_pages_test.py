#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser test of the batch switches on real pages.

Every page given (or found in a given folder) is copied into a scratch folder and run
through `glyphveil /FE` and through `glyphveil /E` under every output type
(settings "EncodeType" 0 to 4) and number form ("UseHexCode" 0 to 3), each
with its own settings file in an isolated XDG_CONFIG_HOME. Each result lies
beside its copy of the source, so relative links resolve alike. Chromium must
show every result as it shows the source: same title, visible text, link
targets and character set.

With --harvester-only no browser runs; instead the raw bytes of every /E
result are searched the way an address harvester does, and none of the
addresses of the source may be found. A harvester that decodes character
references (html.unescape), percent codes (urllib.parse.unquote) or both
must find none of the addresses that stood in a mail link or in the page's
text either in an /E result of a script type (EncodeType 3 or 4), which writes
such links whole: addresses that also stand elsewhere (another attribute, a
comment, a script, a link whose content holds more than simple inline
elements) keep references there and are not searched for.

usage: batch_pages_test.py --glyphveil PATH --pages DIR|PAGE... [--harvester-only] [--keep DIR]
"""
import argparse
import html
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
from pathlib import Path

import browser

ADDRESS = re.compile(rb"[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}")
BATCH_FIX_SETTINGS = [(encode_type, hex_code) for encode_type in range(5) for hex_code in range(4)]


def run_glyphveil(glyphveil, args, cwd, config_home, expected_line=None):
    """Runs a switch; returns its problems. expected_line: a word the one
    line it must print holds (a notice on success, or the reason it refuses
    with exit status 1 when the word is "refused:" plus that reason)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["XDG_CONFIG_HOME"] = str(config_home)
    done = subprocess.run([glyphveil, *args], cwd=cwd, env=env, capture_output=True, timeout=120, check=False)
    printed = (done.stdout + done.stderr).decode(errors="replace")
    refusal = expected_line is not None and expected_line.startswith("refused:")
    word = expected_line.removeprefix("refused:") if expected_line else None
    problems = []
    if done.returncode != (1 if refusal else 0):
        problems.append(f"exit status {done.returncode}")
    if word is None and printed:
        problems.append(f"printed {printed!r}")
    if word is not None and (word not in printed or printed.count("\n") != 1 or done.stdout):
        problems.append(f"printed {printed!r}, not one line on {word!r}")
    return problems


def expected_line(page, encode_type):
    """What /E must say of a page: script types refuse an XHTML page (a page
    read as XML has no document.write; reveal links, well-formed XML, stand on
    XHTML markup in an HTML file) and tell that a page's policy forbids their
    script blocks."""
    if encode_type < 3:
        return None
    data = page.read_bytes()
    xml_markup = data.lstrip().startswith(b"<?xml") and b"http://www.w3.org/1999/xhtml" in data
    if page.suffix.lower() in (".xhtml", ".xht") or (xml_markup and encode_type < 6):
        return "refused:XHTML"
    if b"Content-Security-Policy" in page.read_bytes():
        return "Content-Security-Policy"
    return None


def settings_home(work, encode_type, hex_code):
    home = work / f"config-{encode_type}{hex_code}"
    (home / "glyphveil").mkdir(parents=True, exist_ok=True)
    (home / "glyphveil" / "glyphveil.ini").write_text(
        f"[Setting.Main]\r\nEncodeType={encode_type}\r\nUseHexCode={hex_code}\r\n", encoding="utf-8")
    return home


def make_outputs(glyphveil, pages, work, with_page_encoding):
    """Runs the switches; returns ({source: [(label, output)]}, [problems])."""
    outputs, problems = {}, []
    empty_home = work / "config-none"
    empty_home.mkdir(exist_ok=True)
    for page in pages:
        folder = work / page.stem
        folder.mkdir(exist_ok=True)
        source = folder / ("source" + page.suffix)
        shutil.copyfile(page, source)
        runs = []
        if with_page_encoding:
            runs.append(("/FE", ["/FE", source.name, "fe" + page.suffix], empty_home, None))
        for encode_type, hex_code in BATCH_FIX_SETTINGS:
            runs.append((f"/E EncodeType={encode_type} UseHexCode={hex_code}",
                         ["/E", source.name, f"e{encode_type}{hex_code}{page.suffix}"],
                         settings_home(work, encode_type, hex_code), expected_line(page, encode_type)))
        outputs[source] = []
        for label, args, home, line in runs:
            found = run_glyphveil(glyphveil, args, folder, home, line)
            output = folder / args[2]
            if line and line.startswith("refused:"):
                if output.exists():
                    found.append("wrote an output it refused")
                if found:
                    problems.append(f"{page.name} {label}: " + "; ".join(found))
                continue
            if not output.exists():
                found.append("no output file")
            if found:
                problems.append(f"{page.name} {label}: " + "; ".join(found))
            else:
                outputs[source].append((label, output))
        if source.read_bytes() != page.read_bytes():
            problems.append(f"{page.name}: the source was changed")
    return outputs, problems


def compare_in_browser(outputs):
    all_pages = [p for source, results in outputs.items() for p in [source] + [o for _, o in results]]
    # A noscript fixture is also compared as a browser without scripts shows
    # it. It holds its addresses in its <noscript> fallback only: elsewhere a
    # script type's block would show nothing there.
    scripts_off = [p for source, results in outputs.items() if source.parent.name.startswith("noscript")
                   for p in [source] + [o for _, o in results]]
    views = browser.render(all_pages, scripts_off=scripts_off)
    problems = []
    for source, results in outputs.items():
        problems += compare_views(views, source, results, "")
        if source in scripts_off:
            problems += compare_views(views, source, results, browser.SCRIPTS_OFF)
    return problems, len(all_pages) + len(scripts_off)


def compare_views(views, source, results, mode):
    problems = []
    want = views[(source.resolve(), mode) if mode else source.resolve()]
    expected = browser.view_of(want["text"], want["hrefs"])
    for label, output in results:
        got_view = views[(output.resolve(), mode) if mode else output.resolve()]
        got = browser.view_of(got_view["text"], got_view["hrefs"])
        where = f"{source.parent.name}{source.suffix} {label}{' ' + mode if mode else ''}"
        if got_view["charset"] != want["charset"]:
            problems.append(f"{where}: character set {got_view['charset']}, source {want['charset']}")
        if got_view["title"] != want["title"]:
            problems.append(f"{where}: title {got_view['title']!r}, source {want['title']!r}")
        if got[0] != expected[0]:
            problems.append(f"{where}: visible text differs {browser.first_difference(expected[0], got[0])}")
        if got[1] != expected[1]:
            problems.append(f"{where}: links differ\n        source {expected[1]}\n        got    {got[1]}")
    return problems


INLINE = {"abbr", "b", "bdi", "bdo", "big", "br", "cite", "code", "data", "del", "dfn", "em", "font", "i", "img",
          "ins", "kbd", "mark", "q", "s", "samp", "small", "span", "strong", "sub", "sup", "time", "tt", "u", "var",
          "wbr"}
APART = {"script", "style", "title", "textarea", "xmp", "plaintext", "iframe", "noembed", "noframes", "noscript",
         "template", "svg", "math"}


class ShownAddresses(html.parser.HTMLParser):
    """Sorts a page's addresses: those in shown text or in a simple mail
    link (its href, attributes and content) against those anywhere else."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.shown, self.elsewhere = set(), set()
        self.apart = []        # open elements whose contents are not shown text
        self.link = None       # [addresses, simple] of the open mail link

    def found(self, text, shown):
        addresses = {a.lower() for a in ADDRESS.findall(text.encode("utf-8", "replace"))}
        if self.link is not None and shown:
            self.link[0].update(addresses)
        else:
            (self.shown if shown else self.elsewhere).update(addresses)

    def handle_starttag(self, tag, attrs):
        values = " ".join(v or "" for _, v in attrs)
        if tag == "a":
            if self.link is not None:
                self.link[1] = False
            href = dict(attrs).get("href") or ""
            if href.lower().startswith("mailto:") and not self.apart and self.link is None:
                self.link = [set(), True]
                self.found(values, True)
                return
        elif self.link is not None and tag not in INLINE:
            self.link[1] = False
        if tag in APART and tag not in ("br",):
            self.apart.append(tag)
        self.found(values, self.link is not None)

    def handle_endtag(self, tag):
        if tag == "a" and self.link is not None:
            addresses, simple = self.link
            (self.shown if simple else self.elsewhere).update(addresses)
            self.link = None
        if self.apart and self.apart[-1] == tag:
            self.apart.pop()

    def handle_data(self, data):
        self.found(data, not self.apart)

    def handle_comment(self, data):
        if self.link is not None:
            self.link[1] = False
        self.found(data, False)

    def close(self):
        super().close()
        if self.link is not None:
            self.elsewhere.update(self.link[0])


def hidden_addresses(source):
    """The addresses a script-type /E must hide from decoding harvesters."""
    data = source.read_bytes()
    text = data.decode("shift_jis" if b"shift_jis" in data.lower() else "utf-8", errors="replace")
    parser = ShownAddresses()
    parser.feed(text)
    parser.close()
    return parser.shown - parser.elsewhere


def decoded_readings(data):
    text = data.decode("latin-1")
    unescaped = html.unescape(text)
    return {"references": unescaped, "percent codes": urllib.parse.unquote(text, encoding="latin-1"),
            "both": urllib.parse.unquote(unescaped, encoding="latin-1"),
            "both, percent first": html.unescape(urllib.parse.unquote(text, encoding="latin-1"))}


def left_alone(tool, source):
    """The addresses of source that every fix leaves as they stand."""
    if not tool:
        return set()
    done = subprocess.run([tool, str(source)], capture_output=True, check=True)
    return {line.strip().lower() for line in done.stdout.splitlines() if line.strip()}


def harvest(outputs, left_alone_tool=None):
    problems, searched = [], 0
    for source, results in outputs.items():
        wanted = {a.lower() for a in ADDRESS.findall(source.read_bytes())}
        kept = left_alone(left_alone_tool, source)
        # Addresses in the page's own data or in text used as written stay
        # as they are (no coded form is safe there): listed, not searched for.
        for address in sorted(kept & wanted):
            print(f"  {source.parent.name}{source.suffix}: {address.decode()} in page code, not changed")
        wanted -= kept
        if not wanted:
            continue
        hidden = hidden_addresses(source) - kept
        for label, output in results:
            if not label.startswith("/E"):
                continue
            searched += 1
            data = output.read_bytes()
            left = sorted({a.decode() for a in ADDRESS.findall(data) if a.lower() in wanted})
            if left:
                problems.append(f"{source.parent.name}{source.suffix} {label}: a harvester still finds {left}")
            if not label.startswith(("/E EncodeType=3", "/E EncodeType=4")):
                continue
            # A page whose policy forbids inline scripts gets references
            # instead of script blocks (and /E says so).
            if b"Content-Security-Policy" in source.read_bytes():
                continue
            for reading, text in decoded_readings(data).items():
                found = {a.lower() for a in ADDRESS.findall(text.encode("latin-1", "replace"))} & hidden
                if found:
                    problems.append(f"{source.parent.name}{source.suffix} {label}: decoding {reading} "
                                    f"finds {sorted(a.decode() for a in found)}")
    if searched == 0:
        problems.append("no fixture page holds an address")
    return problems, searched


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True, type=lambda p: str(Path(p).resolve()))
    parser.add_argument("--pages", required=True, type=Path, nargs="+", help="pages, or folders of pages")
    parser.add_argument("--harvester-only", action="store_true")
    parser.add_argument("--keep", help="leave the pages in this folder")
    parser.add_argument("--left-alone-tool", help="prints the addresses a fix leaves alone in a page")
    args = parser.parse_args()
    if not args.harvester_only and not browser.chromium_path():
        print("Chromium not found; skipping the browser test")
        return browser.SKIP

    pages = sorted(p for given in args.pages for p in (given.iterdir() if given.is_dir() else [given])
                   if p.suffix.lower() in (".html", ".htm", ".xhtml"))
    if not pages or len({p.stem for p in pages}) != len(pages):
        print(f"no pages, or two pages of the same name, in {[str(p) for p in args.pages]}")
        return 1
    with tempfile.TemporaryDirectory(prefix="glyphveil-e2e-pages-") as tmp:
        work = Path(args.keep or tmp)
        work.mkdir(parents=True, exist_ok=True)
        outputs, problems = make_outputs(args.glyphveil, pages, work, not args.harvester_only)
        if args.harvester_only:
            found, searched = harvest(outputs, args.left_alone_tool)
            summary = f"{searched} /E results of {len(pages)} pages searched for addresses"
        else:
            found, rendered = compare_in_browser(outputs)
            summary = f"{rendered} pages rendered ({len(pages)} sources, /FE and /E)"
        problems += found
    print(f"{summary}; {len(problems)} problems")
    for problem in problems:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
