#!/usr/bin/env bash
# The real window keeps its size, place and maximised state between runs, under its own Xvfb (no
# window manager, so the host's own requests are what shows):
#  1. a first run opens at 800×600, centred;
#  2. moved and resized, it writes its geometry to the configuration folder, and the next run opens
#     there;
#  3. a saved maximised state asks for a maximised window;
#  4. a damaged file, or a place on no monitor, gives the first-run window again.
#   window_geometry.sh HOST_BINARY   (a host built with fixture-bundle/ as its bundle)
set -euo pipefail
binary=$1
work=$(mktemp -d)
pids=()
host=""
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
state="$XDG_CONFIG_HOME/com.pondwise.desktop/window"

source "$(dirname "$0")/xvfb.sh"

fail() {
  echo "FAIL: $1"
  [ -f "$state" ] && { echo "saved:"; cat "$state"; }
  cat "$work/host.log" 2>/dev/null || true
  exit 1
}

# Waits for `cond` (a shell command) to hold, for at most 60 s; a host that ended fails at once.
wait_for() {
  local what=$1 cond=$2 deadline=$((SECONDS + 60))
  until eval "$cond"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    [ -z "$host" ] || kill -0 "$host" 2>/dev/null || fail "the host ended while waiting for $what"
    sleep 0.2
  done
}

window=""
start() {
  "$binary" --data-dir "$work/data" >"$work/host.log" 2>&1 &
  host=$!
  pids+=($host)
  window=""
  wait_for "the window" 'window=$(xdotool search --pid "$host" --onlyvisible --name "^PONDWISE$" 2>/dev/null | head -1 || true); [ -n "$window" ]'
}
stop() {
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  host=""
}
# "X Y W H" of the window as the X server has it.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}'
}
expect_geometry() {
  local want=$1 what=$2
  wait_for "$what ($want)" '[ "$(geometry)" = "$want" ]'
  echo "ok: $what: $want"
}

# 1. First run: the default size, centred on the 1280×1024 screen.
start
expect_geometry "240 212 800 600" "first run opens centred at 800x600"

# 2. Moved and resized, then killed: the next run opens where the window was.
# --sync: each returns once the X server has the window at its new size or place.
xdotool windowsize --sync "$window" 1000 700
xdotool windowmove --sync "$window" 50 60
wait_for "the saved geometry" 'grep -qx "width=1000" "$state" 2>/dev/null && grep -qx "height=700" "$state" && grep -qx "x=50" "$state" && grep -qx "y=60" "$state"'
stop
start
expect_geometry "50 60 1000 700" "the next run opens where the window was"
stop

# 3. Saved maximised: the window asks to be maximised from its first map.
printf 'x=50\ny=60\nwidth=1000\nheight=700\nmaximized=1\n' > "$state"
start
wait_for "the maximised state" 'xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ'
echo "ok: a saved maximised window opens maximised"
stop

# 4. Damaged, or on no monitor: the first-run window.
for saved in 'x=50\ny=60\nwidth=1000\nheig' 'x=5000\ny=4000\nwidth=1000\nheight=700\nmaximized=0\n' '\x00\xff garbage'; do
  printf "$saved" > "$state"
  start
  expect_geometry "240 212 800 600" "unusable saved geometry ($(printf "$saved" | head -c 20 | tr '\n\0' '  ')) falls back to the default"
  stop
done
echo "window geometry: all checks passed"
