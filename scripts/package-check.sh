#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the release preset, unpacks it into a clean
# folder and checks what a user gets: a valid desktop entry and metainfo, a
# program that runs from /usr/bin, encodes a page without a display, and finds
# its user's guide in /usr/share/glyphveil. GLYPHVEIL_PACKAGE_DIR picks another
# build folder than build/package.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${GLYPHVEIL_PACKAGE_DIR:-build/package}"
# The package holds only the program: no tests, benchmarks or fuzzers to build.
cmake --preset release -B "$build" -DGLYPHVEIL_BUILD_TESTS=OFF -DGLYPHVEIL_BUILD_BENCH=OFF \
  -DGLYPHVEIL_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" -j "${GLYPHVEIL_JOBS:-$(nproc)}"
rm -f "$build"/glyphveil_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/glyphveil_*.deb)
echo "package: $deb"

fail() { echo "package check: $1" >&2; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
dpkg-deb --contents "$deb" | awk '{print $6}'

usr="$root/usr"
for f in bin/glyphveil libexec/glyphveil/bgstart share/glyphveil/Tessaron.html share/doc/glyphveil/examples/example.html \
         share/applications/glyphveil.desktop share/man/man1/glyphveil.1.gz \
         share/bash-completion/completions/glyphveil share/doc/glyphveil/copyright \
         share/doc/glyphveil/changelog.gz share/lintian/overrides/glyphveil \
         share/icons/hicolor/scalable/apps/glyphveil.svg \
         share/icons/hicolor/48x48/apps/glyphveil.png \
         share/icons/hicolor/128x128/apps/glyphveil.png \
         share/icons/hicolor/256x256/apps/glyphveil.png; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
[ -e "$usr/bin/bgstart" ] && fail "bgstart is on everyone's PATH; it belongs in /usr/libexec/glyphveil"
desktop-file-validate "$usr/share/applications/glyphveil.desktop"

# As a Debian maintainer's package: lintian (pedantic) and hardening-check
# clean. Errors and warnings fail the check; the rest is shown.
if command -v lintian >/dev/null; then
  lintian_out=$(lintian --pedantic --display-info --allow-root "$deb" 2>&1 || true)
  [ -n "$lintian_out" ] && echo "$lintian_out"
  echo "$lintian_out" | grep -E '^[EW]: ' && fail "lintian reports errors or warnings"
else
  fail "lintian is missing (scripts/install-deps.sh installs it)"
fi
# Control-flow protection can't be had on Debian 12: its C library's start
# files carry no CET marks, so the linker drops ours (the flag is set all the
# same, for the releases after it). Everything else is required.
for binary in "$usr/bin/glyphveil" "$usr/libexec/glyphveil/bgstart"; do
  hardening-check --nocfprotection "$binary" || fail "$binary is not fully hardened"
done
# Compressed files carry no time stamp, so two builds give the same bytes.
for gz in "$usr/share/man/man1/glyphveil.1.gz" "$usr/share/doc/glyphveil/changelog.gz"; do
  [ "$(od -An -tu4 -j4 -N4 "$gz" | tr -d ' ')" = 0 ] || fail "$gz carries a time stamp"
done
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
bash -n "$usr/share/bash-completion/completions/glyphveil"

# The installed program, with no display and a private settings folder.
export XDG_CONFIG_HOME="$root/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
version=$(sed -n 's/^project(Glyphveil VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$("$usr/bin/glyphveil" --version)" = "glyphveil $version" ] || fail "--version is not $version"
page="$root/page.html"
cp tests/data/pages/contact-utf8.html "$page"
"$usr/bin/glyphveil" /FE "$page" encoded.html
[ -s "$root/encoded.html" ] || fail "/FE wrote nothing"
cmp -s "$page" "$root/encoded.html" && fail "/FE left the page as it was"
"$usr/bin/glyphveil" --help | grep -qx "User's guide: $usr/share/glyphveil/Tessaron.html" \
  || fail "the installed program does not find its user's guide"
# Nothing of ours is written beside the installed program.
[ -z "$(find "$usr/bin" -newer "$deb" -print -quit)" ] || fail "the program wrote into its folder"

# As root (CI on a fresh machine): install it as a user would, and check that
# removing it leaves none of its files behind.
# A glyphveil the machine already had is left alone: the check never removes
# a package it did not install.
if dpkg-query -W -f='${Status}' glyphveil 2>/dev/null | grep -q "install ok installed"; then
  echo "package check: glyphveil is already installed here; install and remove not tried"
elif [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$deb" >/dev/null
  [ "$(glyphveil --version)" = "glyphveil $version" ] || fail "the installed glyphveil doesn't run"
  files=$(dpkg -L glyphveil | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  DEBIAN_FRONTEND=noninteractive apt-get remove -y glyphveil >/dev/null
  for f in $files; do
    [ -e "$f" ] && fail "apt-get remove left $f"
  done
  echo "package check: installed with apt-get and removed without a trace"
fi
echo "package check: ok"
