#!/usr/bin/env bash
# Builds the Debian package from the default build, checks its desktop entry and metadata, unpacks it into a
# temporary folder and plays that copy headless for a minute with the bot from a fresh save, as an installed
# game runs: it must find its own content, not the source tree's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
fail() { echo "check-package: $*" >&2; exit 1; }

rm -f "$build"/shopkeeper_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack failed"
deb=$(ls "$build"/shopkeeper_*.deb)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsqlite3 libfribidi; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
! grep -q -- "-dev" <<<"$depends" || fail "Depends names a -dev package: $depends"

desktop-file-validate "$tmp"/root/usr/share/applications/*.desktop || fail "bad desktop entry"
appstreamcli validate --no-net --pedantic "$tmp"/root/usr/share/metainfo/*.metainfo.xml >/dev/null \
  || fail "bad metadata: $(appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml)"
for size in 64 128 256; do
  file "$tmp"/root/usr/share/icons/hicolor/${size}x${size}/apps/*.png | grep -q "$size x $size" \
    || fail "no ${size}x${size} icon"
done

mkdir -p "$tmp/home"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/root/usr/bin/shopkeeper" --headless --seconds 60 --autoplay \
  --log "$tmp/log.txt" >"$tmp/summary.json" 2>/dev/null || fail "the unpacked game failed: $(cat "$tmp/log.txt")"
grep -qx "CONTENT: reading $tmp/root/usr/share/shopkeeper/content" "$tmp/log.txt" \
  || fail "the unpacked game did not read its own content: $(head -3 "$tmp/log.txt")"
[ -f "$tmp/data/shopkeeper/save.db" ] || fail "no fresh save at $tmp/data/shopkeeper/save.db"
jq -e '.frames == 3600 and .scene == "Game" and .customers.served > 0 and .goldEarned > 0
       and .bot.errands.Serve > 0' "$tmp/summary.json" >/dev/null \
  || fail "unexpected summary: $(cat "$tmp/summary.json")"
echo "check-package: $(basename "$deb") installs and plays"
