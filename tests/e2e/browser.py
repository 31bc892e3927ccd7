# SPDX-License-Identifier: MIT
"""Renders local pages in headless Chromium and reports what a reader sees.

One Chromium run loads a harness page that opens every page in turn in a few
iframes and writes, for each page, its title, its visible text
(document.body.innerText), the targets of its links (a[href] .href) and the
same for every element marked data-case="..."; the harness DOM is then read
back with --dump-dom. No network, no extensions, a fresh profile per run.
"""
import html
import json
import os
import re
import shutil
import subprocess
import tempfile
import urllib.parse
from pathlib import Path

SKIP = 77  # CTest's SKIP_RETURN_CODE for a machine without Chromium

_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-extensions", "--no-default-browser-check", "--mute-audio",
    "--allow-file-access-from-files",
]

_HARNESS = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>running</title></head><body>
<pre id="out"></pre>
<script>
const pages = %(pages)s;
const results = {};
function links(root) {
  // A link into the page itself keeps only its fragment, so that a copy of
  // the page in another file links the same way.
  const self = (root.ownerDocument || root).URL.split('#')[0];
  // Links and the resources the page loads (style sheets, images, scripts, forms).
  const url = el => el.href || el.src || el.action || '';
  return Array.from(root.querySelectorAll('a[href], area[href], link[href], img[src], script[src], iframe[src], form[action]'),
                    el => url(el).split('#')[0] === self ? url(el).slice(self.length) : url(el));
}
function collect(d) {
  const body = d.body;
  return {
    title: d.title,
    charset: d.characterSet,
    text: body ? body.innerText : '',
    hrefs: links(d),
    cases: Array.from(d.querySelectorAll('[data-case]'),
                      el => ({name: el.getAttribute('data-case'), text: el.innerText, hrefs: links(el)})),
  };
}
function load(frame, url) {
  return new Promise(resolve => {
    frame.onload = () => resolve();
    frame.src = url;
  });
}
async function worker(frame, queue) {
  while (queue.length) {
    const [url, scriptsOff] = queue.shift();
    // A sandbox without allow-scripts shows a page as a browser without
    // scripts does (its <noscript> contents are markup); same origin keeps
    // its document readable from here.
    if (scriptsOff) frame.setAttribute('sandbox', 'allow-same-origin');
    else frame.removeAttribute('sandbox');
    await load(frame, url);
    const key = scriptsOff ? url + ' %(scripts_off)s' : url;
    try { results[key] = collect(frame.contentDocument); }
    catch (e) { results[key] = {error: String(e)}; }
  }
}
(async () => {
  const queue = pages.slice();
  const frames = [];
  for (let i = 0; i < %(parallel)d; i++) {
    const f = document.createElement('iframe');
    f.style.width = '1000px';
    f.style.height = '300px';
    document.body.appendChild(f);
    frames.push(f);
  }
  await Promise.all(frames.map(f => worker(f, queue)));
  frames.forEach(f => f.remove());
  document.getElementById('out').textContent = JSON.stringify(results);
  document.title = 'done';
})();
</script>
</body></html>
"""


def chromium_path():
    """The Chromium binary, or None when the machine has none."""
    candidate = os.environ.get("GLYPHVEIL_CHROMIUM", "/usr/bin/chromium")
    return candidate if os.access(candidate, os.X_OK) else shutil.which("chromium")


SCRIPTS_OFF = "scripts off"


def render(pages, parallel=8, timeout=600, scripts_off=()):
    """Renders every page (Paths) in one Chromium run; returns {Path: view},
    and {(Path, SCRIPTS_OFF): view} for each page of scripts_off, rendered
    again as a browser without scripts shows it.

    A view is a dict with title, charset, text, hrefs and cases (a list of
    {name, text, hrefs} for the elements marked data-case).
    """
    pages = [Path(p).resolve() for p in pages]
    urls = [p.as_uri() for p in pages]
    off = [Path(p).resolve() for p in scripts_off]
    queue = [[url, False] for url in urls] + [[p.as_uri(), True] for p in off]
    with tempfile.TemporaryDirectory(prefix="glyphveil-chromium-") as work:
        harness = Path(work) / "harness.html"
        harness.write_text(_HARNESS % {"pages": json.dumps(queue), "parallel": parallel,
                                       "scripts_off": SCRIPTS_OFF}, encoding="utf-8")
        command = [chromium_path(), *_FLAGS, f"--user-data-dir={work}/profile",
                   "--virtual-time-budget=3600000", "--dump-dom", harness.as_uri()]
        done = subprocess.run(command, capture_output=True, timeout=timeout, check=False)
    dom = done.stdout.decode("utf-8", errors="replace")
    found = re.search(r'<pre id="out">(.*?)</pre>', dom, re.S)
    if "<title>done</title>" not in dom or not found:
        tail = done.stderr.decode("utf-8", errors="replace")[-2000:]
        raise RuntimeError(f"Chromium did not finish the harness (exit {done.returncode}):\n{tail}")
    raw = json.loads(html.unescape(found.group(1)))
    views = {}
    for page, url in zip(pages, urls):
        view = raw.get(url)
        if view is None or "error" in view:
            raise RuntimeError(f"{page}: not rendered: {view}")
        views[page] = view
    for page in off:
        view = raw.get(page.as_uri() + " " + SCRIPTS_OFF)
        if view is None or "error" in view:
            raise RuntimeError(f"{page} ({SCRIPTS_OFF}): not rendered: {view}")
        views[(page, SCRIPTS_OFF)] = view
    return views


_SPACES = re.compile(r"[ \t\r\f\n]+")


def visible_text(text):
    """innerText reduced to what a reader can tell apart: runs of white space
    (a CR LF kept in the source, a tab, a coded line feed) read as one space,
    line breaks of <br> and blocks as one line break."""
    lines = [_SPACES.sub(" ", line).strip() for line in text.replace("\r\n", "\n").split("\n")]
    joined = "\n".join(line for line in lines)
    return re.sub(r"\n{2,}", "\n", joined).strip()


def link_target(href):
    """A link target as the browser resolved it (a.href), compared as it
    stands: a percent code that a server or a program need not decode is a
    change. Only a mail link is read the way a mail program reads it: its
    address, and each name and value of its query, percent-decoded once."""
    if not href.lower().startswith("mailto:"):
        return href
    rest, _, fragment = href[7:].partition("#")
    address, has_query, query = rest.partition("?")
    target = "mailto:" + urllib.parse.unquote(address)
    if has_query:
        fields = [tuple(urllib.parse.unquote(part) for part in field.split("=", 1)) for field in query.split("&")]
        target += "?" + repr(fields)
    return target + ("#" + fragment if fragment else "")


def view_of(text, hrefs):
    return visible_text(text), [link_target(h) for h in hrefs]


def first_difference(expected, got, indent=10):
    """Where two texts part, with some context of each."""
    i = next((k for k, (x, y) in enumerate(zip(expected, got)) if x != y), min(len(expected), len(got)))
    return (f"at {i}: expected {expected[max(0, i - 40):i + 60]!r}\n"
            f"{' ' * indent}got      {got[max(0, i - 40):i + 60]!r}")
