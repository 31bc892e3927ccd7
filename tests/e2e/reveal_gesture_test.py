#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Browser test of output type 6, reveal on gesture, in Chromium through selenium.

Every page given (and a generated page of many links) is run through
`glyphveil /E` with EncodeType=6. In each result:

- after load, with no interaction, the DOM (the outer HTML of the whole
  document, so every attribute, and the body's innerText) holds none of the
  addresses the result's reveal links carry (those `--check` reports as
  revealed only on a person's gesture), nor after synthetic events from a
  script (dispatchEvent of mouseover, pointerover, pointerdown and keydown,
  click(), focus());
- the text outside mail links is the source's (each mail link, and each
  address of the source's text, read as one mark);
- `--check` finds no address readable by H1, H2 or H3 but those /E said
  stay readable (where any break would be shown or sent).

On the generated page, a real pointer move and a click (selenium actions,
trusted events) and Tab plus Enter produce exactly "mailto:" + the address
with its query, and the link then shows exactly what the source's link
showed; with scripts off the page shows the no-script text.

usage: reveal_gesture_test.py --glyphveil PATH --pages DIR|PAGE... [--figures]
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.dom.minidom
from pathlib import Path

SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    # A Python of its own (pyenv, a virtual environment) may lack the
    # system's selenium; the system's Python has it when it is installed.
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK) \
            and not os.environ.get("GLYPHVEIL_REVEAL_REEXEC"):
        os.environ["GLYPHVEIL_REVEAL_REEXEC"] = "1"
        os.execv(system, [system, *sys.argv])
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)

import browser

# The program's own address shape (README): what /E takes for an address.
ADDRESS = re.compile(r"[A-Za-z0-9._-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}")
MARK = "\u2063"  # one mail link, or one address of the text

# Marks every mail link (a mailto: link or a reveal link) and drops what no
# reader sees, then gives the body's text.
OUTSIDE_LINKS_JS = """
document.querySelectorAll('a[data-reveal-mail], a[href]').forEach(a => {
  if (a.hasAttribute('data-reveal-mail') || /^\\s*mailto:/i.test(a.getAttribute('href'))) a.replaceWith('%s');
});
return document.body ? document.body.innerText : '';
""" % MARK

# Where the page's links and sources go, as the browser resolves them (a URL
# parser drops the tabs a break puts in; one it can't parse, such as a file:
# URL with a user name, comes back as written, so its tabs are dropped here),
# relative to the page's folder, and its title without word joiners.
TARGETS_JS = """
const urls = [], folder = location.href.replace(/[^/]*$/, '');
const add = u => {
  try { new URL(u); } catch (e) { u = u.replace(/[\\t\\n\\r]/g, ''); }
  urls.push(u.replace(folder, './'));
};
document.querySelectorAll('[href]:not([data-reveal-mail]), [src]').forEach(e => {
  if (typeof e.href === 'string') add(e.href);
  if (typeof e.src === 'string' && e.src) add(e.src);
});
return [urls, document.title.replace(/\u2060/g, '')];
"""

SNAPSHOT_JS = "return document.documentElement.outerHTML + '\\n' + (document.body ? document.body.innerText : '');"

SYNTHETIC_JS = """
for (const a of document.querySelectorAll('a[data-reveal-mail]')) {
  a.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
  a.dispatchEvent(new PointerEvent('pointerover', {bubbles: true}));
  a.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true}));
  a.dispatchEvent(new KeyboardEvent('keydown', {bubbles: true, key: 'Enter'}));
  a.focus();
  a.click();
}
return document.querySelectorAll('a[data-reveal-mail]').length;
"""

# The page's clicks are recorded and kept from leaving it (a mail program).
RECORD_CLICKS_JS = """
window.clicked = [];
document.addEventListener('click', e => {
  const a = e.target.closest && e.target.closest('a');
  if (a) { window.clicked.push(a.getAttribute('href')); e.preventDefault(); }
});
"""


def driver_for(scripts=True):
    options = Options()
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                 "--no-first-run", "--disable-extensions", "--window-size=1200,2000"]:
        options.add_argument(flag)
    options.binary_location = browser.chromium_path()
    if not scripts:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver_path = os.environ.get("GLYPHVEIL_CHROMEDRIVER") or shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver_path), options=options)


