#!/usr/bin/env bash
# The windowed game on content whose menu cannot be built: it shows the error screen (probed in a
# screenshot) and exits with status 2 and the menu's failure on standard error. SDL's off-screen
# video driver needs no display.
#   error-screen.sh TAVRINE PROBE CONTENT_DIR WORK_DIR
set -uo pipefail
tavrine=$1
probe=$2
content=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$tavrine" --content "$content" \
  --screenshot "$work/error.png" --frames 240 --width 1280 --height 720 --data-dir "$work/data" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 2 ]; then
  echo "exit status $status instead of 2" >&2
  exit 1
fi
if ! grep -q "Unable to build the scene 'MenuScene'" <<<"$output"; then
  echo "the menu's failure was not reported" >&2
  exit 1
fi
"$probe" "$work/error.png"
