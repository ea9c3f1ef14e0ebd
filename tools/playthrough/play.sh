#!/usr/bin/env bash
# Plays a new player's levels 1 to N (default 10) in a real window on a virtual X screen and
# takes a screenshot of the screen (import -window root) each time the driver asks for one.
#   bash tools/playthrough/play.sh BUILD_DIR OUT_DIR [N] [WxH]
# Needs xvfb, xauth and imagemagick (bash scripts/setup.sh --extras).
set -euo pipefail
build=${1:?build folder}; out=${2:?output folder}; last=${3:-10}; size=${4:-540x960}
mkdir -p "$out"
data=$(mktemp -d /tmp/brelm-play-data.XXXXXX)  # a new player's data folder
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1  # the server's socket is up by then
echo "data folder $data, display $display"
DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BRELM_PLAY_SHOTS="$out" BRELM_PLAY_TO="$last" \
  "$build/tools/playthrough/brelm_playthrough" --data-dir "$data" --size "$size" |
  while read -r kind name; do
    case "$kind" in
      SHOT) import -display "$display" -window root "png:$out/$name.png.part" && mv "$out/$name.png.part" "$out/$name.png"
            echo "shot $name" ;;
      *) echo "$kind $name" ;;
    esac
  done
