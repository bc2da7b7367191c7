#!/usr/bin/env bash
# Prints the German manual tools/manual/handbuch.html to resources/de.pdf with
# headless Chromium (Debian's chromium package), which the program's
# "Anleitung" button opens. Run it again after changing the manual.
set -euo pipefail
cd "$(dirname "$0")/.."
browser=$(command -v chromium || command -v chromium-browser) || { echo "chromium is missing" >&2; exit 1; }
"$browser" --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
  --print-to-pdf="$PWD/resources/de.pdf" "file://$PWD/tools/manual/handbuch.html" 2>/dev/null
echo "resources/de.pdf written"
