#!/usr/bin/env bash
# Plays a level twice with the built-in player and one seed, each run with saves of its own: both win
# with diamonds collected, and the two result lines are the same, seed included.
#   same-seed.sh TAVRINE LEVEL SEED DATA_DIR
set -uo pipefail
tavrine=$1
level=$2
seed=$3
data=$4
rm -rf "$data"
lines=()
for run in first second; do
  line=$("$tavrine" --headless --level "$level" --autoplay --seed "$seed" --data-dir "$data/$run" | tail -n 1)
  printf '%s run: %s\n' "$run" "$line"
  if ! grep -qE "^Win .* diamonds=[1-9][0-9]* seed=$seed\$" <<<"$line"; then
    echo "the $run run did not win with diamonds and seed $seed" >&2
    exit 1
  fi
  lines+=("$line")
done
if [ "${lines[0]}" != "${lines[1]}" ]; then
  echo "the same seed gave two different results" >&2
  exit 1
fi
