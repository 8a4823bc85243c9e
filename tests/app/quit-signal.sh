#!/usr/bin/env bash
# A game asked to end by a signal quits as the player's quit does: the loop stops, the queued progress
# is written, and the exit code is 128 plus the signal's number, with a line on standard error.
set -euo pipefail
tavrine=$1
data=$2
rm -rf "$data"
for signal in TERM INT HUP; do
    "$tavrine" --headless --data-dir "$data" 2>"$data.err" &
    game=$!
    # The loading screen has read the records and counted the start once the journal says so.
    for _ in $(seq 100); do
        grep -qs '"name":"app_start"' "$data/analytics.jsonl" && break
        sleep 0.1
    done
    kill -s "$signal" "$game"
    status=0
    wait "$game" || status=$?
    expected=$((128 + $(kill -l "$signal")))
    if [ "$status" -ne "$expected" ] || ! grep -q "Stopped by" "$data.err"; then
        echo "SIG$signal: exit $status (expected $expected), standard error:" >&2
        cat "$data.err" >&2
        exit 1
    fi
    rm "$data/analytics.jsonl"
done
grep -q '"runCount":3' "$data/persist/general.dat" || { cat "$data/persist/general.dat" >&2; exit 1; }