def many_links_page():
    """A page of many mail links and addresses: (HTML, [(target, shown text)]
    for each reveal link in page order)."""
    parts, expected = [], []
    for i in range(40):
        address = f"user.{i}_x-y@mail{i}.example.org"
        query = f"?subject=Hello%20{i}&cc=copy{i}@cc.example.com&body=a%26b"
        kind = i % 4
        if kind == 0:
            parts.append(f'<p>Link <a href="mailto:{address}{query}">{address}</a> end {i}.</p>')
            expected.append((address + query, address))
        elif kind == 1:
            parts.append(f'<p>Bold <a href="mailto:{address}"><b>{address}</b> &amp; co</a> end {i}.</p>')
            expected.append((address, f"{address} & co"))
        elif kind == 2:
            parts.append(f'<p>Named <a href="mailto:{address}" title="Write">Contact {i}</a> end {i}.</p>')
            expected.append((address, f"Contact {i}"))
        else:
            parts.append(f"<p>Plain {address} in text {i}.</p>")
            expected.append((address, address))
    page = ('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>Many links</title></head>\n<body>\n'
            + "\n".join(parts) + "\n</body></html>\n")
    return page, expected


def run(glyphveil, args, cwd, config_home):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["XDG_CONFIG_HOME"] = str(config_home)
    env["GLYPHVEIL_RANDOM_SEED"] = "19"
    return subprocess.run([glyphveil, *args], cwd=cwd, env=env, capture_output=True, timeout=120, check=False)


def check_report(glyphveil, page, config_home):
    done = run(glyphveil, ["--check", "--json", str(page)], page.parent, config_home)
    report = json.loads(done.stdout)["files"][0]
    gesture = sorted({f["address"] for f in report["findings"] if f["readableBy"] == "gesture"})
    summary = report["summary"]
    return gesture, (summary["plain"], summary["references"], summary["percent"])


def contains_any(text, addresses):
    lower = text.lower()
    return [a for a in addresses if a.lower() in lower]


def xhtml_markup(data):
    """XHTML by its markup: an XML declaration and the XHTML namespace."""
    return data.lstrip().startswith(b"<?xml") and b"http://www.w3.org/1999/xhtml" in data and well_formed_xml(data)


def well_formed_xml(data):
    """Whether a page parses as XML: XHTML markup in an HTML file that a server
    might still send as XML must stay well-formed."""
    try:
        xml.dom.minidom.parseString(data)
        return True
    except Exception:  # any parse error: not XML
        return False


def targets(driver, page):
    driver.get(page.as_uri())
    return driver.execute_script(TARGETS_JS)


