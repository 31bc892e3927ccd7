#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The HTML context lexer against a standard-conforming HTML5 parser.

Every page (generated ones from a seed, and the real pages given) is read by
the lexer (through the lex-spans tool) and parsed by html5lib. From each side
the page's content is gathered by kind, in document order:

  T  shown text            F  text inside SVG/MathML (CDATA sections too)
  D  title/textarea text   S  script contents     Y  style contents
  X  xmp, iframe, noembed, noframes, plaintext    C  comments

and the two must agree kind by kind (white space removed from T, which the
tree builder moves about). A page where the lexer gives up (its rest is
"uncertain") is not compared; the run fails if that happens too often.
Used as a fuzz target: --rounds and --seed choose the generated pages.

usage: lexer_vs_html5lib.py --lex-spans TOOL [--rounds N] [--seed S] [--pages DIR|PAGE...]
"""
import argparse
import html
import os
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import html5lib
except ImportError:  # a Python of its own (pyenv, venv) may not see Debian's package
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    print("python3-html5lib is not installed; skipping")
    sys.exit(SKIP)

XHTML = "{http://www.w3.org/1999/xhtml}"
FOREIGN = ("{http://www.w3.org/2000/svg}", "{http://www.w3.org/1998/Math/MathML}")
RAW = {"script": "S", "style": "Y", "title": "D", "textarea": "D", "xmp": "X", "iframe": "X",
       "noembed": "X", "noframes": "X", "plaintext": "X"}

# Pieces of generated pages: the shapes the lexer must tell apart, the
# tokenizer states of the HTML standard among them.
PIECES = [
    "text ", "a&amp;b ", "x &lt; y ", "1 < 2 > 0 ", "&copy2024 ", "a@b.example ", "<b>", "</b>", "<p>", "</p>",
    "<div title=\"a > b\">", "</div>", "<a href=\"mailto:a@b.example?subject=Hi\">", "</a>", "<br/>",
    "<!-- c -->", "<!-- a -- b --!>", "<!-->", "<!DOCTYPE html>", "<?pi x?>", "</3 x>", "<!x>",
    "<script>if (a < b) w('</b>');</script>",
    "<script><!-- w('<script>x</script>') --></script>",
    "<script><!-- a </script>", "<script><!--><script></script>",
    "<script><!-- <script> --> x</script>", "<script><!--<script>-->y</script>",
    "<script type=\"text/template\"><p>a@b</p></script>",
    "<script type=application/ld+json>{\"a\":\"</b>\"}</script>",
    "<style>p > a { }</style>", "<title>a &amp; <i>b</i></title>", "<textarea>x&lt;<b></textarea>",
    "<xmp>&amp;<b></xmp>", "<iframe><p>f</iframe>", "<noembed>&lt;n</noembed>", "<noframes><i>f</noframes>",
    "<svg>", "</svg>", "<math>", "</math>", "<svg><title>t<b>u</b></title></svg>",
    "<svg><style>a<i>b</i></style></svg>", "<svg><textarea>t</textarea></svg>",
    "<math><mi><textarea>m&lt;</textarea></mi></math>", "<svg><text>s&amp;t</text></svg>",
    "<svg><![CDATA[ c]d ]]></svg>", "<![CDATA[ h ]]>", "<svg><desc><style>d</style></desc></svg>",
    "<svg><foreignObject><title>fo</title></foreignObject></svg>", "<math><annotation-xml encoding=\"text/html\"><style>q</style></annotation-xml></math>",
    "<svg><g><rect/></g></svg>", "<svg/>", "<svg><p>out</svg>", "<math><mtext><svg><style>z</style></svg></mtext></math>",
    "<svg><script>s&lt;</script></svg>", "<svg><title><img title=\"</title>x\"></title></svg>",
]


def generate(rng):
    return "".join(rng.choice(PIECES) for _ in range(rng.randint(1, 10)))


def lexer_view(spans):
    """Content by kind from the lexer's spans; None when it gave up."""
    kinds = {}
    for letter, text in spans:
        if letter == "U":
            return None
        if letter.startswith("R"):
            kinds.setdefault(letter[1], []).append(html.unescape(text))
        elif letter in "TDF":
            kinds.setdefault(letter, []).append(text)
        elif letter in "SP":
            kinds.setdefault("S", []).append(text)
        elif letter in "YX":
            kinds.setdefault(letter, []).append(text)
        elif letter == "A":
            kinds.setdefault("F", []).append(text[len("<![CDATA["):-3] if text.endswith("]]>") else text[9:])
        elif letter == "C":
            body = comment_body(text)
            if body is not None:
                kinds.setdefault("C", []).append(body)
    return kinds


