#!/usr/bin/env bash
# The Debian package as a user gets it: built by cpack from this build
# folder (the program is not built again), unpacked into an empty root,
# started from there with an empty home, and checked by the desktop's and
# Debian's own tools.
#   packaging/test-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
version=$(sed -n 's/^project(Velorin VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
for dep in fluid-soundfont-gm fonts-noto-cjk libqt6widgets6 libfluidsynth3 libsndfile1; do
  field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $(field Depends)"
done

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
for file in usr/bin/velorin usr/share/applications/velorin.desktop usr/share/mime/packages/velorin.xml \
    usr/share/icons/hicolor/scalable/apps/velorin.svg usr/share/man/man1/velorin.1.gz \
    usr/share/metainfo/io.github.velorin.Velorin.metainfo.xml usr/share/doc/velorin/copyright \
    usr/share/doc/velorin/changelog.gz \
    usr/share/icons/hicolor/scalable/mimetypes/{application-x-velorin-drum-song,application-x-velorin-note-song,text-x-velorin-jianpu}.svg; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
# Each PNG icon is as large as its folder says (width and height from the PNG header).
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/velorin.png"
  got=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is ${got:-missing}"
done
# The file types as the program itself writes them.
[ -z "$(grep -L 'text/x-velorin-jianpu' "$share/mime/packages/velorin.xml")" ] || fail "velorin.xml lacks the jianpu type"

# The installed program, with nothing of this machine's user around it.
run() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$root/usr/bin/velorin" "$@"
}
mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
[ "$(run --version)" = "Velorin $version" ] || fail "--version says '$(run --version 2>&1)'"
printf 'title=小星星\n1=C 4/4\n1 1 5 5 | 6 6 5 - | 4 4 3 3 | 2 2 1 - |\n' >"$work/tune.jianpu"
run --export "$work/tune.jianpu" "$work/tune.svg" || fail "--export to .svg failed"
grep -q '<svg' "$work/tune.svg" 2>/dev/null || fail "no SVG sheet was written"
run --export "$work/tune.jianpu" "$work/tune.mid" || fail "--export to .mid failed"
[ "$(head -c4 "$work/tune.mid" 2>/dev/null)" = MThd ] || fail "no MIDI file was written"
[ -z "$(find "$work/home" -name '*.desktop')" ] || fail "a conversion wrote a desktop entry"

# The desktop's and AppStream's own checks.
said=$(desktop-file-validate "$share/applications/velorin.desktop" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
said=$(appstreamcli validate --no-net "$share/metainfo/io.github.velorin.Velorin.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $said"

# The manual page renders without a warning, and names exactly the options
# and variables --help names.
said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$share/man/man1/velorin.1.gz" 2>&1 >/dev/null) || fail "man failed: $said"
[ -z "$said" ] || fail "man warns: $said"
names() { grep -oE -- '--[a-z][a-z-]*|VELORIN_[A-Z_]+|/open|(^|[ ,])-[a-z]\b' | tr -d ' ,' | sort -u; }
run --help | names >"$work/help-names"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/velorin.1.gz" 2>/dev/null | names >"$work/man-names"
[ "$(wc -l <"$work/help-names")" -ge 10 ] || fail "--help names only: $(cat "$work/help-names")"
difference=$(diff "$work/help-names" "$work/man-names") ||
  fail "--help (<) and the manual page (>) name different options: $difference"

# Debian's own checks: errors fail; warnings are printed.
if command -v lintian >/dev/null; then
  start=$(date +%s)
  status=0
  said=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
  said=$(grep -v 'running with root privileges' <<<"$said" || true)
  [ $status -eq 0 ] || fail "lintian: $said"
  [ -z "$said" ] || echo "lintian: $said"
  echo "lintian took $(($(date +%s) - start)) s"
else
  fail "lintian is not installed (tools/setup.sh installs it with the test packages)"
fi

[ $failures -eq 0 ] && echo "the package installs and runs"
exit $((failures > 0))
