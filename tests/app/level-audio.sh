#!/usr/bin/env bash
# Records a shipped level played headless by the built-in player and listens to the recording.
#   level-audio.sh TAVRINE PROBE PACK/LEVEL WORK_DIR [LONGEST_SILENCE_SECONDS]
# With --twice the level is recorded a second time, and the two recordings must be the same file.
# The longest silence allowed is the probe's own unless given.
set -euo pipefail
twice=false
if [ "${1:-}" = "--twice" ]; then
  twice=true
  shift
fi
tavrine=$1
probe=$2
level=$3
work=$4
longest_silence=${5:-}
rm -rf "$work"
mkdir -p "$work"
# One seed, so that both runs show the same diamonds.
record() {
  "$tavrine" --headless --level "$level" --autoplay --seed 7 --data-dir "$work/data-$1" \
    --record-audio "$work/$1.wav"
}
record first
"$probe" "$work/first.wav" ${longest_silence:+"$longest_silence"}
if $twice; then
  record second
  if ! cmp "$work/first.wav" "$work/second.wav"; then
    echo "two recordings of $level differ" >&2
    exit 1
  fi
fi
