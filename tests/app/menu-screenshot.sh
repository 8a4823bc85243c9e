#!/usr/bin/env bash
# Takes a shots program's screenshots (the menu's, the notes') at one screen size and probes them.
#   menu-screenshot.sh WIDTHxHEIGHT SHOTS_PROGRAM CONTENT_DIR WORK_DIR
# Skipped (ctest's skip code 77) only where no virtual X server can be started.
set -euo pipefail
size=$1
shots=$2
content=$3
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
xvfb-run -a -s "$screen" "$shots" "$width" "$height" "$content" "$work"