def comment_body(span):
    if span.startswith("<!--"):
        if span in ("<!-->", "<!--->"):
            return ""
        for end in ("--!>", "-->"):
            if span.endswith(end) and len(span) >= 4 + len(end):
                return span[4:-len(end)]
        return span[4:]
    if re.match(r"<!doctype", span, re.I):
        return None
    body = span[2:] if span.startswith(("<!", "</")) else span[1:]
    return body[:-1] if body.endswith(">") else body


def parser_view(page):
    builder = html5lib.getTreeBuilder("etree", fullTree=True)
    document = html5lib.HTMLParser(tree=builder, namespaceHTMLElements=True).parse(page)
    kinds = {}

    def add(kind, text):
        if text:
            kinds.setdefault(kind, []).append(text)

    def walk(element, foreign):
        tag = element.tag
        if not isinstance(tag, str):  # a comment
            add("C", element.text or "")
            return
        if tag == "<!DOCTYPE>":
            return
        local = tag[len(XHTML):] if tag.startswith(XHTML) else None
        inside = foreign or tag.startswith(FOREIGN)
        if local in RAW:
            kind = RAW[local]
        else:
            kind = "F" if inside else "T"
        add(kind, element.text)
        for child in element:
            walk(child, inside)
            add(kind, child.tail)

    walk(document, False)
    return kinds


def normalise(kinds):
    out = {}
    for kind, texts in kinds.items():
        text = "".join(texts).replace("\r\n", "\n").replace("\r", "\n")
        if kind in "TF":
            text = re.sub(r"\s+", "", text)
        if text:
            out[kind] = text
    return out


def run_lexer(tool, pages):
    """Lexes every page (text) in one run of the tool; returns a list of span lists."""
    with tempfile.TemporaryDirectory(prefix="glyphveil-lex-") as work:
        paths = []
        for i, page in enumerate(pages):
            path = Path(work) / f"{i}.html"
            path.write_bytes(page.encode("utf-8", "surrogatepass"))
            paths.append(str(path))
        done = subprocess.run([tool, *paths], capture_output=True, check=True)
    results, current = [], []
    for line in done.stdout.decode().splitlines():
        if line == "=":
            results.append(current)
            current = []
            continue
        letter, hex_text = line.split("\t")
        current.append((letter, bytes.fromhex(hex_text).decode("utf-8", "replace")))
    return results


def first_difference(a, b):
    i = next((k for k, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"at {i}: lexer {a[max(0, i - 30):i + 40]!r}, parser {b[max(0, i - 30):i + 40]!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lex-spans", required=True)
    parser.add_argument("--rounds", type=int, default=400)
    parser.add_argument("--seed", type=int, default=20240601)
    parser.add_argument("--pages", type=Path, nargs="*", default=[])
    args = parser.parse_args()

    rng = random.Random(args.seed)
    named = [(f"generated #{i}", generate(rng)) for i in range(args.rounds)]
    for given in args.pages:
        if not given.exists():
            continue
        for path in sorted(given.iterdir() if given.is_dir() else [given]):
            if path.suffix.lower() not in (".html", ".htm"):
                continue
            raw = path.read_bytes()
            if raw.startswith(b"\xef\xbb\xbf"):
                raw = raw[3:]
            try:
                named.append((path.name, raw.decode("utf-8")))
            except UnicodeDecodeError:
                continue  # the tool reads UTF-8 only; other encodings are the file reader's business

    spans = run_lexer(args.lex_spans, [page for _, page in named])
    problems, uncertain = [], 0
    for (name, page), page_spans in zip(named, spans):
        lexed = lexer_view(page_spans)
        if lexed is None:
            uncertain += 1
            continue
        got, want = normalise(lexed), normalise(parser_view(page))
        for kind in sorted(set(got) | set(want)):
            if got.get(kind, "") != want.get(kind, ""):
                problems.append(f"{name} {kind}: {first_difference(got.get(kind, ''), want.get(kind, ''))}\n"
                                f"        page {page[:300]!r}")
    if uncertain * 20 > len(named):
        problems.append(f"{uncertain} of {len(named)} pages left uncertain")
    print(f"{len(named)} pages compared ({uncertain} left uncertain); {len(problems)} problems")
    for problem in problems[:30]:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
