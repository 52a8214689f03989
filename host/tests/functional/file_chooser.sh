#!/usr/bin/env bash
# A click on <input type=file> in the real window opens the system file chooser: a second
# top-level window of the program. Runs under its own Xvfb.
#   file_chooser.sh HOST_BINARY   (a host built with fixture-bundle/ as its bundle)
set -euo pipefail
binary=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

"$binary" --data-dir "$work/data" >"$work/host.log" 2>&1 &
host=$!
pids+=($host)

window=""
deadline=$((SECONDS + 60))
while [ -z "$window" ] && [ $SECONDS -lt $deadline ] && kill -0 "$host" 2>/dev/null; do
  window=$(xdotool search --pid "$host" --onlyvisible --name '^PONDWISE$' 2>/dev/null | head -1 || true)
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear"; cat "$work/host.log"; exit 1; }

# Click until a second window shows up: the first clicks may land before the page has loaded.
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && kill -0 "$host" 2>/dev/null; do
  xdotool mousemove --window "$window" 400 300 click 1 2>/dev/null || true
  sleep 1
  count=$(xdotool search --pid "$host" --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" | wc -l || true)
  if [ "$count" -gt 0 ]; then
    names=$(for w in $(xdotool search --pid "$host" --onlyvisible --name '.' | grep -vx "$window"); do xdotool getwindowname "$w"; done)
    echo "file chooser opened: $names"
    exit 0
  fi
done
echo "no file chooser appeared"
cat "$work/host.log"
exit 1
