#!/usr/bin/env bash
# Renders the sample picture of every template with pages: generates a
# project from the painted sample photographs with galvora-cli, takes a
# screenshot of its page in headless Chromium at 1280 x 800 and keeps it as
# resources/IMAGES/<type>.jpg, which the project page shows as the preview.
# Usage: make-template-samples.sh [GALVORA_CLI] (default: build/galvora-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/galvora-cli}")
browser=$(command -v chromium || command -v chromium-browser) || { echo "chromium is missing" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/galvora-samples-XXXXXX")
trap 'rm -rf "$work"' EXIT

tools/make-sample-photos.sh "$work/photos"
for config in resources/CONFIG/[14567]???.config; do
  type=$(basename "$config" .config)
  case $type in
    1*|7*) input=(--albums) ;;
    *) input=(--subfolders) ;;
  esac
  # The film strip looks best with pictures on both sides of the current one.
  page=gvr00000.htm
  case $type in 6*) page=gvr00005.htm ;; esac
  mkdir -p "$work/$type"
  "$cli" --quiet --type "$type" "${input[@]}" --project-folder "$work/$type" --name "Reise 2009" "$work/photos"
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --virtual-time-budget=3000 \
    --window-size=1280,800 --screenshot="$work/$type.png" "file://$work/$type/Reise%202009/$page" 2>/dev/null
  convert "$work/$type.png" -resize 960x600 -strip -quality 86 "resources/IMAGES/$type.jpg"
  echo "resources/IMAGES/$type.jpg"
done
