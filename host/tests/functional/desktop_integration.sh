#!/usr/bin/env bash
# The real window with the fixture bundle, clicked with xdotool under its own Xvfb:
#  1. a link to another origin is handed to the system browser (a stand-in handler registered for
#     https in a private XDG folder records the URL) and the window keeps showing the app;
#  2. a click on <input type=file> opens the system file chooser, a second window of the program.
# WebDriver cannot do this: in automation mode WebKit answers file choosers itself.
#   desktop_integration.sh HOST_BINARY   (a host built with fixture-bundle/ as its bundle)
set -euo pipefail
binary=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in browser.
mkdir -p "$work/share/applications" "$work/config"
cat > "$work/browser.sh" <<EOS
#!/bin/sh
echo "\$1" >> "$work/opened.txt"
EOS
chmod +x "$work/browser.sh"
cat > "$work/share/applications/pondwise-test-browser.desktop" <<EOS
[Desktop Entry]
Type=Application
Name=Test Browser
Exec=$work/browser.sh %u
MimeType=x-scheme-handler/https;x-scheme-handler/http;
EOS
printf '[Default Applications]\nx-scheme-handler/https=pondwise-test-browser.desktop\nx-scheme-handler/http=pondwise-test-browser.desktop\n' \
  > "$work/config/mimeapps.list"
export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config"

source "$(dirname "$0")/xvfb.sh"

"$binary" --data-dir "$work/data" >"$work/host.log" 2>&1 &
host=$!
pids+=($host)

fail() {
  echo "$1"
  cat "$work/host.log"
  exit 1
}

window=""
deadline=$((SECONDS + 60))
while [ -z "$window" ] && [ $SECONDS -lt $deadline ] && kill -0 "$host" 2>/dev/null; do
  window=$(xdotool search --pid "$host" --onlyvisible --name '^PONDWISE$' 2>/dev/null | head -1 || true)
  sleep 0.2
done
[ -n "$window" ] || fail "the window did not appear"

other_windows() {
  xdotool search --pid "$host" --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" || true
}

# 1. The link (right half). Clicks are repeated because the first may land before the page loaded.
deadline=$((SECONDS + 60))
while [ ! -s "$work/opened.txt" ] && [ $SECONDS -lt $deadline ] && kill -0 "$host" 2>/dev/null; do
  xdotool mousemove --window "$window" 600 300 click 1 2>/dev/null || true
  sleep 1
done
[ "$(head -1 "$work/opened.txt" 2>/dev/null)" = "https://example.com/pondwise-link-check" ] ||
  fail "the link was not handed to the system browser: $(cat "$work/opened.txt" 2>/dev/null)"
echo "link opened in the system browser"

# 2. The file input (left half); the window must still hold the app page for this to work.
deadline=$((SECONDS + 60))
while [ -z "$(other_windows)" ] && [ $SECONDS -lt $deadline ] && kill -0 "$host" 2>/dev/null; do
  xdotool mousemove --window "$window" 200 300 click 1 2>/dev/null || true
  sleep 1
done
[ -n "$(other_windows)" ] || fail "no file chooser appeared"
echo "file chooser opened: $(for w in $(other_windows); do xdotool getwindowname "$w"; done)"
