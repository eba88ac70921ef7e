#!/usr/bin/env bash
# Plays the game in a window with the autoplay bot and SDL's "disk" sound driver, which writes what the speakers
# would get to a file, then counts the samples that reach full scale (a clipped mix).
#
#   tools/measure-clipping.sh [SECONDS] [GAME]     # 600 game seconds of the built game by default
#
# Prints the seconds of sound, how many of them hold a full-scale sample, the number of such samples and the worst
# second. The sound is what the game opens the device with: 16-bit stereo at 44100 Hz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
game="${2:-build/default/shopkeeper}"
[ -x "$game" ] || { echo "measure-clipping: no game at $game (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
raw="$work/sound.raw"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --autoplay --seconds "$seconds" --save "$work/save.db" --seed 1 >/dev/null 2>"$work/log" || {
  echo "measure-clipping: the game failed:" >&2
  tail -5 "$work/log" >&2
  exit 1
}
[ -s "$raw" ] || { echo "measure-clipping: the game wrote no sound" >&2; exit 1; }

# One line per second of sound: 44100 frames of two 16-bit samples.
od -An -v -td2 -w176400 "$raw" | awk '
  { n = 0; for (i = 1; i <= NF; ++i) if ($i >= 32767 || $i <= -32767) ++n;
    if (n > 0) { ++clipped; total += n; if (n > worst) { worst = n; worstAt = NR - 1 } }
    for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > peak) peak = v } }
  END { printf "seconds of sound: %d\nseconds with a full-scale sample: %d\nfull-scale samples: %d\n", NR, clipped, total;
        if (worst > 0) printf "worst second: %d (%d samples)\n", worstAt, worst;
        printf "loudest sample: %d of 32767\n", peak }'
