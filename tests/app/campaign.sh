#!/usr/bin/env bash
# A new player's whole campaign on the shipped levels: from a fresh data folder the built-in player
# plays the menu's levels in order, each mode as soon as the stored records show it open, and
# replays the open levels when the next one still waits for stars, badges or diamonds. Every play
# takes its seed from the campaign's seed and the play's number, so the campaign repeats exactly.
# It ends when all the levels are open and every mode of each has been won; it prints how many
# plays that took.
#   campaign.sh TAVRINE CATALOGUE SEED DATA_DIR
set -uo pipefail
tavrine=$1
catalogue=$2
seed=$3
data=$4
max_plays=200
rm -rf "$data"
mkdir -p "$data"

ids=() packs=() resources=() types=() requirements=()
while read -r _ type id pack resource stars badges diamonds; do
  ids+=("$id") types+=("$type") packs+=("$pack") resources+=("$resource")
  requirements+=("$((stars + badges + diamonds))")
done < <(grep -E '^[[:space:]]*[0-9]' "$catalogue")

field() { # field LEVEL NAME: the stored value, empty when the level has no record yet
  local file="$data/persist/levels/${ids[$1]}.dat"
  [ -f "$file" ] && grep -oE "\"$2\":[a-z0-9]+" "$file" | head -n 1 | cut -d: -f2
}
is_open() { # a level with a record is as the record says; without one it is open only if it asks for nothing
  local locked
  locked=$(field "$1" locked)
  if [ -n "$locked" ]; then [ "$locked" = false ]; else [ "${requirements[$1]}" -eq 0 ]; fi
}
# The next mode of a level to win, or nothing when all are won; a mode opens when the one before it
# has been won, as the level's card shows.
next_mode() {
  if [ "${types[$1]}" = tutorial ]; then
    [ "$(field "$1" finishes)" ] && [ "$(field "$1" finishes)" -gt 0 ] || echo Sustained
    return
  fi
  local stars
  stars=$(field "$1" stars)
  if [ -z "$stars" ] || [ "$stars" -eq 0 ]; then echo Sustained
  elif [ "$(field "$1" nsFinished)" != true ]; then echo NotSustained
  elif [ "$(field "$1" blindNSFinished)" != true ]; then echo BlindNotSustained
  elif [ "$(field "$1" perfFinished)" != true ]; then echo Perfect
  fi
}

plays=0
replay=0
play() { # play LEVEL MODE
  plays=$((plays + 1))
  local line
  line=$("$tavrine" --headless --level "${packs[$1]}/${resources[$1]}" --mode "$2" --autoplay \
    --seed "$((seed * 1000 + plays))" --data-dir "$data" | tail -n 1)
  printf 'play %d: %s %s: %s\n' "$plays" "${resources[$1]}" "$2" "$line"
  if ! grep -q '^Win ' <<<"$line"; then
    echo "the built-in player did not win ${resources[$1]} in $2" >&2
    exit 1
  fi
}

while [ "$plays" -lt "$max_plays" ]; do
  chosen=-1
  for level in "${!ids[@]}"; do
    if is_open "$level" && [ -n "$(next_mode "$level")" ]; then chosen=$level; break; fi
  done
  if [ "$chosen" -ge 0 ]; then
    play "$chosen" "$(next_mode "$chosen")"
    continue
  fi
  waiting=-1
  for level in "${!ids[@]}"; do
    if ! is_open "$level"; then waiting=$level; break; fi
  done
  if [ "$waiting" -lt 0 ]; then
    echo "all ${#ids[@]} levels open and every mode won after $plays plays (seed $seed)"
    exit 0
  fi
  # Everything open is won: replay the open levels in turn for what the next one asks for.
  open=()
  for level in "${!ids[@]}"; do
    if is_open "$level" && [ "${types[$level]}" != tutorial ]; then open+=("$level"); fi
  done
  play "${open[$((replay % ${#open[@]}))]}" Sustained
  replay=$((replay + 1))
done
echo "after $plays plays ${resources[$waiting]} is still locked (seed $seed)" >&2
exit 1
