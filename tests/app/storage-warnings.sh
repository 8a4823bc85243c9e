#!/usr/bin/env bash
# Without --verbose the player still learns of storage trouble, on standard error: progress that could
# not be saved ("persist" is a file), and a damaged save that was set aside.
set -euo pipefail
tavrine=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
echo "not a folder" > "$data/persist"
"$tavrine" --headless --level dawnfield --autoplay --data-dir "$data" >"$data/out" 2>"$data/err"
grep -q "^Win stars=" "$data/out"
if [ "$(grep -c "warning: Progress could not be saved" "$data/err")" -ne 1 ]; then
    echo "expected one warning that the progress was not saved:" >&2
    cat "$data/err" >&2
    exit 1
fi
rm "$data/persist"
mkdir -p "$data/persist"
printf '{"version":1,"runCo' > "$data/persist/general.dat"
"$tavrine" --headless --until-scene MenuScene --frames 1200 --data-dir "$data" 2>"$data/err"
if ! grep -q "warning: A damaged save was set aside as general.dat.bad" "$data/err"; then
    cat "$data/err" >&2
    exit 1
fi
