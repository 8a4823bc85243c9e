#!/usr/bin/env bash
# Runs the windowed game under a virtual X display. Exits 77 (skipped) only where no X server can be
# started at all.
set -u
if ! command -v xvfb-run > /dev/null; then
  echo "skipped: no display (xvfb-run is not installed)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
