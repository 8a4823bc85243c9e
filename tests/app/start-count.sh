#!/usr/bin/env bash
# Two plain starts on a fresh data directory: each goes from the loading screen to the menu, and the
# analytics journal holds "app_start" with the run count, 1 and then 2.
set -euo pipefail
tavrine=$1
data=$2
rm -rf "$data"
for run in 1 2; do
    "$tavrine" --headless --until-scene MenuScene --frames 1200 --data-dir "$data"
    if ! grep -q "\"name\":\"app_start\",\"parameters\":{\"data\":\"$run\"}" "$data/analytics.jsonl"; then
        echo "start $run: no app_start with data \"$run\" in the journal:" >&2
        cat "$data/analytics.jsonl" >&2
        exit 1
    fi
done
