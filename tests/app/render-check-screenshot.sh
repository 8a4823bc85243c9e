#!/usr/bin/env bash
# Renders RenderCheckScene into a screenshot and checks its pixel probes.
#   render-check-screenshot.sh xvfb|offscreen TAVRINE PROBE WORK_DIR
# "xvfb" draws on a virtual X server (skipped, with ctest's skip code 77, where none can be
# started); "offscreen" uses SDL's off-screen video driver, which needs no display at all.
set -euo pipefail
mode=$1
tavrine=$2
probe=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
screen="-screen 0 1280x720x24"
run=("$tavrine" --scene RenderCheckScene --screenshot "$work/render-check.png" --frames 90
     --width 1280 --height 720 --data-dir "$work/data")
case "$mode" in
  xvfb)
    if ! command -v xvfb-run >/dev/null || ! xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
      echo "skipped: no display"
      exit 77
    fi
    xvfb-run -a -s "$screen" "${run[@]}"
    ;;
  offscreen)
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "${run[@]}"
    ;;
  *)
    echo "unknown mode '$mode'" >&2
    exit 2
    ;;
esac
"$probe" "$work/render-check.png"
