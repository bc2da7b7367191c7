#!/usr/bin/env bash
# Measures the pages of every template as visitors get them: paints the
# sample photographs at camera size, makes a site of each template with
# galvora-cli, serves them and prints the figures of
# tests/resources/page_figures.js (pixels delivered against needed, bytes on
# opening, layout shift, axe-core violations per rule).
# Usage: measure-pages.sh [--shots DIR] [--json FILE] [--keep DIR] [GALVORA_CLI]
# (default build/galvora-cli; --keep leaves the sites in DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
figures_args=()
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --shots|--json) figures_args+=("$1" "$(realpath -m "$2")"); shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    *) break ;;
  esac
done
cli=$(realpath "${1:-build/galvora-cli}")
browser=$(command -v chromium || command -v chromium-browser) || { echo "chromium is missing" >&2; exit 1; }
if [ -n "$keep" ]; then
  work=$keep
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/galvora-figures-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi

tools/make-sample-photos.sh "$work/photos" 2>/dev/null
# Cameras and phones deliver 10 to 12 megapixels, not the painted 1200 pixels.
find "$work/photos" -name '*.jpg' -exec mogrify -resize 300% -quality 88 {} +

mkdir -p "$work/sites"
for config in resources/CONFIG/[124567]???.config; do
  type=$(basename "$config" .config)
  args=(--subfolders)
  case $type in
    1*|7*) args=(--albums) ;;
    2001) args=(--albums --own-page resources/DE/beispiel-2001.html) ;;
    2*) args=(--subfolders --own-page "resources/DE/beispiel-$type.html") ;;
  esac
  "$cli" --quiet --type "$type" "${args[@]}" --project-folder "$work/projects/$type" --name "Reise 2009" "$work/photos"
  ln -s "$work/projects/$type/Reise 2009" "$work/sites/$type"
done
node tests/resources/page_figures.js "$browser" "$work/sites" "${figures_args[@]}"
