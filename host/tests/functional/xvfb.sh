# Sourced by the window checks: starts a private 1280×1024 Xvfb, adds it to `pids` (which the
# caller's cleanup kills) and exports its DISPLAY. Needs `work`, a scratch folder.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
