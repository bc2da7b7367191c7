#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots/: the window's album page
# with the sample photographs in it and its output page with the preview of the
# album just made (the real window under Xvfb, driven with xdotool), and
# a generated album in headless Chromium on a desktop (1280 x 800) and on a
# phone (390 x 844 at three times the pixels, saved at 390 x 844). Run it again
# after a change of look. Usage: make-screenshots.sh [BUILD_DIR] (default:
# build/; configured there when it is not, and brought up to date).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
out=docs/screenshots
screen=1200x860   # the window takes nine tenths of it

for tool in Xvfb xdotool chromium convert import exiftool; do
  command -v "$tool" >/dev/null || { tools/install-deps.sh; break; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" -j "$(nproc)" --target galvora galvora-cli >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/galvora-screenshots-XXXXXX")
xvfb_pid="" window_pid=""
# stop PID: asks the process to end, and ends it after five seconds.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
}
cleanup() {
  [ -z "$window_pid" ] || stop "$window_pid"
  [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# small FILE OUT [RESIZE]: a PNG of at most 256 colours, without time stamps.
small() {
  convert "$1" ${3:+-resize "$3"} -strip -dither FloydSteinberg -colors 256 \
    -define png:exclude-chunks=date,time "PNG8:$2"
  echo "$2"
}

tools/make-sample-photos.sh "$work/photos"
mkdir -p "$out" "$work/home" "$work/run"
chmod 700 "$work/run"

# ---- The generated album in a browser ----
"$build/galvora-cli" --quiet --type 7001 --albums --project-folder "$work/cli" --name "Reise 2009" "$work/photos"
# browse NAME W,H SCALE: a screenshot of the album's first page in a fresh profile.
browse() {
  local profile
  profile=$(mktemp -d "$work/profile-XXXXXX")
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
    --virtual-time-budget=3000 --force-device-scale-factor="$3" --window-size="$2" \
    --screenshot="$work/$1.png" "file://$work/cli/Reise%202009/gvr00000.htm" 2>/dev/null
}
browse desktop 1280,800 1
browse phone 390,844 3
small "$work/desktop.png" "$out/album-desktop.png"
small "$work/phone.png" "$out/album-phone.png" 390x844

# ---- The window ----
"$build/galvora-cli" --quiet --type 7001 --albums --project-folder "$work/window" --name "Reise 2009" \
  --save-project "$work/Reise.galvora" --dry-run "$work/photos" >/dev/null
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# A home of its own: the user's settings, documents and autosave copy stay untouched.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
  QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu "$build/galvora" >"$work/window.log" 2>&1 &
window_pid=$!

# wait_for TITLE: the id of the visible window whose title holds TITLE.
wait_for() {
  local found
  found=$(timeout 60 xdotool search --sync --onlyvisible --name "$1") ||
    { echo "no window \"$1\"; the window said:" >&2; cat "$work/window.log" >&2; exit 1; }
  echo "${found%%$'\n'*}"
}
# keys WINDOW KEY...: each key to WINDOW, with a moment for the window to follow.
keys() {
  local target=$1
  shift
  xdotool windowfocus --sync "$target"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.5
  done
}

main=$(wait_for "Ostrel Galvora")
sleep 2
keys "$main" ctrl+o
dialog=$(wait_for "Projekt öffnen")
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$work/Reise.galvora"
xdotool key Return
wait_for "Reise.galvora" >/dev/null
# The list pictures are made by workers after the project opens.
sleep 3
keys "$main" alt+Right alt+Right alt+Right
# A click on the first picture puts the focus into the list; End shows the albums below the pictures.
xdotool mousemove --window "$main" 300 178 click 1 mousemove 0 0
keys "$main" End
import -window "$main" "$work/albums.png"
small "$work/albums.png" "$out/window-albums.png"

# "Erstellen" is the button at the bottom right of the create page; the window
# moves on to the output page when the run is done.
keys "$main" alt+Right
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH - 55)) $((HEIGHT - 21)) click 1 mousemove 0 0
first_page="$work/window/Reise 2009/gvr00000.htm"
for _ in $(seq 120); do [ -f "$first_page" ] && break; sleep 0.5; done
[ -f "$first_page" ] || { echo "the window made no album; it said:" >&2; cat "$work/window.log" >&2; exit 1; }
sleep 5
import -window "$main" "$work/output.png"
small "$work/output.png" "$out/window-output.png"
