#!/usr/bin/env bash
# Takes a mid-level screenshot of a shipped level played by the built-in player and probes it; a
# fixed seed makes every run show the same diamonds.
#   game-screenshot.sh WIDTHxHEIGHT TAVRINE PROBE WORK_DIR
# Skipped (ctest's skip code 77) only where no virtual X server can be started.
set -euo pipefail
size=$1
tavrine=$2
probe=$3
work=$4
width=${size%x*}
height=${size#*x}
rm -rf "$work"
mkdir -p "$work"
screen="-screen 0 ${width}x${height}x24"
if ! command -v xvfb-run >/dev/null || ! xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "skipped: no display"
  exit 77
fi
xvfb-run -a -s "$screen" "$tavrine" --level basic/dawnfield --autoplay --seed 1 --screenshot "$work/game.png" \
  --frames 900 --width "$width" --height "$height" --data-dir "$work/data"
"$probe" "$work/game.png"
