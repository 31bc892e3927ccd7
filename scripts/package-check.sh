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
for f in bin/glyphveil bin/bgstart share/glyphveil/Tessaron.html share/glyphveil/example.html \
         share/applications/glyphveil.desktop share/man/man1/glyphveil.1.gz \
         share/bash-completion/completions/glyphveil share/doc/glyphveil/copyright \
         share/icons/hicolor/scalable/apps/glyphveil.svg \
         share/icons/hicolor/48x48/apps/glyphveil.png \
         share/icons/hicolor/128x128/apps/glyphveil.png \
         share/icons/hicolor/256x256/apps/glyphveil.png; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
desktop-file-validate "$usr/share/applications/glyphveil.desktop"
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
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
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
