#!/usr/bin/env bash
# One contact sheet of every built sound: its spectrogram (drawn by sox) beside its waveform (the
# loudest samples per column, the RMS lighter, the -1 dBTP ceiling in red), each spectrogram
# titled with the sound's length, loudness and true peak as the art tool measures them.
#
#   scripts/soundsheet.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, BUILD_DIR/soundsheet)
#
# Writes OUT_DIR/sounds.png (the sheet), OUT_DIR/levels.txt and the single pictures in
# OUT_DIR/cells. Needs: sox with its MP3 format (scripts/deps.sh test).
set -euo pipefail
build=${1:-build}
out=${2:-$build/soundsheet}
artgen=$build/quorvex-artgen
sounds=$build/assets/sound
[ -x "$artgen" ] || { echo "soundsheet: $artgen is missing; build first" >&2; exit 2; }
[ -d "$sounds" ] || { echo "soundsheet: $sounds is missing; build first" >&2; exit 2; }
command -v sox >/dev/null || { echo "soundsheet: sox is missing (scripts/deps.sh test)" >&2; exit 2; }
rm -rf "$out/cells"
mkdir -p "$out/cells"
: >"$out/levels.txt"
cells=()
i=0
# the music first, then the effects by name
mapfile -t files < <(ls "$sounds"/*_bg.mp3; ls "$sounds"/*.mp3 | grep -v '_bg\.mp3$')
for f in "${files[@]}"; do
  name=$(basename "$f" .mp3)
  cell=$(printf '%02d' "$i")-${name// /_}
  levels=$("$artgen" --levels "$f")
  echo "$levels" >>"$out/levels.txt"
  sox "$f" -n spectrogram -x 760 -y 257 -z 90 -t "$name.mp3" -c "${levels#*: }" \
    -o "$out/cells/$cell-spectrogram.png"
  "$artgen" --waveform "$out/cells/$cell-waveform.png" "$f" 760 300
  cells+=("$out/cells/$cell-spectrogram.png" "$out/cells/$cell-waveform.png")
  i=$((i + 1))
done
"$artgen" --contact-sheet "$out/sounds.png" --columns 4 "${cells[@]}"
echo "soundsheet: $i sounds, $out/sounds.png"
