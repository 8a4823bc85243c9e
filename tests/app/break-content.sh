#!/usr/bin/env bash
# A copy of the built content, made of links to its files, with one file replaced by a broken one:
# "level" gives tidepool's level specification a panel colour that is a word, "menu" gives the menu
# scene's tuning values a camera that is a number.
#   break-content.sh CONTENT_DIR COPY_DIR level|menu
set -euo pipefail
content=$(realpath "$1")
copy=$2
what=$3
rm -rf "$copy"
mkdir -p "$(dirname "$copy")"
cp -rs "$content" "$copy"
case $what in
  level)
    asset=$copy/Levels/basic/tidepool/tidepool_spec.specification.json
    broken=$(sed '/"panelColor": \[/,/\]/c\		"panelColor": "red",' "$asset")
    rm "$asset"
    printf '%s\n' "$broken" >"$asset"
    grep -q '"panelColor": "red"' "$asset"
    ;;
  menu)
    rm "$copy/scenes/MenuScene.json"
    echo '{"camera": 3}' >"$copy/scenes/MenuScene.json"
    ;;
  *)
    echo "break-content.sh: nothing to break called '$what'" >&2
    exit 2
    ;;
esac
