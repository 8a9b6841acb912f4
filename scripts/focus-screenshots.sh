#!/usr/bin/env bash
# Screenshots of the keyboard focus mark on the real control window at 1366x768: one on a menu button of
# the left column, one on a header button. Runs its own Xvfb and a fresh data folder and stops both.
# Needs a built program (./run or ./test builds it), Xvfb, xdotool and ImageMagick's import.
#   scripts/focus-screenshots.sh [OUTPUT_DIR] [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-focus-screenshots}
program=${2:-build-test/bin/VenrokDorvanta}
mkdir -p "$out"
work=$(mktemp -d /tmp/vd-focus.XXXXXX)
for d in $(seq 150 199); do [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break; done
Xvfb ":$d" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.05; done
export DISPLAY=":$d" QT_QPA_PLATFORM=xcb HOME="$work"
"$program" --install-data "$work/data" >/dev/null
"$program" --data-dir "$work/data" >"$work/app.log" 2>&1 &
app=$!
win=
for _ in $(seq 1 100); do
  win=$(xdotool search --name "Venrok Dorvanta" 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the control window did not appear"; cat "$work/app.log"; exit 1; }
sleep 1.5
xdotool windowfocus --sync "$win"
sleep 0.3
# The keyboard starts on "Giriş": Tab goes on to "Tören / Müzik".
xdotool key Tab
sleep 0.5
import -window root "$out/focus-menu-button.png"
# Back to "Giriş", then once more backwards onto the header's close button (not pressed).
xdotool key shift+Tab shift+Tab
sleep 0.5
import -window root "$out/focus-header-button.png"
echo "$out/focus-menu-button.png $out/focus-header-button.png"
