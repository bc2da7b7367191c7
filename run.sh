#!/usr/bin/env bash
# Installs what is needed, builds, and starts Galvora.
#   ./run.sh            the window when there is a display, else the demo
#   ./run.sh --demo     builds a demo web album from generated sample photographs
#   ./run.sh cli ARGS   runs galvora-cli with ARGS
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build build -j "$(nproc)" >&2

if [ "${1:-}" = cli ]; then
  shift
  exec ./build/galvora-cli "$@"
fi

if [ "${1:-}" != --demo ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/galvora ]; then
  exec ./build/galvora
fi

demo=$(mktemp -d "${TMPDIR:-/tmp}/galvora-demo-XXXXXX")
./tools/make-sample-photos.sh "$demo/photos"
./build/galvora-cli --type 1001 --albums --project-folder "$demo" --name album "$demo/photos" >&2
echo "$demo/album/gvr00000.htm"
