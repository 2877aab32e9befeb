#!/usr/bin/env bash
# How much of a core the game takes in a real window under Xvfb: with the town standing idle, and with the window
# hidden, as it is when minimised. The player has started once before, so the window opens on the town.
set -euo pipefail
bin="$(cd "$(dirname "$0")/../bin" && pwd)"
seconds=10

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run --auto-servernum "--server-args=-screen 0 1280x1024x24" "$0" "$@"
fi

folder="$(mktemp -d)"
game=""
finish() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  rm -rf "$folder"
}
trap finish EXIT

printf 'start\nplay 30\nquit\n' | "$bin/quillfens-drive" --data-dir "$folder" >/dev/null 2>&1
"$bin/quillfens" --data-dir "$folder" 2>/dev/null &
game=$!

# utime and stime, in clock ticks. The name in brackets may hold spaces, so the fields are counted after it.
ticks() { sed 's/.*) //' "/proc/$game/stat" | awk '{print $12 + $13}'; }
share() {
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
figure() {
  awk -v what="$1" -v value="$2" -v most="$3" \
    'BEGIN {printf "%s: %.1f %% of a core (at most %g %%: %s)\n", what, value, most, value <= most ? "met" : "MISSED"}'
}

window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game" 2>/dev/null | head -1) && [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "The game's window never opened"
  exit 1
fi
# Past the loading, the fades and the town's first moves.
sleep 8
# The town never stands still, and every frame of it is drawn; under Xvfb the drawing is done by the processor.
# So this is printed without a target: what must not happen is a loop that runs without its frame's sleep.
echo "The idle town in a real window, drawn by the processor at its frame rate: $(share) % of a core"
xdotool windowunmap "$window"
sleep 1
figure "A hidden window" "$(share)" 2