def outside_links(driver, page):
    driver.get(page.as_uri())
    text = driver.execute_script(OUTSIDE_LINKS_JS)
    return browser.visible_text(ADDRESS.sub(MARK, text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphveil", required=True)
    parser.add_argument("--pages", nargs="+", required=True)
    parser.add_argument("--figures", action="store_true", help="print the figures of every page")
    args = parser.parse_args()
    if not browser.chromium_path() or not (shutil.which("chromedriver") or os.access("/usr/bin/chromedriver", os.X_OK)):
        print("skipped: Chromium or chromedriver is missing")
        return SKIP

    sources = []
    for given in args.pages:
        path = Path(given)
        if path.is_dir():
            sources += sorted(p for p in path.iterdir() if p.suffix in (".html", ".htm", ".xhtml"))
        else:
            sources.append(path)

    failures = []
    with tempfile.TemporaryDirectory(prefix="glyphveil-reveal-") as work:
        work = Path(work)
        config = work / "config"
        (config / "glyphveil").mkdir(parents=True)
        (config / "glyphveil" / "glyphveil.ini").write_text("[Setting.Main]\nEncodeType=6\n", encoding="utf-8")
        src_dir, out_dir = work / "src", work / "out"
        src_dir.mkdir()
        out_dir.mkdir()
        for source in sources:
            shutil.copy(source, src_dir / source.name)
        page, expected = many_links_page()
        (src_dir / "many-links.html").write_text(page, encoding="utf-8")

        results = []
        for source in sorted(src_dir.iterdir()):
            result = out_dir / source.name
            done = run(args.glyphveil, ["/E", str(source), str(result)], work, config)
            said = (done.stdout + done.stderr).decode(errors="replace").strip()
            if done.returncode == 1 and "XHTML" in said:
                print(f"{source.name}: refused as it should be: {said}")
                continue
            if done.returncode != 0:
                failures.append(f"{source.name}: /E exit {done.returncode}: {said}")
                continue
            results.append((source, result, said))

        try:
            driver = driver_for()
        except WebDriverException as error:
            print(f"skipped: the browser could not be driven: {error.msg}")
            return SKIP
        try:
            totals = [0, 0, 0, 0, 0]  # pages, revealed addresses, H1, H2, H3
            for source, result, said in results:
                addresses, readable = check_report(args.glyphveil, result, config)
                totals[0] += 1
                totals[1] += len(addresses)
                for k in range(3):
                    totals[2 + k] += readable[k]
                driver.get(result.as_uri())
                seen = contains_any(driver.execute_script(SNAPSHOT_JS), addresses)
                if seen:
                    failures.append(f"{result.name}: after load the DOM holds {seen}")
                driver.execute_script(SYNTHETIC_JS)
                seen = contains_any(driver.execute_script(SNAPSHOT_JS), addresses)
                if seen:
                    failures.append(f"{result.name}: after synthetic events the DOM holds {seen}")
                targets_before = targets(driver, source)
                targets_after = targets(driver, result)
                gone = [u for u in targets_after[0] if u not in targets_before[0]]
                if gone or targets_after[1] != targets_before[1]:
                    failures.append(f"{result.name}: links or title changed: {gone[:3]} "
                                    f"{targets_before[1]!r} -> {targets_after[1]!r}")
                if xhtml_markup(source.read_bytes()) and not well_formed_xml(result.read_bytes()):
                    failures.append(f"{result.name}: well-formed XML before, not after")
                before, after = outside_links(driver, source), outside_links(driver, result)
                same = before == after
                if not same:
                    failures.append(f"{result.name}: text outside mail links differs "
                                    + browser.first_difference(before, after))
                # What a harvester still reads, /E must have named as staying readable.
                if readable != (0, 0, 0) and "stay readable" not in said:
                    failures.append(f"{result.name}: H1 to H3 read {readable} and /E said nothing of it")
                if args.figures or readable != (0, 0, 0):
                    print(f"{result.name}: {len(addresses)} revealed on gesture, H1 {readable[0]} H2 {readable[1]} "
                          f"H3 {readable[2]}, text outside mail links {'identical' if same else 'differs'}"
                          + (f" [{said}]" if said else ""))
            print(f"{totals[0]} pages: {totals[1]} addresses revealed only on a gesture, H1 {totals[2]}, "
                  f"H2 {totals[3]}, H3 {totals[4]}, none in the DOM without a person's gesture")

            many = out_dir / "many-links.html"
            failures += trusted_gestures(driver, many, expected)
        finally:
            driver.quit()

        off = driver_for(scripts=False)
        try:
            text = many.read_text(encoding="utf-8")
            fallback = html.unescape(re.search(r"<noscript>(.*?)</noscript>", text, re.S).group(1)).strip()
            off.get(many.as_uri())
            shown = off.execute_script("return document.body.innerText")
            if fallback not in shown:
                failures.append(f"scripts off: the page doesn't show the no-script text {fallback!r}")
        finally:
            off.quit()

    for failure in failures:
        print("FAIL", failure)
    print("reveal on gesture:", "FAILED" if failures else "ok")
    return 1 if failures else 0


def trusted_gestures(driver, page, expected):
    """Pointer move, click, and Tab plus Enter as a person makes them."""
    failures = []
    links = lambda: driver.find_elements(By.CSS_SELECTOR, "a[data-reveal-mail], a[href^='mailto:']")

    driver.get(page.as_uri())
    found = links()
    if len(found) != len(expected):
        return [f"{page.name}: {len(found)} reveal links, expected {len(expected)}"]
    for k, (target, shown) in enumerate(expected):
        ActionChains(driver).move_to_element(found[k]).perform()
        href, text = found[k].get_attribute("href"), found[k].get_attribute("innerText")
        if href != "mailto:" + target or text != shown:
            failures.append(f"pointer over link {k}: href {href!r} text {text!r}, "
                            f"expected {'mailto:' + target!r} {shown!r}")

    driver.get(page.as_uri())
    driver.execute_script(RECORD_CLICKS_JS)
    for k in (0, 1, 3):
        ActionChains(driver).click(links()[k]).perform()
    clicked = driver.execute_script("return window.clicked")
    wanted = ["mailto:" + expected[k][0] for k in (0, 1, 3)]
    if clicked != wanted:
        failures.append(f"click: the links went to {clicked}, expected {wanted}")

    for k in (0, 2, 5):
        driver.get(page.as_uri())
        driver.execute_script(RECORD_CLICKS_JS)
        target = links()[k]
        for _ in range(k + 1):
            ActionChains(driver).send_keys(Keys.TAB).perform()
        if not driver.execute_script("return document.activeElement === arguments[0]", target):
            failures.append(f"Tab {k + 1} times does not reach link {k}")
            continue
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        clicked = driver.execute_script("return window.clicked")
        text = target.get_attribute("innerText")
        if clicked != ["mailto:" + expected[k][0]] or text != expected[k][1]:
            failures.append(f"Tab and Enter on link {k}: went to {clicked}, shows {text!r}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
