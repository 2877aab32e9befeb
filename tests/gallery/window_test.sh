#!/usr/bin/env bash
# Opens the gallery on the current X display, clicks a button with the real pointer, and stops it with SIGTERM.
set -euo pipefail
export LSAN_OPTIONS="suppressions=$(dirname "$0")/system_leaks.txt:print_suppressions=0"

exec 3< <(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$1")
gallery=$!
trap 'kill -KILL "$gallery" 2>/dev/null || true' EXIT

read -r -t 60 -u 3 _ x y
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$gallery" | head -n 1)
xdotool mousemove --window "$window" "$x" "$y" click 1
read -r -t 60 -u 3 answer
[[ $answer == clicked ]]

kill -TERM "$gallery"
wait "$gallery"
