#!/usr/bin/env bash
# Takes mid-level screenshots of two shipped levels played by the built-in player and probes their
# backgrounds against the game camera's clear colour, read from the scene's tuning values.
#   background-screenshot.sh WIDTHxHEIGHT TAVRINE PROBE WORK_DIR SCENE_TUNING FIRST_LEVEL SECOND_LEVEL
# Skipped (ctest's skip code 77) only where no virtual X server can be started.
set -euo pipefail
size=$1
tavrine=$2
probe=$3
work=$4
tuning=$5
first=$6
second=$7
width=${size%x*}
height=${size#*x}
rm -rf "$work"
mkdir -p "$work"
screen="-screen 0 ${width}x${height}x24"
if ! command -v xvfb-run >/dev/null || ! xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "skipped: no display"
  exit 77
fi
read -r red green blue < <(python3 -c '
import json, sys
r, g, b = json.load(open(sys.argv[1]))["camera"]["backgroundColor"][:3]
print(round(r * 255), round(g * 255), round(b * 255))' "$tuning")
for level in "$first" "$second"; do
  xvfb-run -a -s "$screen" "$tavrine" --level "$level" --autoplay --seed 1 --screenshot "$work/$level.png" \
    --frames 900 --width "$width" --height "$height" --data-dir "$work/data-$level"
done
"$probe" "$red" "$green" "$blue" "$work/$first.png" "$work/$second.png"
