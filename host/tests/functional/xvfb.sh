# Sourced by the window checks: starts a private 1280×1024 Xvfb, adds it to `pids` (which the
# caller's cleanup kills) and exports its DISPLAY.
#
# The server writes its display number once it accepts connections; reading it blocks until then.
# -noreset: by default the server resets whenever its last client leaves, and refuses connections
# while it does, so a check that stops one window and starts the next could find no display.
coproc XVFB { exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null; }
pids+=("$XVFB_PID")
read -r -t 60 xvfb_display <&"${XVFB[0]}" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$xvfb_display"
